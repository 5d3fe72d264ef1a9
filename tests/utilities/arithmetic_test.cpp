/*
 * Checks gcd, lcm, remainder and modular product on 32-bit values, through tables of edge cases
 * and random pairs tested against defining identities. It also fixes the limits: where lcm wraps
 * and which modulus modProd refuses.
 */
#include "arithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace kalvor {
namespace {

TEST(Arithmetic, GcdAndLcmTable) {
  struct Case {
    ulong32 a, b, gcd, lcm;
  };
  // Zero is allowed: gcd(0, n) is n and the lcm is 0. In the last row 2^16 * (2^16 + 1) = 2^32 +
  // 2^16, which leaves 2^16.
  const Case cases[] = {
      {0, 5, 5, 0},   {0, 0, 0, 0},  {18, 12, 6, 36}, {12, 18, 6, 36},
      {7, 1, 1, 7},   {4, 6, 2, 12}, {6, 4, 2, 12},   {5, 0, 5, 0},
      {1, 1, 1, 1},   {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
      // The product wraps modulo 2^32 without a report.
      {1u << 16, (1u << 16) + 1, 1, 1u << 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arithmetic::gcd(c.a, c.b), c.gcd) << c.a << " " << c.b;
    EXPECT_EQ(arithmetic::lcm(c.a, c.b), c.lcm) << c.a << " " << c.b;
  }
}

TEST(Arithmetic, GcdDividesBothAndLcmIsACommonMultiple) {
  std::mt19937 gen(17);
  // Starting at 1 avoids division by zero below; at most 5000 keeps the lcm within 32 bits.
  std::uniform_int_distribution<ulong32> small(1, 5000);
  for (int n = 0; n < 1000; ++n) {
    const ulong32 a = small(gen), b = small(gen);
    const ulong32 g = arithmetic::gcd(a, b);
    const ulong32 l = arithmetic::lcm(a, b);
    ASSERT_EQ(a % g, 0u) << a << " " << b;
    ASSERT_EQ(b % g, 0u) << a << " " << b;
    ASSERT_EQ(arithmetic::gcd(a / g, b / g), 1u) << a << " " << b;
    ASSERT_EQ(std::uint64_t(g) * l, std::uint64_t(a) * b) << a << " " << b;
  }
}

TEST(Arithmetic, RemainderIsTheLeastNonNegativeResidue) {
  struct Case {
    int a;
    ulong32 n, r;
  };
  // INT_MIN cannot be negated as an int. Modulo 3, 2^31 is 2, so -2^31 is 1.
  const Case cases[] = {{7, 3, 1},  {-7, 3, 2},         {-6, 3, 0},
                        {0, 5, 0},  {INT_MIN, 3, 1},    {INT_MIN, 1u << 31, 0},
                        {-1, 7, 6}, {INT_MAX, 1u << 31, 0x7FFFFFFFu}};
  for (const Case& c : cases)
    EXPECT_EQ(arithmetic::remainder(c.a, c.n), c.r) << c.a << " " << c.n;
}

TEST(Arithmetic, ModProdUpToTheLargestModulus) {
  ulong32 a = 65535;
  // 65535 is -1 modulo 65536, so its square is 1. The result also replaces the first argument.
  EXPECT_EQ(arithmetic::modProd(a, 65535, 65536), 1u);
  EXPECT_EQ(a, 1u);
  a = 5;
  EXPECT_EQ(&arithmetic::modProd(a, 3, 7), &a);
  EXPECT_EQ(a, 1u);
}

TEST(ArithmeticDeathTest, ModProdAboveTheLargestModulusIsFatal) {
  ulong32 a = 0;
  EXPECT_EXIT(arithmetic::modProd(a, 0, 65537), testing::ExitedWithCode(1),
              "^error: overflow in modProd\n$");
}

}  // namespace
}  // namespace kalvor
