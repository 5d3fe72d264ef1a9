/*
 * Checks that a BruhatOrder gives the covers of its Hasse diagram at once, while its full relation
 * stays empty until fillPoset, for a diamond, one element and no elements.
 */
#include "bruhat.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvor {
namespace {

using bruhat::BruhatOrder;

TEST(BruhatOrderTest, RelationIsBuiltOnRequestOnce) {
  // 0 < 1, 2 < 3 (the Bruhat order of the symmetric group S2 x S2 shape).
  BruhatOrder order(BruhatOrder::Hasse{{}, {0}, {0}, {1, 2}});
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(order.hasse(3), (std::vector<ulong32>{1, 2}));
  EXPECT_EQ(order.poset().size(), 0u);

  order.fillPoset();
  const poset::Poset& p = order.poset();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_TRUE(p.lessThan(0, 3));
  EXPECT_TRUE(p.lessThan(1, 3));
  EXPECT_FALSE(p.lessThan(1, 2));
  // The strictly smaller elements 0, 1 and 2; 0 is no cover of 3 and comes in through 1 and 2.
  EXPECT_EQ(p.below(3).size(), 3u);

  const bitmap::BitMap* row = &p.below(3);
  order.fillPoset();  // already built: nothing is redone
  EXPECT_EQ(&order.poset().below(3), row);
}

TEST(BruhatOrderTest, OneElement) {
  // Hasse(1) is one element with an empty row.
  BruhatOrder order(BruhatOrder::Hasse(1));
  order.fillPoset();
  ASSERT_EQ(order.poset().size(), 1u);
  EXPECT_TRUE(order.poset().below(0).empty());
}

TEST(BruhatOrderTest, EmptyOrder) {
  BruhatOrder order(BruhatOrder::Hasse{});
  order.fillPoset();
  EXPECT_EQ(order.poset().size(), 0u);
}

}  // namespace
}  // namespace kalvor
