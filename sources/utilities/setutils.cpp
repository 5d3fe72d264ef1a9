/*
 * Builds identity and inverse permutations and composes a block of one in place.
 */
#include "setutils.h"

namespace kalvor {
namespace setutils {

Permutation::Permutation(ulong32 n, int) : Base(n) {
  for (ulong32 i = 0; i < n; ++i) (*this)[i] = i;
}

Permutation::Permutation(const Permutation& pi, int) : Base(pi.size()) {
  for (ulong32 i = 0; i < pi.size(); ++i) {
    assert(pi[i] < pi.size());
    (*this)[pi[i]] = i;
  }
}

void compose(Permutation& a, const Permutation& b, ulong32 n) {
  assert(a.size() >= n + b.size());
  // The old block is copied first because b may refer to a position that the loop has already
  // overwritten.
  const std::vector<ulong32> block(a.begin() + n, a.begin() + n + b.size());
  for (ulong32 i = 0; i < b.size(); ++i) {
    assert(b[i] < b.size());
    a[n + i] = block[b[i]];
  }
}

}  // namespace setutils
}  // namespace kalvor
