/*
 * Builds the poset from the Hasse diagram on request, leaving the order unchanged if memory runs
 * out.
 */
#include "bruhat.h"

#include <new>

#include "error.h"

namespace kalvor {
namespace bruhat {

void BruhatOrder::fillPoset() {
  if (d_poset.size() != 0 || d_hasse.empty()) return;
  try {
    poset::Poset p(d_hasse);
    d_poset.swap(p);
  } catch (const std::bad_alloc&) {
    throw error::MemoryOverflow();
  }
}

}  // namespace bruhat
}  // namespace kalvor
