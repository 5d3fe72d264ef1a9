/*
 * Checks pairings of integer and rational vectors, the zero test, and operators that change a
 * vector in place. The in-place cases run as one chain on the same vector, so each expected value
 * depends on the steps before it.
 */
#include "latticetypes.h"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

using latticetypes::LatticeElt;
using latticetypes::RatLatticeElt;

TEST(Latticetypes, ScalarProductRunsOverTheFirstVector) {
  // The sum is 1*3 + 2*4 = 11; the 5 has no partner and is ignored.
  EXPECT_EQ(latticetypes::scalarProduct(LatticeElt{1, 2}, LatticeElt{3, 4, 5}),
            11);
  EXPECT_EQ(latticetypes::scalarProduct(LatticeElt{}, LatticeElt{3}), 0);
}

TEST(Latticetypes, RationalPairingTruncatesTowardZero) {
  EXPECT_EQ(latticetypes::scalarProduct(RatLatticeElt({1, 1}, 2),
                                        LatticeElt{1, 0}),
            0);
  // The exact value is -9/2, and truncation gives -4 where rounding down would give -5.
  EXPECT_EQ(latticetypes::scalarProduct(RatLatticeElt({3, 3}, 2),
                                        LatticeElt{-3, 0}),
            -4);
  EXPECT_EQ(latticetypes::scalarProduct(RatLatticeElt({3, 3, 9}, 3),
                                        LatticeElt{1, 1}),
            2);
}

TEST(Latticetypes, IsZero) {
  EXPECT_TRUE(latticetypes::isZero(LatticeElt{}));
  EXPECT_TRUE(latticetypes::isZero(LatticeElt{0, 0, 0}));
  EXPECT_FALSE(latticetypes::isZero(LatticeElt{0, 1}));
}

TEST(Latticetypes, InPlaceOperatorsChainAndAlias) {
  using latticetypes::operator+=;
  using latticetypes::operator-=;
  using latticetypes::operator*=;
  using latticetypes::operator/=;
  using latticetypes::operator-;

  LatticeElt v{-3, 4};
  EXPECT_EQ(&(v /= 2), &v);
  EXPECT_EQ(v, (LatticeElt{-1, 2}));

  v = {1, 2};
  (v += LatticeElt{10, 20, 30}) *= 3;
  EXPECT_EQ(v, (LatticeElt{33, 66}));
  v -= LatticeElt{3, 6};
  EXPECT_EQ(v, (LatticeElt{30, 60}));
  -v;
  EXPECT_EQ(v, (LatticeElt{-30, -60}));

  // A vector may be combined with itself, and scaled by its own entry.
  v += v;
  EXPECT_EQ(v, (LatticeElt{-60, -120}));
  // The divisor -60 is an entry of v and turns into 1 at the first step. It must be read
  // beforehand, or the second entry would be divided by 1 and stay -120.
  v /= v[0];
  EXPECT_EQ(v, (LatticeElt{1, 2}));
  v *= v[1];
  EXPECT_EQ(v, (LatticeElt{2, 4}));
  v -= v;
  EXPECT_TRUE(latticetypes::isZero(v));
}

}  // namespace
}  // namespace kalvor
