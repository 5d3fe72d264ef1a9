// Memory exhaustion in the Bruhat orders of K\G/B sets and blocks. The
// tests replace the global allocation functions, so they run in a binary
// of their own.
#include "bruhat.h"

#include <gtest/gtest.h>

#include "allocation_budget.h"
#include "blocks.h"
#include "error.h"
#include "gkmod_fixtures.h"
#include "kgb.h"
#include "realredgp.h"

namespace kalvor {
namespace {

// Runs f with 0, 1, 2, ... allocations allowed until it succeeds; every
// failure must be error::MemoryOverflow and leave ok() true. Returns the
// number of failed runs.
template <typename F, typename Check>
unsigned failUntilDone(F f, Check ok) {
  for (long allowed = 0;; ++allowed) {
    allocation_budget::allowed = allowed;
    try {
      f();
      allocation_budget::allowed = -1;
      return static_cast<unsigned>(allowed);
    } catch (const error::MemoryOverflow&) {
      allocation_budget::allowed = -1;
      EXPECT_TRUE(ok()) << "after " << allowed << " allocations";
    } catch (...) {
      allocation_budget::allowed = -1;
      ADD_FAILURE() << "another exception after " << allowed << " allocations";
      return static_cast<unsigned>(allowed);
    }
  }
}

TEST(BruhatMemoryTest, KGBOrderIsAllOrNothing) {
  const auto G = fixtures::innerClass({{'B', 2}}, "s", fixtures::SC);
  realredgp::RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  kgb::KGB kgb(G_R, bitmap::BitMap());
  const unsigned failures = failUntilDone([&] { kgb.fillBruhat(); },
                                          [&] { return !kgb.hasBruhatOrder(); });
  EXPECT_GT(failures, 2u);
  ASSERT_TRUE(kgb.hasBruhatOrder());
  EXPECT_EQ(kgb.bruhatOrder().size(), kgb.size());
}

TEST(BruhatMemoryTest, BlockOrderIsAllOrNothing) {
  const auto G = fixtures::innerClass({{'B', 2}}, "s", fixtures::SC);
  G->fillCartan(G->quasisplit());
  blocks::Block B(*G, G->quasisplit(), 0, false);
  const unsigned failures = failUntilDone([&] { B.fillBruhat(); },
                                          [&] { return !B.hasBruhatOrder(); });
  EXPECT_GT(failures, 2u);
  ASSERT_TRUE(B.hasBruhatOrder());
  EXPECT_EQ(B.bruhatOrder().size(), B.size());
}

TEST(BruhatMemoryTest, RelationStaysEmptyWhenMemoryRunsOut) {
  bruhat::BruhatOrder order(
      bruhat::BruhatOrder::Hasse{{}, {0}, {0}, {1, 2}, {3}});
  const unsigned failures =
      failUntilDone([&] { order.fillPoset(); },
                    [&] { return order.poset().size() == 0; });
  EXPECT_GT(failures, 2u);
  ASSERT_EQ(order.poset().size(), 5u);
  EXPECT_EQ(order.poset().below(4).size(), 4u);
}

}  // namespace
}  // namespace kalvor
