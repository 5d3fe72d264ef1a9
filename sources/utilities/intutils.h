// Absolute value, floor quotient and wrapping arithmetic on signed integers.
//
// The matrix reductions need the floor quotient (toward minus infinity),
// which the built-in division does not give for negative dividends. The
// wrapping helpers compute 32-bit two's complement sums and products in
// unsigned arithmetic, so that an overflow wraps instead of being undefined.
#pragma once

#include <type_traits>

namespace kalvor {
namespace intutils {

// The absolute value of a; the most negative value maps to itself.
template <typename I>
inline I abs(I a) {
  typedef typename std::make_unsigned<I>::type U;
  return a < 0 ? static_cast<I>(U(0) - static_cast<U>(a)) : a;
}

// The floor of a / b. Precondition: b > 0.
template <typename I>
inline I divide(I a, I b) {
  return a >= 0 ? a / b : ~((~a) / b);
}

// a + b modulo 2^32 (two's complement).
inline int wrapAdd(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// a - b modulo 2^32 (two's complement).
inline int wrapSub(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
}

// a * b modulo 2^32 (two's complement).
inline int wrapMul(int a, int b) {
  return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b));
}

}  // namespace intutils
}  // namespace kalvor
