// Word type of the bit containers and the mask tables indexed everywhere.
//
// A word is 32 bits; bit i has the value 2^i. Every bit container stores
// element k in bit k mod 32 of word k / 32. The tables are computed at
// compile time, so they are valid before any start-up code runs.
#pragma once

#include <array>
#include <cstdint>

namespace kalvor {

// The system's 32-bit unsigned number: element numbers, sizes, coefficients
// and words. All-ones marks an undefined element number.
typedef std::uint32_t ulong32;

static_assert(sizeof(ulong32) * 8 == 32, "ulong32 must have 32 bits");

// Largest rank of any group; fixes the widths of bit sets, bit vectors and
// Weyl elements.
constexpr unsigned RANK_MAX = 16;

namespace constants {

constexpr unsigned longBits = 32;

// All ones: the undefined element number.
constexpr ulong32 ulongMax = 0xFFFFFFFFu;
constexpr unsigned char ucharMax = 255;

namespace detail {

constexpr std::array<ulong32, 32> makeBitMask() {
  std::array<ulong32, 32> t{};
  for (unsigned i = 0; i < 32; ++i) t[i] = ulong32(1) << i;
  return t;
}

constexpr std::array<ulong32, 33> makeLMask() {
  std::array<ulong32, 33> t{};
  for (unsigned i = 0; i < 32; ++i) {
    const ulong32 m = ulong32(1) << i;
    t[i + 1] = m | (m - 1);
  }
  return t;
}

constexpr std::array<ulong32, 32> makeLeqMask() {
  std::array<ulong32, 32> t{};
  for (unsigned i = 0; i < 32; ++i) {
    const ulong32 m = ulong32(1) << i;
    t[i] = m | (m - 1);
  }
  return t;
}

constexpr std::array<ulong32, 16> makeTwoBitMask() {
  std::array<ulong32, 16> t{};
  for (unsigned i = 0; i < 16; ++i) t[i] = ulong32(3) << (2 * i);
  return t;
}

// firstbit[i]: index of the lowest set bit of the byte i; 8 for 0.
constexpr std::array<unsigned char, 256> makeFirstbit() {
  std::array<unsigned char, 256> t{};
  t[0] = 8;
  t[1] = 0;
  for (unsigned i = 1; i < 128; ++i) {
    t[2 * i + 1] = 0;
    t[2 * i] = static_cast<unsigned char>(t[i] + 1);
  }
  return t;
}

// lastbit[i]: bit length of the byte i; 0 for 0.
constexpr std::array<unsigned char, 256> makeLastbit() {
  std::array<unsigned char, 256> t{};
  t[0] = 0;
  t[1] = 1;
  for (unsigned i = 1; i < 128; ++i) {
    t[2 * i] = static_cast<unsigned char>(t[i] + 1);
    t[2 * i + 1] = static_cast<unsigned char>(t[i] + 1);
  }
  return t;
}

}  // namespace detail

// bitMask[i] = 1 << i.
inline constexpr std::array<ulong32, 32> bitMask = detail::makeBitMask();
// lMask[i] = the i lowest bits set; 33 entries, lMask[32] is all ones.
inline constexpr std::array<ulong32, 33> lMask = detail::makeLMask();
// leqMask[i] = bits 0 to i set.
inline constexpr std::array<ulong32, 32> leqMask = detail::makeLeqMask();
// twoBitMask[i] = 3 << 2i, the i-th field of two bits.
inline constexpr std::array<ulong32, 16> twoBitMask = detail::makeTwoBitMask();
inline constexpr std::array<unsigned char, 256> firstbit = detail::makeFirstbit();
inline constexpr std::array<unsigned char, 256> lastbit = detail::makeLastbit();

}  // namespace constants
}  // namespace kalvor
