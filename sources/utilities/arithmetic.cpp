/*
 * Both gcd and modProd work by unsigned remainders, and lcm builds on gcd.
 */
#include "arithmetic.h"

#include <cassert>

#include "error.h"

namespace kalvor {
namespace arithmetic {

ulong32 gcd(ulong32 a, ulong32 b) {
  while (b != 0) {
    const ulong32 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

ulong32 lcm(ulong32 a, ulong32 b) {
  if (a == 0 || b == 0) return 0;
  // Dividing first keeps the intermediate small: lcm(4, 6) = 6 * (4 / 2) = 12.
  return b * (a / gcd(a, b));
}

ulong32& modProd(ulong32& a, ulong32 b, ulong32 n) {
  assert(n > 0);
  // With a and b below n, the product is at most 65535 * 65535 = 4294836225, which fits 32 bits.
  if (n > 65536) error::FatalError()("error: overflow in modProd");
  a = (a * b) % n;
  return a;
}

}  // namespace arithmetic
}  // namespace kalvor
