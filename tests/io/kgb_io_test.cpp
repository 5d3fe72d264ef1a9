#include "kgb_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kgb.h"
#include "realredgp.h"
#include "structure/innerclass_fixtures.h"

namespace kalvor {
namespace {

using fixtures::innerClass;
using realredgp::RealReductiveGroup;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) result.push_back(l);
  return result;
}

struct Listing {
  std::string kgb, bruhat;
};

Listing listings(const lietype::LieType& lt, const std::string& letters,
                 unsigned rf) {
  const auto G = innerClass(lt, letters);
  RealReductiveGroup R(*G, rf);
  R.fillCartan();
  kgb::KGB k(R, bitmap::BitMap());
  Listing l;
  std::ostringstream s, b;
  kgb_io::printKGB(s, k);
  k.fillBruhat();
  kgb_io::printBruhatOrder(b, k.bruhatOrder());
  l.kgb = s.str();
  l.bruhat = b.str();
  return l;
}

// SL(2,R): two closed orbits exchanged by the cross action, with the
// noncompact root, and the open orbit of the split Cartan above both.
TEST(KgbIoTest, SL2R) {
  const Listing l = listings({{'A', 1}}, "s", 0);
  EXPECT_EQ(
      "0:  0  0  [n]   1    2  \n"
      "1:  0  0  [n]   0    2  \n"
      "2:  1  1  [r]   2    *  1\n",
      l.kgb);
  EXPECT_EQ("0:\n1: \n2: 0,1\nNumber of comparable pairs = 5\n", l.bruhat);
}

// One line per orbit, for groups with known K\G/B sizes; the element
// column takes the digits of size - 1 (11 orbits of Sp(4,R) need two).
TEST(KgbIoTest, OneLinePerOrbit) {
  const struct {
    lietype::LieType type;
    const char* letters;
    unsigned rf;
    unsigned size;
    const char* line0;
  } cases[] = {
      {{{'A', 1}}, "s", 1, 1, "0:  0  0  [c]   0    *  "},  // SU(2)
      {{{'A', 2}}, "s", 0, 4, "0:"},                        // SL(3,R)
      {{{'A', 2}}, "c", 0, 6, "0:"},                        // SU(2,1)
      {{{'C', 2}}, "s", 0, 11, " 0:"},                      // Sp(4,R)
  };
  for (const auto& c : cases) {
    const std::vector<std::string> l =
        lines(listings(c.type, c.letters, c.rf).kgb);
    SCOPED_TRACE(fixtures::name(c.type, c.letters));
    EXPECT_EQ(c.size, l.size());
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(0u, l[0].find(c.line0)) << l[0];
    EXPECT_EQ(std::to_string(c.size - 1) + ":", l.back().substr(0, l.back().find(':') + 1));
  }
}

}  // namespace
}  // namespace kalvor
