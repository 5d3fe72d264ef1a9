// Allocation failures on demand, for the tests that check what happens when
// memory runs out. This header replaces the global allocation functions: it
// is included by exactly one file of a test binary (an *_isolated_test.cpp,
// which gets a binary of its own).
//
// While allocation_budget::allowed is not negative every allocation uses up
// one, and an allocation with none left throws std::bad_alloc (the nothrow
// forms return null). allocation_budget::count counts all allocations.
#pragma once

#include <cstdlib>
#include <new>

namespace allocation_budget {
inline long allowed = -1;
inline unsigned long count = 0;
}  // namespace allocation_budget

// Out of line, so that the compiler does not pair the standard operator new
// with free.
__attribute__((noinline)) void* operator new(std::size_t n) {
  if (allocation_budget::allowed == 0) throw std::bad_alloc();
  if (allocation_budget::allowed > 0) --allocation_budget::allowed;
  ++allocation_budget::count;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n) {
  return operator new(n);
}
// The nothrow forms (std::stable_sort's buffer) come from the same place, so
// that every block is freed by the allocator that made it.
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
