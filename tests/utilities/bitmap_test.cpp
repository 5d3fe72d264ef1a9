/*
 * Checks a set of numbers below a fixed capacity that is stored in 32-bit words. Many cases sit at
 * word boundaries such as 31, 32 and 33, where masking and scanning can go wrong. The capacity
 * doubles as the answer for "no such member" in front, n_th and the end iterator. The main
 * invariant is that no bits remain at or above the capacity, since size, full and later growth
 * depend on it. A final random test compares the queries with a plain vector of flags.
 */
#include "bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using bitmap::BitMap;
using fixtures::members;

// Values must be below the capacity, because the range form of insert throws std::out_of_range
// otherwise.
BitMap makeMap(ulong32 capacity, std::initializer_list<ulong32> list) {
  BitMap b(capacity);
  b.insert(list.begin(), list.end());
  return b;
}

// With no possible members, empty and full hold together, and front returns the capacity, 0.
TEST(BitMap, CapacityZeroIsEmptyAndFull) {
  const BitMap b(0);
  EXPECT_TRUE(b.empty());
  EXPECT_TRUE(b.full());
  EXPECT_TRUE(b.begin() == b.end());
  EXPECT_EQ(b.front(), 0u);
  EXPECT_EQ(b.size(), 0u);
  ulong32 n = 0;
  EXPECT_FALSE(b.back_up(n));
  EXPECT_TRUE(BitMap().full());
}

TEST(BitMap, CapacityThirtyThreeMasksTheSecondWord) {
  BitMap b(33);
  b.fill();
  // Bit 32 is the only valid one in the second word, so reading the whole word must give 1 and not
  // 0xFFFFFFFF.
  EXPECT_EQ(b.range(32, 32), 1u);
  EXPECT_EQ(b.size(), 33u);
  EXPECT_TRUE(b.full());
  BitMap c = makeMap(33, {0});
  // The operator complements its operand in place, so the statement has an effect although its
  // result is dropped.
  ~c;
  EXPECT_EQ(c.size(), 32u);
  EXPECT_EQ(c.front(), 1u);
  EXPECT_EQ(c.range(32, 32), 1u);
  EXPECT_FALSE(c.full());
}

// Fill, complement and capacity changes never leave bits at or above the
// capacity: they would show up as members after the capacity grows again.
TEST(BitMap, NoBitsSurviveAboveTheCapacity) {
  for (ulong32 cap = 0; cap <= 100; ++cap) {
    BitMap b(cap);
    b.fill();
    EXPECT_EQ(b.size(), cap) << cap;
    EXPECT_TRUE(b.full()) << cap;
    ~b;
    EXPECT_TRUE(b.empty()) << cap;
    ~b;
    EXPECT_EQ(b.size(), cap) << cap;
    // Growing would turn stray bits above the old capacity into members and raise the size.
    b.set_capacity(cap + 40);
    EXPECT_EQ(b.size(), cap) << cap;
    EXPECT_EQ(b.position(cap + 40), cap) << cap;
    // Keeps cap - 1 from wrapping around at zero.
    if (cap > 0) {
      BitMap c(cap);
      c.fill();
      // Shrinking by one must clear the bit of cap - 1, or the growth that follows would bring it
      // back.
      c.set_capacity(cap - 1);
      c.set_capacity(cap + 64);
      EXPECT_EQ(c.size(), cap - 1) << cap;
      EXPECT_FALSE(c.isElement(cap - 1)) << cap;
    }
  }
}

TEST(BitMap, SetCapacityKeepsTheMembersBelowIt) {
  BitMap b(40);
  b.fill();
  b.set_capacity(33);
  EXPECT_EQ(b.capacity(), 33u);
  EXPECT_EQ(b.size(), 33u);
  EXPECT_TRUE(b.full());
  b.set_capacity(200);
  EXPECT_EQ(b.size(), 33u);
  EXPECT_EQ(members(b).back(), 32u);
  EXPECT_EQ(b.range(160, 32), 0u);
}

