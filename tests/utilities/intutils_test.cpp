/*
 * Checks integer helpers at their edges: division that rounds down, absolute value, and arithmetic
 * that wraps.
 */
#include "intutils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace kalvor {
namespace {

TEST(Intutils, DivideRoundsDownUnlikeBuiltInDivision) {
  struct Case {
    int a, b, floor, truncated;
  };
  // For -7 / 2 the exact value is -3.5: rounding down gives -4, truncation -3. INT_MIN / INT_MAX
  // lies just below -1, hence -2 against -1.
  const Case cases[] = {{7, 2, 3, 3},   {-7, 2, -4, -3}, {-6, 2, -3, -3},
                        {-1, 5, -1, 0}, {0, 5, 0, 0},    {INT_MIN, 1, INT_MIN, INT_MIN},
                        {INT_MIN, INT_MAX, -2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(intutils::divide(c.a, c.b), c.floor) << c.a << " / " << c.b;
    EXPECT_EQ(c.a / c.b, c.truncated) << c.a << " / " << c.b;
  }
}

TEST(Intutils, DivideAgreesWithFloorOnASmallDomain) {
  for (int a = -60; a <= 60; ++a)
    for (int b = 1; b <= 12; ++b)
      ASSERT_EQ(intutils::divide(a, b),
                static_cast<int>(std::floor(double(a) / b)))
          << a << " / " << b;
}

TEST(Intutils, AbsTable) {
  EXPECT_EQ(intutils::abs(-5), 5);
  EXPECT_EQ(intutils::abs(0), 0);
  EXPECT_EQ(intutils::abs(5), 5);
  // INT_MIN has no positive counterpart in int, so it comes back unchanged.
  EXPECT_EQ(intutils::abs(INT_MIN), INT_MIN);
}

TEST(Intutils, WrappingArithmeticIsTwosComplement) {
  EXPECT_EQ(intutils::wrapAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(intutils::wrapSub(INT_MIN, 1), INT_MAX);
  // The product is 2^32, whose low 32 bits are zero.
  EXPECT_EQ(intutils::wrapMul(0x10000, 0x10000), 0);
  EXPECT_EQ(intutils::wrapMul(-3, 7), -21);
}

}  // namespace
}  // namespace kalvor
