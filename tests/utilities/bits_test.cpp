/*
 * Checks bit counting, the search for the first and last set bit, and the in-place permutation of
 * 32-bit words. The counts and searches run on pinned words and then against a plain loop over the
 * bits. The permutation runs on small traced cases and is then undone by its inverse on random
 * words. Fixed seeds make a failing trial repeatable.
 */
#include "bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kalvor {
namespace {

// A zero word has first 32 and last 0. Otherwise last is one past the highest set bit: 0x00F00000
// holds bits 20 to 23 and gives 20 and 24.
struct WordCase {
  ulong32 word;
  unsigned count, first, last;
};

TEST(Bits, CountFirstAndLastOfPinnedWords) {
  const WordCase cases[] = {
      {0x0u, 0, 32, 0},          {0xFFFFFFFFu, 32, 0, 32},
      {0x80000001u, 2, 0, 32},   {0x1u, 1, 0, 1},
      {0x100u, 1, 8, 9},         {0x80000000u, 1, 31, 32},
      {0x1FFu, 9, 0, 9},         {0x00F00000u, 4, 20, 24},
      {0x01000000u, 1, 24, 25},  {0x7FFFFFFEu, 30, 1, 31},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(bits::bitCount(c.word), c.count) << std::hex << c.word;
    EXPECT_EQ(bits::firstBit(c.word), c.first) << std::hex << c.word;
    EXPECT_EQ(bits::lastBit(c.word), c.last) << std::hex << c.word;
  }
}

TEST(Bits, AgreeWithBitByBitSearchOnRandomWords) {
  std::mt19937 gen(101);
  for (int trial = 0; trial < 20000; ++trial) {
    // Sparse and dense words both, so long runs of zero bytes occur.
    ulong32 x = gen();
    if (trial % 3 == 0) x &= gen() & gen() & gen();
    if (trial % 5 == 0) x >>= gen() % 32;
    unsigned count = 0, first = 32, last = 0;
    for (unsigned i = 0; i < 32; ++i)
      if (x >> i & 1) {
        ++count;
        if (first == 32) first = i;
        last = i + 1;
      }
    ASSERT_EQ(bits::bitCount(x), count) << std::hex << x;
    ASSERT_EQ(bits::firstBit(x), first) << std::hex << x;
    ASSERT_EQ(bits::lastBit(x), last) << std::hex << x;
  }
}

TEST(Bits, PermuteReadsNewBitIFromOldBitPiOfI) {
  ulong32 a = 0xFFFFFFFFu;
  bits::permute(a, setutils::Permutation());
  EXPECT_EQ(a, 0u);
  for (ulong32 n : {1u, 5u, 16u, 32u}) {
    a = 0xDEADBEEFu;
    bits::permute(a, setutils::Permutation(n, 0));
    EXPECT_EQ(a, 0xDEADBEEFu & constants::lMask[n]) << n;
  }
  a = 0x6u;  // {1, 2}
  bits::permute(a, setutils::Permutation{2, 0, 1});
  EXPECT_EQ(a, 0x5u);  // new 0 = old 2, new 2 = old 1
  a = 0x1u;
  bits::permute(a, setutils::Permutation{3, 0, 40});  // 40 is no bit
  EXPECT_EQ(a, 0x2u);
}

TEST(Bits, PermuteByAnInverseRestoresTheWord) {
  std::mt19937 gen(104);
  for (int trial = 0; trial < 200; ++trial) {
    // n runs from 0 to 32. permute clears the bits from n up, so x must be masked first or the
    // round trip could not restore it.
    const ulong32 n = gen() % 33;
    setutils::Permutation pi(n, 0);
    std::shuffle(pi.begin(), pi.end(), gen);
    const ulong32 x = gen() & constants::lMask[n];
    ulong32 a = x;
    bits::permute(a, pi);
    ASSERT_EQ(bits::bitCount(a), bits::bitCount(x)) << trial;
    // With q the inverse of pi, bit i now comes from old bit pi(q(i)) = i.
    bits::permute(a, setutils::Permutation(pi, 0));
    ASSERT_EQ(a, x) << "trial " << trial << " size " << n;
  }
}

}  // namespace
}  // namespace kalvor
