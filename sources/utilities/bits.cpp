/*
 * Renumbers the bits of a word by testing each source bit through the mask table.
 */
#include "bits.h"

#include <algorithm>

namespace kalvor {
namespace bits {

void permute(ulong32& a, const setutils::Permutation& pi) {
  // The result is built apart because a is read until the loop ends; pi = [2, 0, 1] turns binary
  // 100 into 001.
  ulong32 r = 0;
  const std::size_t n = std::min<std::size_t>(pi.size(), constants::longBits);
  for (std::size_t i = 0; i < n; ++i)
    if (pi[i] < constants::longBits && (a & constants::bitMask[pi[i]]))
      r |= constants::bitMask[i];
  a = r;
}

}  // namespace bits
}  // namespace kalvor
