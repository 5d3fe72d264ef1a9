#include "cartan_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cartanclass.h"
#include "complexredgp_io.h"
#include "layout.h"
#include "structure/innerclass_fixtures.h"

namespace kalvor {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) result.push_back(l);
  return result;
}

// rfl = 0, 1, 2, ... : the shown number of each local weak real form is its
// own number.
std::vector<unsigned> ownNumbers(const cartanclass::Fiber& f) {
  std::vector<unsigned> rfl(f.numRealForms());
  for (unsigned i = 0; i < rfl.size(); ++i) rfl[i] = i;
  return rfl;
}

// The gradings of the real forms of the compact Cartan of B2 = C2, simple
// roots in Bourbaki order (the long root first; a diagram of two nodes and a
// double bond is of type B2): so(5) [00], so(4,1) [01], so(3,2) [10,11].
// The two data number their simple imaginary roots in opposite orders, so
// one of them needs the reordering.
TEST(CartanIoTest, GradingsInBourbakiOrder) {
  const struct {
    char letter;
    const char* matrix;
    std::vector<std::string> gradings;
  } cases[] = {
      {'B', "   2  -2\n  -1   2\n", {"[00]", "[01]", "[10,11]"}},
      {'C', "   2  -2\n  -1   2\n", {"[00]", "[01]", "[10,11]"}},
  };
  for (const auto& c : cases) {
    const rootdata::RootDatum rd = fixtures::simplyConnected({{c.letter, 2}});
    const cartanclass::Fiber f(rd, fixtures::identity(2));
    std::ostringstream s;
    cartan_io::printGradings(s, f, ownNumbers(f), rd);
    const std::string head = "cartan matrix of imaginary root system is:\n";
    ASSERT_EQ(0u, s.str().find(head + c.matrix)) << s.str();
    std::vector<std::string> l = lines(s.str().substr(
        head.size() + std::string(c.matrix).size()));
    ASSERT_EQ(3u, l.size()) << s.str();
    for (unsigned i = 0; i < l.size(); ++i) {
      const std::string prefix = "real form #" + std::to_string(i) + ": ";
      ASSERT_EQ(0u, l[i].find(prefix)) << l[i];
      l[i] = l[i].substr(prefix.size());
      if (l[i] == "[11,10]") l[i] = "[10,11]";  // elements come by number
    }
    std::sort(l.begin(), l.end());
    EXPECT_EQ(c.gradings, l) << c.letter;
  }
}

// A class without imaginary roots: no matrix, and empty gradings between
// the commas.
TEST(CartanIoTest, GradingsOfClassWithoutImaginaryRoots) {
  const rootdata::RootDatum rd = fixtures::adjoint({{'A', 1}});
  const cartanclass::Fiber f(rd, fixtures::minusIdentity(1));
  std::ostringstream s;
  cartan_io::printGradings(s, f, ownNumbers(f), rd);
  std::string expected = "cartan matrix of imaginary root system is:\n";
  expected += "real form #0: [";
  for (ulong32 x = 1; x < f.adjointFiberSize(); ++x) expected += ",";
  expected += "]\n";
  EXPECT_EQ(expected, s.str());
}

// The compact inner class of C6 has five real forms, sp(6), sp(5,1),
// sp(4,2), sp(3,3) and sp(12,R); together their classes hold the whole
// adjoint fiber of 2^6 elements. Long classes are folded after commas into
// lines of at most 79 characters, continuation lines indented by four.
TEST(CartanIoTest, FiberListingOfC6) {
  const rootdata::RootDatum rd = fixtures::simplyConnected({{'C', 6}});
  const cartanclass::Fiber f(rd, fixtures::identity(6));
  std::ostringstream s;
  cartan_io::printFiber(s, f, ownNumbers(f));
  unsigned forms = 0, elements = 0;
  bool folded = false;
  std::string text;
  for (const std::string& l : lines(s.str())) {
    EXPECT_LE(l.size(), 79u) << l;
    if (l.compare(0, 11, "real form #") == 0) {
      ++forms;
      EXPECT_TRUE(text.empty() || text.back() == ')') << text;
      text = l;
    } else {
      folded = true;
      EXPECT_EQ(',', text.back()) << text;
      ASSERT_EQ(0u, l.find("    ")) << l;
      text += l.substr(4);
    }
    const std::size_t open = text.find(" (");
    if (text.back() == ')')
      elements += std::stoul(text.substr(open + 2));
  }
  EXPECT_EQ(5u, forms);
  EXPECT_EQ(64u, elements);
  EXPECT_TRUE(folded);
}

// The split inner class of B16 has Cartan classes whose twisted involution
// orbits times 2^(fiber rank) exceed 32 bits: the listing prints the exact
// products.
TEST(CartanIoTest, LargeOrbitSizesArePrintedExactly) {
  const lietype::LieType lt = {{'B', 16}};
  const auto G = fixtures::innerClass(lt, "s");
  const layout::Layout lo{lt, {'s'}, fixtures::standardBasis(16)};
  const complexredgp_io::Interface CI(*G, lo);
  G->fillCartan(0);
  bool beyond32 = false;
  for (unsigned cn = 0; cn < G->numCartanClasses(); ++cn) {
    std::ostringstream s;
    cartan_io::printCartanClass(s, cn, CI);
    const std::string text = s.str();
    const std::string orbitLabel = "twisted involution orbit size: ";
    const std::size_t o = text.find(orbitLabel);
    const std::size_t r = text.find(";  fiber rank: ");
    const std::size_t x = text.find(";  #X_r: ");
    ASSERT_TRUE(o != std::string::npos && r != std::string::npos &&
                x != std::string::npos)
        << text;
    const unsigned long long orbit =
        std::stoull(text.substr(o + orbitLabel.size()));
    const unsigned rank = std::stoul(text.substr(r + 15));
    const unsigned long long total = std::stoull(text.substr(x + 9));
    EXPECT_EQ(G->cartan(cn).fiber().fiberRank(), rank);
    EXPECT_EQ(orbit << rank, total) << "class " << cn;
    beyond32 = beyond32 || total > 0xFFFFFFFFull;
  }
  EXPECT_TRUE(beyond32);
}

}  // namespace
}  // namespace kalvor
