/*
 * Checks fixed-width bit sets: iteration, single-member changes, set algebra, slicing, parity of
 * intersections and filling from the bottom. Expected sets are mostly built from member lists, or
 * compared as raw words where bits outside the width would show. Slicing is also compared with a
 * direct count of ranks on random 32-bit sets.
 */
#include "bitset.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kalvor {
namespace {

std::vector<unsigned> members(const bitset::BitSetBase<1>& b) {
  return std::vector<unsigned>(b.begin(), b.end());
}

RankFlags flags(std::initializer_list<unsigned> list) {
  RankFlags b;
  for (unsigned i : list) b.set(i);
  return b;
}

TEST(BitSet, IteratesMembersInIncreasingOrder) {
  EXPECT_TRUE(RankFlags().begin() == RankFlags().end());
  EXPECT_EQ(members(flags({3, 7})), (std::vector<unsigned>{3, 7}));
  EXPECT_EQ(members(flags({15, 0, 8})), (std::vector<unsigned>{0, 8, 15}));
  const bitset::BitSet<32> full(0xFFFFFFFFu);
  EXPECT_EQ(members(full).size(), 32u);
  EXPECT_EQ(members(full).back(), 31u);
}

TEST(BitSet, SingleMemberOperations) {
  RankFlags b;
  // The set grows to {4, 9}; clearing the absent 2 changes nothing, flip(0) adds 0 and flip(4)
  // removes 4. That leaves {0, 9}, which is 0x201.
  b.set(4).set(9, true).set(2, false).flip(0).flip(4);
  EXPECT_EQ(b.to_ulong(), 0x201u);
  b.reset(9);
  EXPECT_EQ(b, flags({0}));
  EXPECT_TRUE(b.test(0));
  EXPECT_FALSE(b.test(15));
  EXPECT_EQ(RankFlags().set().to_ulong(), 0xFFFFu);
  EXPECT_EQ(bitset::BitSet<17>().set().count(), 17u);
  EXPECT_TRUE(RankFlags().none());
  EXPECT_TRUE(b.reset().none());
}

TEST(BitSet, SetAlgebraWordByWord) {
  const RankFlags a = flags({0, 1, 5}), b = flags({1, 2, 5, 15});
  EXPECT_EQ(a & b, flags({1, 5}));
  EXPECT_EQ(a | b, flags({0, 1, 2, 5, 15}));
  EXPECT_EQ(a ^ b, flags({0, 2, 15}));
  EXPECT_EQ(a & ~b, flags({0}));
}

struct SliceCase {
  std::initializer_list<unsigned> set, by, result;
};

TEST(BitSet, SliceRenumbersBySubCollection) {
  // In the first case 2 and 9 are at positions 1 and 2 of {1, 2, 9}, while 5 is not in it and is
  // dropped, so the result is {1, 2}.
  const SliceCase cases[] = {
      {{2, 5, 9}, {1, 2, 9}, {1, 2}},
      {{0, 3, 15}, {}, {}},
      {{}, {0, 4}, {}},
      {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {{4, 6, 15}, {4, 5, 6, 14, 15}, {0, 2, 4}},
  };
  for (const SliceCase& c : cases) {
    RankFlags s = flags(c.set);
    EXPECT_EQ(s.slice(flags(c.by)), flags(c.result)) << s.to_ulong();
  }
}

TEST(BitSet, SliceAgreesWithRankCountingOnRandomSets) {
  std::mt19937 gen(102);
  for (int trial = 0; trial < 2000; ++trial) {
    const ulong32 a = gen(), c = gen() & gen();
    bitset::BitSet<32> s(a);
    s.slice(bitset::BitSet<32>(c));
    ulong32 expected = 0;
    // j is the number of members of c below b, which is the new number of b if a contains it.
    unsigned j = 0;
    for (unsigned b = 0; b < 32; ++b)
      if (c >> b & 1) {
        if (a >> b & 1) expected |= ulong32(1) << j;
        ++j;
      }
    ASSERT_EQ(s.to_ulong(), expected) << std::hex << a << " by " << c;
  }
}

TEST(BitSet, ScalarProductIsParityOfCommonMembers) {
  EXPECT_FALSE(flags({0, 1, 2}).scalarProduct(flags({1, 2, 3})));
  EXPECT_TRUE(flags({0}).scalarProduct(flags({0})));
  EXPECT_FALSE(RankFlags().scalarProduct(RankFlags().set()));
  EXPECT_TRUE(flags({0, 1, 2}).scalarProduct(RankFlags().set()));
}

TEST(BitSet, SetFirstNumbersAndComplementStayInsideWidth) {
  RankFlags b;
  bitset::set(b, 3);
  EXPECT_EQ(b, flags({0, 1, 2}));
  // A count beyond the width fills the set and stops there.
  bitset::set(b, 40);
  EXPECT_EQ(b.to_ulong(), 0xFFFFu);
  bitset::set(b, 0);
  EXPECT_TRUE(b.none());
  bitset::BitSet<17> e;
  bitset::set(e, 17);
  EXPECT_EQ(e.to_ulong(), 0x1FFFFu);
  EXPECT_EQ((~RankFlags()).to_ulong(), 0xFFFFu);
  EXPECT_TRUE((~RankFlags().set()).none());
  // Only the 17 bits of the width are complemented; a plain word complement would also set bits 17
  // to 31.
  EXPECT_EQ((~bitset::BitSet<17>(1)).to_ulong(), 0x1FFFEu);
  EXPECT_EQ((~bitset::BitSet<32>()).to_ulong(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kalvor
