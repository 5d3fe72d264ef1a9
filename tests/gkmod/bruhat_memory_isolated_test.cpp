// Memory exhaustion in the Bruhat orders of K\G/B sets and blocks. The
// tests replace the global allocation functions, so they run in a binary
// of their own.
#include "bruhat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "blocks.h"
#include "error.h"
#include "gkmod_fixtures.h"
#include "kgb.h"
#include "realredgp.h"

// Allocation failures on demand: while g_allocationsLeft is not negative
// every allocation uses up one, and an allocation with none left throws
// std::bad_alloc.
namespace {
long g_allocationsLeft = -1;
}  // namespace

// Out of line, so that the compiler does not pair the standard operator new
// with free.
__attribute__((noinline)) void* operator new(std::size_t n) {
  if (g_allocationsLeft == 0) throw std::bad_alloc();
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n) {
  return operator new(n);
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

// Runs f with 0, 1, 2, ... allocations allowed until it succeeds; every
// failure must be error::MemoryOverflow and leave ok() true. Returns the
// number of failed runs.
template <typename F, typename Check>
unsigned failUntilDone(F f, Check ok) {
  for (long allowed = 0;; ++allowed) {
    g_allocationsLeft = allowed;
    try {
      f();
      g_allocationsLeft = -1;
      return static_cast<unsigned>(allowed);
    } catch (const error::MemoryOverflow&) {
      g_allocationsLeft = -1;
      EXPECT_TRUE(ok()) << "after " << allowed << " allocations";
    } catch (...) {
      g_allocationsLeft = -1;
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
