// Memory exhaustion in the KL computation of the block mode. The test
// replaces the global allocation functions, so it runs in a binary of its
// own.
#include "blockmode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "error.h"
#include "interface/blockmode_fixtures.h"
#include "kl.h"

// While g_allocationsLeft is not negative every allocation uses up one, and
// an allocation with none left throws std::bad_alloc.
namespace {
long g_allocationsLeft = -1;
unsigned long g_allocationCount = 0;
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t n) {
  if (g_allocationsLeft == 0) throw std::bad_alloc();
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  ++g_allocationCount;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n) {
  return operator new(n);
}
// The nothrow forms (std::stable_sort's buffer) come from the same place,
// so that every block is freed by the allocator that made it.
__attribute__((noinline)) void* operator new(std::size_t n,
                                             const std::nothrow_t&) noexcept {
  try {
    return operator new(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
__attribute__((noinline)) void* operator new[](std::size_t n,
                                               const std::nothrow_t&) noexcept {
  return operator new(n, std::nothrow);
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete[](void* p,
                                                 std::size_t) noexcept {
  std::free(p);
}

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
  const unsigned long before = g_allocationCount;
  const std::vector<kl::KLPol> reference = blockmode::currentKL().polStore();
  const unsigned long total = g_allocationCount - before;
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
    g_allocationsLeft = static_cast<long>(n);
    try {
      blockmode::currentKL();
    } catch (const error::MemoryOverflow&) {
      thrown = Overflow;
    } catch (...) {
      thrown = Other;
    }
    g_allocationsLeft = -1;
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
