// Memory exhaustion in the KL computation. The test replaces the global
// allocation functions, so it runs in a binary of its own.
#include "kl.h"

#include <gtest/gtest.h>

#include <string>

#include "allocation_budget.h"
#include "error.h"
#include "gkmod/kl_fixtures.h"

namespace kalvor {
namespace {

// For allocation failures spread over a whole computation (support already
// filled): fill throws error::MemoryOverflow after its message, the context
// keeps its empty rows and its store of two polynomials, and the next fill
// computes what an undisturbed computation gives.
TEST(KLMemoryTest, ExhaustionLeavesTheContextRefillable) {
  // Adjoint B2 split: thickets and direct recursions both occur.
  fixtures::KLCase reference =
      fixtures::klCase({{'B', 2}}, "s", fixtures::AD, 0, 0, false);
  reference.support->fill();
  const unsigned long before = allocation_budget::count;
  reference.context->fill();
  const unsigned long total = allocation_budget::count - before;
  ASSERT_GT(total, 10u);

  const unsigned long step = total / 40 + 1;
  for (unsigned long n = 0; n < total; n += step) {
    SCOPED_TRACE("allocations allowed " + std::to_string(n));
    fixtures::KLCase c =
        fixtures::klCase({{'B', 2}}, "s", fixtures::AD, 0, 0, false);
    c.support->fill();
    testing::internal::CaptureStderr();
    allocation_budget::allowed = static_cast<long>(n);
    EXPECT_THROW(c.context->fill(), error::MemoryOverflow);
    allocation_budget::allowed = -1;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n memory full, KL computation abondoned.\n");
    EXPECT_FALSE(c.context->isFilled());
    EXPECT_EQ(c.context->size(), 0u);
    EXPECT_EQ(c.context->polStore().size(), 2u);

    c.context->fill();
    ASSERT_TRUE(c.context->isFilled());
    EXPECT_EQ(c.context->polStore(), reference.context->polStore());
    for (blocks::BlockElt y = 0; y < c.block->size(); ++y) {
      EXPECT_EQ(c.context->primitiveRow(y), reference.context->primitiveRow(y));
      EXPECT_EQ(c.context->klRow(y), reference.context->klRow(y));
      EXPECT_EQ(c.context->muRow(y), reference.context->muRow(y));
    }
  }
}

}  // namespace
}  // namespace kalvor
