/*
 * Tests numbers kept as exponents of the seven primes from 2 to 17, so that products and quotients
 * become sums and differences of exponents. Expected exponents come from known factorisations or
 * Legendre's formula, and the conversion back to an integer is compared modulo 2^32. Prime factors
 * above 17 are lost without an error, and a division may leave negative exponents.
 */
#include "size.h"

#include <gtest/gtest.h>

#include <array>

namespace kalvor {
namespace {

typedef size::SizeType<signed char> Size;

std::array<int, size::PRIMES_MAX> exponents(const Size& s) {
  std::array<int, size::PRIMES_MAX> e{};
  // Widening to int makes a failure print numbers, since a signed char would be shown as a
  // character.
  for (unsigned i = 0; i < size::PRIMES_MAX; ++i) e[i] = s[i];
  return e;
}

TEST(Size, PrimeTableHoldsTheSevenPrimesUpToSeventeen) {
  const ulong32 expected[] = {2, 3, 5, 7, 11, 13, 17};
  for (unsigned i = 0; i < size::PRIMES_MAX; ++i)
    EXPECT_EQ(size::prime(i), expected[i]) << i;
  // The bound is inclusive: 17 itself is counted, while 16 leaves the six primes up to 13.
  EXPECT_EQ(size::detail::PrimeHelper(17).size(), size::PRIMES_MAX);
  EXPECT_EQ(size::detail::PrimeHelper(16).size(), 6u);
  EXPECT_EQ(size::detail::PrimeHelper(1).size(), 0u);
}

TEST(SizeDeathTest, MorePrimesThanTheTableHoldsIsFatal) {
  EXPECT_EXIT(size::detail::PrimeHelper(19), testing::ExitedWithCode(1),
              "error: value of PRIMES_MAX is too small");
}

// Factorials against their factorisations by Legendre's formula and, where
// they fit, their 32-bit values.
TEST(Size, FactorialsAreExact) {
  Size s;
  EXPECT_EQ(s.toUlong(), 1u);
  unsigned long long value = 1;
  for (ulong32 n = 0; n <= 16; ++n) {
    if (n > 1) value *= n;
    // factorial replaces the old contents of s, so one object can serve the whole loop.
    size::factorial(s, n);
    for (unsigned i = 0; i < size::PRIMES_MAX; ++i) {
      int legendre = 0;
      // This sums n / p + n / p^2 and so on. For n = 16 and p = 2 that is 8 + 4 + 2 + 1 = 15.
      for (ulong32 q = size::prime(i); q <= n; q *= size::prime(i))
        legendre += n / q;
      EXPECT_EQ(s[i], legendre) << n << "! at prime " << size::prime(i);
    }
    // From 13! on the true value exceeds 32 bits, and toUlong gives its remainder.
    EXPECT_EQ(s.toUlong(), static_cast<ulong32>(value)) << n;
  }
  size::factorial(s, 16);
  EXPECT_EQ(exponents(s), (std::array<int, 7>{15, 6, 3, 2, 1, 1, 0}));
  EXPECT_EQ(s.toUlong(), static_cast<ulong32>(20922789888000ull));
  size::factorial(s, 17);
  EXPECT_EQ(s[6], 1);
}

TEST(Size, MultiplyByNumbersDropsLargePrimeFactors) {
  struct Case {
    ulong32 n;
    std::array<int, 7> exponents;
  };
  const Case cases[] = {
      {1, {0, 0, 0, 0, 0, 0, 0}},
      {19, {0, 0, 0, 0, 0, 0, 0}},
      {34, {1, 0, 0, 0, 0, 0, 1}},
      {1024, {10, 0, 0, 0, 0, 0, 0}},
      {2 * 3 * 5 * 7 * 11 * 13 * 17 * 19, {1, 1, 1, 1, 1, 1, 1}},
      {0xFFFFFFFFu, {0, 1, 1, 0, 0, 0, 1}},  // 3 * 5 * 17 * 257 * 65537
  };
  for (const Case& c : cases) {
    Size s;
    s *= c.n;
    EXPECT_EQ(exponents(s), c.exponents) << c.n;
  }
}

TEST(Size, DivisionSubtractsExponents) {
  Size a, b;
  a *= 720;
  b = a;
  a /= b;
  EXPECT_EQ(exponents(a), (std::array<int, 7>{}));
  Size two, four;
  two *= 2;
  four *= 4;
  two /= four;
  EXPECT_EQ(two[0], -1);
  EXPECT_EQ(two.toUlong(), 0u);  // a fraction has no 32-bit value
  Size w;  // |W(E8)| / |W(D8)| = 135
  w *= 696729600;
  Size d;
  size::factorial(d, 8);
  // |W(D8)| is 2^7 * 8!, so 7 is added to the exponent of 2 in 8!.
  d[0] = static_cast<signed char>(d[0] + 7);
  w /= d;
  EXPECT_EQ(w.toUlong(), 135u);
  a.reset();
  a *= 6;
  a *= w;
  EXPECT_EQ(a.toUlong(), 810u);
}

TEST(Size, PiecesWrapModuloTwoToThe32) {
  Size s;
  s[0] = 10;
  EXPECT_EQ(s.piece(0), 1024u);
  s[0] = 31;
  EXPECT_EQ(s.piece(0), 0x80000000u);
  // 2^32 and higher powers of 2 leave remainder 0, whereas a power of an odd prime never does.
  s[0] = 32;
  EXPECT_EQ(s.piece(0), 0u);
  s[0] = 0;
  EXPECT_EQ(s.piece(0), 1u);
  s[6] = 7;
  EXPECT_EQ(s.piece(6), 410338673u);  // 17^7
  s[1] = 20;
  EXPECT_EQ(s.piece(1), static_cast<ulong32>(3486784401ull));  // 3^20
  // 127 is the largest exponent a signed char holds. The unsigned product below wraps modulo 2^32
  // just as piece does.
  s[2] = 127;
  ulong32 p = 1;
  for (int k = 0; k < 127; ++k) p *= 5;
  EXPECT_EQ(s.piece(2), p);
}

}  // namespace
}  // namespace kalvor
