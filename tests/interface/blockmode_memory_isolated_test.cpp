// Memory exhaustion in the KL computation of the block mode. The test
// replaces the global allocation functions, so it runs in a binary of its
// own.
#include "blockmode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_budget.h"
#include "commands.h"
#include "error.h"
#include "interface/blockmode_fixtures.h"
#include "kl.h"

namespace kalvor {
namespace {

using testing_support::enter;
using testing_support::enterBlockMode;

// Running out of memory anywhere in the support or the recursion gives
// error::MemoryOverflow; the block stays, and the next request computes
// what an undisturbed computation gives.
TEST(BlockModeMemoryTest, KLContextStaysRefillable) {
  enterBlockMode("B2 sc s", "2", "2");
  blockmode::currentBlock();
  const unsigned long before = allocation_budget::count;
  const std::vector<kl::KLPol> reference = blockmode::currentKL().polStore();
  const unsigned long total = allocation_budget::count - before;
  ASSERT_GT(total, 10u);
  ASSERT_GT(reference.size(), 2u);

  const unsigned long step = total / 30 + 1;
  for (unsigned long n = 0; n < total; n += step) {
    SCOPED_TRACE("allocations allowed " + std::to_string(n));
    commands::exitMode();
    enter(blockmode::blockMode(), "2\n");
    const blocks::Block* block = &blockmode::currentBlock();

    testing::internal::CaptureStderr();
    // The budget stays armed only around the call: reporting a failure
    // allocates.
    enum { None, Overflow, Other } thrown = None;
    allocation_budget::allowed = static_cast<long>(n);
    try {
      blockmode::currentKL();
    } catch (const error::MemoryOverflow&) {
      thrown = Overflow;
    } catch (...) {
      thrown = Other;
    }
    allocation_budget::allowed = -1;
    testing::internal::GetCapturedStderr();
    // The first measure counted some one-time allocations: a budget near
    // the total may suffice.
    EXPECT_NE(thrown, Other);
    if (n + 2 * step < total) {
      EXPECT_EQ(thrown, Overflow);
    }

    EXPECT_EQ(&blockmode::currentBlock(), block);
    const kl::KLContext& klc = blockmode::currentKL();
    ASSERT_TRUE(klc.isFilled());
    EXPECT_EQ(klc.polStore(), reference);
    EXPECT_EQ(blockmode::currentWGraph().size(), block->size());
  }
  commands::exitInteractive();
}

}  // namespace
}  // namespace kalvor
