// Operations on one 32-bit word: population count, lowest and highest set
// bit, and renumbering of bits.
//
// Bit i of a word has the value 2^i. The counting functions are table-driven
// and byte-wise (tables of constants.h), without state or allocation; they
// sit on the inner loops of the Weyl group, KGB and KL code and are inline.
#pragma once

#include "constants.h"
#include "setutils.h"

namespace kalvor {
namespace bits {

// The number of set bits of x (0 to 32).
inline unsigned bitCount(ulong32 x) {
  static constexpr ulong32 b0 = 0xAAAAAAAAu;
  static constexpr ulong32 b1 = 0xCCCCCCCCu;
  static constexpr ulong32 b2 = 0xF0F0F0F0u;
  static constexpr ulong32 ones = 0x01010101u;
  static constexpr unsigned high_byte_shift = 24;

  x = (x & ~b0) + ((x & b0) >> 1);  // counts of the 2-bit fields
  x = (x & ~b1) + ((x & b1) >> 2);  // counts of the 4-bit fields
  x = (x & ~b2) + ((x & b2) >> 4);  // counts of the bytes
  return static_cast<ulong32>(x * ones) >> high_byte_shift;
}

// The index of the lowest set bit of x; 32 (the word width, meaning no bit)
// when x is 0.
inline unsigned firstBit(ulong32 x) {
  if (x == 0) return constants::longBits;
  unsigned offset = 0;
  while ((x & 0xFFu) == 0) {
    x >>= 8;
    offset += 8;
  }
  return offset + constants::firstbit[x & 0xFFu];
}

// The bit length of x: one more than the index of its highest set bit, 0 when
// x is 0. The highest member of a non-zero word x is lastBit(x) - 1.
inline unsigned lastBit(ulong32 x) {
  if (x == 0) return 0;
  unsigned offset = 0;
  while (x >= 0x100u) {
    x >>= 8;
    offset += 8;
  }
  return offset + constants::lastbit[x];
}

// Rewrites a so that its new bit i is its old bit pi[i], for every i below
// the length of pi; every other bit becomes 0. Entries of pi must be below
// 32: a larger entry names a bit the word does not have and reads as 0, and
// positions from 32 on do not exist in the result.
void permute(ulong32& a, const setutils::Permutation& pi);

}  // namespace bits
}  // namespace kalvor