struct IterationCase {
  ulong32 capacity;
  std::vector<ulong32> members;
};

TEST(BitMap, IterationVisitsExactlyTheMembers) {
  const IterationCase cases[] = {
      {65, {0, 31, 32, 63, 64}},
      {32, {31}},
      {32, {0}},
      {64, {63}},
      {200, {5, 199}},
      {200, {}},
      {97, {96}},
      {1000, {0, 500, 999}},
  };
  for (const IterationCase& c : cases) {
    BitMap b(c.capacity);
    b.insert(c.members.begin(), c.members.end());
    EXPECT_EQ(members(b), c.members) << c.capacity;
    // The end iterator dereferences to the capacity, so it can be read without being a member.
    EXPECT_EQ(*b.end(), c.capacity);
  }
  const BitMap single = makeMap(32, {31});
  BitMap::iterator it = single.begin();
  ++it;
  EXPECT_EQ(*it, 32u);
  EXPECT_TRUE(it == single.end());
}

TEST(BitMap, IteratorSkipsMembersRemovedAheadOfIt) {
  BitMap b = makeMap(130, {1, 3, 5, 40, 70, 100, 129});
  std::vector<ulong32> seen;
  // Erasing during the walk requires each step to look at the current bits; an iterator working
  // from a saved copy of its word would still visit 3.
  for (BitMap::iterator it = b.begin(); it != b.end(); ++it) {
    seen.push_back(*it);
    if (*it == 1) b.erase(3);  // in the current word
    if (*it == 5) {
      b.erase(40);  // in the next word
      b.erase(70);  // a word further on
      b.erase(129);  // in the last word
    }
  }
  EXPECT_EQ(seen, (std::vector<ulong32>{1, 5, 100}));

  // The orbit search pattern: remove the multiples of each member ahead.
  BitMap sieve(100);
  sieve.fill();
  sieve.erase(0);
  sieve.erase(1);
  std::vector<ulong32> primes;
  for (BitMap::iterator it = sieve.begin(); it != sieve.end(); ++it) {
    primes.push_back(*it);
    // Starts at twice the member, so the current one stays and only later ones are removed. The
    // survivors are the 25 primes below 100.
    for (ulong32 k = 2 * *it; k < 100; k += *it) sieve.erase(k);
  }
  EXPECT_EQ(primes.size(), 25u);
  EXPECT_EQ(primes.back(), 97u);
}

TEST(BitMap, PositionedIteratorsAndHintedInsert) {
  BitMap b = makeMap(100, {10, 50});
  // An iterator may stand on a number that is not a member; it reads as 20, and the step goes to
  // the next member, 50.
  BitMap::iterator it = b.pos(20);
  EXPECT_EQ(*it, 20u);
  EXPECT_EQ(*++it, 50u);
  EXPECT_TRUE(++it == b.end());
  // The hint lies far from the new value; the result points at the inserted 70, not at the hint.
  it = b.insert(b.begin(), 70);
  EXPECT_EQ(*it, 70u);
  EXPECT_TRUE(b.isElement(70));
  EXPECT_TRUE(b.pos(100) == b.end());
}

TEST(BitMap, RanksAndBackwardSteps) {
  const BitMap b = makeMap(64, {5, 40});
  EXPECT_EQ(b.n_th(0), 5u);
  EXPECT_EQ(b.n_th(1), 40u);
  // There is no third member, so the answer is the capacity.
  EXPECT_EQ(b.n_th(2), 64u);
  EXPECT_EQ(b.position(40), 1u);
  EXPECT_EQ(b.position(41), 2u);
  EXPECT_EQ(b.position(0), 0u);
  ulong32 n = 40;
  EXPECT_TRUE(b.back_up(n));
  EXPECT_EQ(n, 5u);
  // Nothing lies strictly below 5, so the call reports false and leaves n as it was.
  EXPECT_FALSE(b.back_up(n));
  EXPECT_EQ(n, 5u);
  n = 64;
  EXPECT_TRUE(b.back_up(n));
  EXPECT_EQ(n, 40u);
}

