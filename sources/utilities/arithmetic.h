// Greatest common divisors, least common multiples, products modulo a small
// number and least non-negative residues, on unsigned 32-bit numbers.
#pragma once

#include "constants.h"

namespace kalvor {
namespace arithmetic {

// The greatest common divisor of a and b, by Euclid's algorithm. A zero
// argument gives the other one: gcd(0, b) = b, gcd(a, 0) = a, gcd(0, 0) = 0.
ulong32 gcd(ulong32 a, ulong32 b);

// The least common multiple b * (a / gcd(a, b)), taken modulo 2^32 without a
// check. It is 0 when a or b is 0.
ulong32 lcm(ulong32 a, ulong32 b);

// a := (a * b) mod n, the product taken in 32 bits; returns a. A modulus
// above 65536 ends the program through error::FatalError with the message
// "error: overflow in modProd". Precondition: n > 0.
ulong32& modProd(ulong32& a, ulong32 b, ulong32 n);

// The least non-negative residue of a modulo n, in [0, n). Precondition:
// n > 0.
template <typename I>
ulong32 remainder(I a, ulong32 n) {
  if (a >= 0) return static_cast<ulong32>(a) % n;
  // |a| in unsigned arithmetic, so that the most negative value works.
  const ulong32 r = (ulong32(0) - static_cast<ulong32>(a)) % n;
  return r == 0 ? 0 : n - r;
}

}  // namespace arithmetic
}  // namespace kalvor
