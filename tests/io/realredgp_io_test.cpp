#include "realredgp_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "realredgp.h"
#include "realweyl.h"
#include "structure/innerclass_fixtures.h"

namespace kalvor {
namespace {

using fixtures::AD;
using fixtures::innerClass;
using fixtures::SC;
using realredgp::RealReductiveGroup;

std::string cartanOrder(complexredgp::ComplexReductiveGroup& G, unsigned rf) {
  RealReductiveGroup R(G, rf);
  R.fillCartan();
  std::ostringstream s;
  realredgp_io::printCartanOrder(s, R);
  return s.str();
}

// Sp(4,R) and split G2 have four Cartan classes: the compact one, two with
// one real root each, and the split one above both.
TEST(RealredgpIoTest, CartanOrderOfRankTwoSplitGroups) {
  for (char letter : {'C', 'G'}) {
    const auto G = innerClass({{letter, 2}}, "s");
    EXPECT_EQ("0:\n1: 0\n2: 0\n3: 2,1\n", cartanOrder(*G, 0)) << letter;
  }
}

// A form whose most split class is the fundamental one prints "0:" only,
// also when the classes of other forms are known already.
TEST(RealredgpIoTest, CartanOrderOfCompactFormAfterTheSplitOne) {
  const auto G = innerClass({{'A', 2}}, "c");
  EXPECT_EQ("0:\n1: 0\n", cartanOrder(*G, 0));  // su(2,1)
  ASSERT_EQ(2u, G->numCartanClasses());
  EXPECT_EQ("0:\n", cartanOrder(*G, 1));  // su(3)
}

// Matsuki: K\G/B is the union over the Cartan classes of the real form of
// W / W(G(R), H), so the orders of the real Weyl groups add up to the K\G/B
// size computed from the fibers.
TEST(RealredgpIoTest, RealWeylGroupsAddUpToKGBSize) {
  struct Case {
    lietype::LieType type;
    std::string letters;
    fixtures::Lattice lattice;
  };
  const std::vector<Case> cases = {
      {{{'A', 1}}, "s", SC}, {{{'A', 1}}, "s", AD}, {{{'A', 2}}, "c", SC},
      {{{'A', 2}}, "s", SC}, {{{'A', 3}}, "s", AD}, {{{'A', 3}}, "c", SC},
      {{{'B', 2}}, "s", AD}, {{{'C', 3}}, "s", SC}, {{{'G', 2}}, "s", SC},
      {{{'B', 3}}, "s", SC}, {{{'D', 4}}, "s", AD}, {{{'A', 1}, {'A', 1}}, "C", SC},
      {{{'F', 4}}, "s", SC}, {{{'E', 6}}, "c", AD}, {{{'D', 5}}, "c", SC},
  };
  for (const Case& c : cases) {
    const auto G = innerClass(c.type, c.letters, c.lattice);
    const size::SizeType<signed char>& w = G->weylGroup().order();
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      SCOPED_TRACE(fixtures::name(c.type, c.letters, c.lattice) + " form " +
                   std::to_string(rf));
      RealReductiveGroup R(*G, rf);
      R.fillCartan();
      ulong32 sum = 0;
      for (auto it = R.cartanSet().begin(); it != R.cartanSet().end(); ++it) {
        const realweyl::RealWeyl rw(G->cartan(*it), G->representative(rf, *it),
                                    0, G->rootDatum(), G->weylGroup());
        size::SizeType<signed char> q = w;
        size::SizeType<signed char> r;
        realweyl::realWeylSize(r, rw);
        q /= r;
        sum += q.toUlong();
      }
      EXPECT_EQ(R.kgbSize(), sum);
    }
  }
}

TEST(RealredgpIoTest, RealWeylOfSplitCartanOfSL2) {
  const auto G = innerClass({{'A', 1}}, "s");
  RealReductiveGroup R(*G, 0);
  R.fillCartan();
  std::ostringstream s;
  realredgp_io::printRealWeyl(s, R, 1);
  EXPECT_EQ(
      "real weyl group is W^C.((A.W_ic) x W^R), where:\n"
      "W^C is trivial\nA is trivial\nW_ic is trivial\n"
      "W^R is a Weyl group of type A1\n\ngenerators for W^R:\n1\n",
      s.str());
}

}  // namespace
}  // namespace kalvor