TEST(BitMap, FillUpToABound) {
  BitMap b(100);
  b.insert(99);
  // Makes the set exactly {0, ..., 9}: the earlier member 99 is dropped. A bound above the
  // capacity, as with 200, fills the whole set.
  b.fill(10);
  EXPECT_EQ(members(b), (std::vector<ulong32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  b.fill(200);
  EXPECT_TRUE(b.full());
  b.fill(64);
  EXPECT_EQ(b.size(), 64u);
  EXPECT_EQ(b.front(), 0u);
  b.fill(0);
  EXPECT_TRUE(b.empty());
}

TEST(BitMap, AndnotAndIntersectionOverTheOtherWords) {
  BitMap b(64);
  b.fill();
  BitMap small(10);
  small.fill();
  // Words that the shorter operand lacks count as zero, so members from 32 on stay. The result
  // tells whether anything is left: 64 - 10 = 54 members here, none in the next case.
  EXPECT_TRUE(b.andnot(small));
  EXPECT_EQ(b.size(), 54u);
  EXPECT_EQ(b.front(), 10u);
  EXPECT_EQ(b.range(32, 32), 0xFFFFFFFFu);
  BitMap low = makeMap(64, {3, 60});
  BitMap cover = makeMap(64, {3, 60});
  EXPECT_FALSE(low.andnot(cover));
  EXPECT_TRUE(low.empty());

  BitMap c(64);
  c.fill();
  BitMap word0 = makeMap(32, {4});
  // For an intersection the lacking words also count as zero, which here clears the second word.
  EXPECT_TRUE(c &= word0);
  EXPECT_EQ(members(c), (std::vector<ulong32>{4}));
  EXPECT_FALSE(c &= BitMap(64));
}

TEST(BitMap, SubsetsOfAnyCapacity) {
  const BitMap big = makeMap(100, {1, 2, 70});
  EXPECT_TRUE(big.contains(makeMap(100, {2, 70})));
  EXPECT_TRUE(big.contains(makeMap(10, {1})));
  EXPECT_TRUE(big.contains(BitMap(0)));
  EXPECT_FALSE(big.contains(makeMap(100, {3})));
  // Only members matter, not capacities: 70 cannot be in a set of capacity 10, while {1} with
  // capacity 100 is contained in it.
  EXPECT_FALSE(makeMap(10, {1}).contains(makeMap(100, {1, 70})));
  EXPECT_TRUE(makeMap(10, {1}).contains(makeMap(100, {1})));
}

TEST(BitMap, RangeInsertRefusesValuesOutsideTheUniverse) {
  BitMap b(10);
  const std::vector<int> bad = {1, 10};
  EXPECT_THROW(b.insert(bad.begin(), bad.end()), std::out_of_range);
  const std::vector<int> negative = {-1};
  EXPECT_THROW(b.insert(negative.begin(), negative.end()), std::out_of_range);
  const std::vector<unsigned> good = {0, 9};
  b.insert(good.begin(), good.end());
  EXPECT_EQ(b.size(), 3u);  // 1 was inserted before 10 was refused
}

TEST(BitMap, OrderIsLexicographicOnWordsPrefixFirst) {
  // Words compare as numbers, lowest word first. Here 1 < 2; in the next line {33} has 0 in its
  // first word against 1 for {0}.
  EXPECT_TRUE(makeMap(64, {0}) < makeMap(64, {1}));
  EXPECT_TRUE(makeMap(64, {33}) < makeMap(64, {0}));  // word 0 decides
  EXPECT_TRUE(makeMap(32, {5}) < makeMap(64, {5}));   // proper prefix
  EXPECT_FALSE(makeMap(64, {5}) < makeMap(32, {5}));
  EXPECT_FALSE(makeMap(64, {5}) < makeMap(64, {5}));
}

TEST(BitMap, CopySwapAndSetRange) {
  BitMap a = makeMap(70, {1, 65});
  BitMap b(5);
  // Assignment takes over the capacity too: b held numbers below 5 and must now hold 65.
  b = a;
  a.erase(1);
  EXPECT_EQ(members(b), (std::vector<ulong32>{1, 65}));
  swap(a, b);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.capacity(), 70u);
  EXPECT_EQ(members(b), (std::vector<ulong32>{65}));
  // Bit 0 of the value lands on 32 and bits 28 to 31 on 60 to 63; the members 1 and 65 lie outside
  // the range and stay.
  a.setRange(32, 32, 0xF0000001u);
  EXPECT_EQ(members(a), (std::vector<ulong32>{1, 32, 60, 61, 62, 63, 65}));
  // Writes just 8 bits, so the ninth bit of 0x1FF is dropped. Bits 4 to 11 give 0xFF0, and member
  // 1 adds 2.
  a.setRange(4, 8, 0x1FFu);
  EXPECT_EQ(a.range(0, 32), 0xFF2u);
}

// Every query against a plain vector of flags, on random sets whose density
// varies so that empty and full words occur.
TEST(BitMap, AgreesWithAFlagVectorOnRandomSets) {
  std::mt19937 gen(103);
  for (int trial = 0; trial < 300; ++trial) {
    const ulong32 cap = gen() % 300;
    const unsigned density = gen() % 4;
    std::vector<bool> ref(cap);
    BitMap b(cap);
    for (ulong32 i = 0; i < cap; ++i) {
      bool in = false;
      switch (density) {
        case 0: in = gen() % 50 == 0; break;
        case 1: in = gen() % 2 == 0; break;
        case 2: in = gen() % 50 != 0; break;
        // Fills only words with an even index, so empty words lie between occupied ones and scans
        // must cross them.
        default: in = (i / 32) % 2 == 0 && gen() % 3 == 0; break;
      }
      if (in) {
        ref[i] = true;
        b.insert(i);
      }
    }
    std::vector<ulong32> expected;
    for (ulong32 i = 0; i < cap; ++i)
      if (ref[i]) expected.push_back(i);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " capacity " << cap
                                    << " density " << density);
    ASSERT_EQ(members(b), expected);
    ASSERT_EQ(b.size(), expected.size());
    ASSERT_EQ(b.empty(), expected.empty());
    ASSERT_EQ(b.full(), expected.size() == cap);
    ASSERT_EQ(b.front(), expected.empty() ? cap : expected[0]);
    // Goes one past the last index, where n_th must return the capacity.
    for (ulong32 i = 0; i <= expected.size(); ++i)
      ASSERT_EQ(b.n_th(i), i < expected.size() ? expected[i] : cap);
    for (ulong32 n = 0; n <= cap; ++n) {
      ulong32 below = 0;
      for (ulong32 m : expected) below += m < n;
      ASSERT_EQ(b.position(n), below) << n;
      // Iteration from an arbitrary position.
      if (n < cap) {
        BitMap::iterator it = b.pos(n);
        ++it;
        ulong32 next = cap;
        for (ulong32 m : expected)
          if (m > n) {
            next = m;
            break;
          }
        ASSERT_EQ(*it, next) << n;
      }
    }
    std::vector<ulong32> down;
    // Starts at the capacity, and back_up overwrites n with the next lower member, so the loop has
    // no step of its own.
    for (ulong32 n = cap; b.back_up(n);) down.push_back(n);
    ASSERT_EQ(down, std::vector<ulong32>(expected.rbegin(), expected.rend()));

    BitMap c = b;
    ~c;
    ASSERT_EQ(c.size(), cap - expected.size());
    BitMap u = c;
    u |= b;
    ASSERT_TRUE(u.full());
    // The sets b and c are disjoint, so removing b from their union by exclusive or leaves exactly
    // c.
    u ^= b;
    ASSERT_EQ(members(u), members(c));
    ASSERT_EQ(c &= b, false);
    ASSERT_TRUE(b.contains(b));
  }
}

}  // namespace
}  // namespace kalvor
