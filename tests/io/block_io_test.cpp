#include "block_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "blocks.h"
#include "structure/innerclass_fixtures.h"

namespace kalvor {
namespace {

using fixtures::innerClass;

struct Listings {
  std::string block, blockD, blockU;
};

Listings listings(const lietype::LieType& lt, const std::string& letters,
                  unsigned rf, unsigned drf) {
  const auto G = innerClass(lt, letters);
  G->fillCartan(rf);
  const blocks::Block b(*G, rf, drf, false);
  std::ostringstream s, d, u;
  block_io::printBlock(s, b);
  block_io::printBlockD(d, b);
  block_io::printBlockU(u, b);
  return Listings{s.str(), d.str(), u.str()};
}

TEST(BlockIoTest, PrintDescentMasksGenerators) {
  descents::DescentStatus d;
  d.set(0, descents::DescentStatus::RealTypeI);
  d.set(1, descents::DescentStatus::ImaginaryCompact);
  d.set(2, descents::DescentStatus::RealNonparity);
  const struct {
    unsigned rank;
    ulong32 mask;
    const char* printed;
  } cases[] = {{0, 0, "[]"},
               {3, 7, "[r1,ic,rn]"},
               {3, 5, "[r1,* ,rn]"},
               {4, 0, "[* ,* ,* ,* ]"},
               {4, 15, "[r1,ic,rn,C+]"}};
  for (const auto& c : cases) {
    std::ostringstream s;
    block_io::printDescent(s, d, c.rank, RankFlags(c.mask));
    EXPECT_EQ(c.printed, s.str());
  }
}

// The block of the trivial representation of SL(2,R): the two discrete
// series on the compact Cartan (Cayley transforms of type I to the
// principal series) and the principal series, a real type I descent.
TEST(BlockIoTest, SL2R) {
  const Listings l = listings({{'A', 1}}, "s", 0, 0);
  EXPECT_EQ(
      "0(0,1):  0  0  [i1]  1   (2,*)   \n"
      "1(1,1):  0  0  [i1]  0   (2,*)   \n"
      "2(2,0):  1  1  [r1]  2   (0,1)   1\n",
      l.block);
  EXPECT_EQ(
      "0(0,1):  0  0  [i1]  1   (2,*)   \n"
      "1(1,1):  0  0  [i1]  0   (2,*)   \n"
      "2(2,0):  1  1  [r1]  2   (0,1)   1^\n",
      l.blockD);
  // Elements with empty support are always listed.
  EXPECT_EQ(
      "0(0,1):  0  0  [i1]  [* ]  \n"
      "1(1,1):  0  0  [i1]  [* ]  \n"
      "2(2,0):  1  1  [r1]  [r1]  1^\n",
      l.blockU);
}

// The big block of Sp(4,R) has 12 elements: two-digit element columns,
// where a pair without transforms prints "( *, *)".
TEST(BlockIoTest, WideColumnsOfSp4R) {
  const Listings l = listings({{'C', 2}}, "s", 0, 0);
  std::istringstream s(l.block);
  std::string line;
  unsigned n = 0;
  while (std::getline(s, line)) {
    if (n == 2) {
      EXPECT_EQ(" 2( 2,6):  0  0  [ic,i1]   2   0   ( *, *)  ( 4, *)   ", line);
    }
    ++n;
  }
  EXPECT_EQ(12u, n);
}

// No element of the block of Sp(4,R) and its second dual form has all of
// its support in descents: blocku prints nothing.
TEST(BlockIoTest, BlockUWithoutQualifyingElement) {
  EXPECT_EQ("", listings({{'C', 2}}, "s", 0, 1).blockU);
}

}  // namespace
}  // namespace kalvor
