#include "bitset.h"

namespace kalvor {
namespace bitset {

BitSetBase<1>& BitSetBase<1>::slice(const BitSetBase& c) {
  d_bits &= c.d_bits;
  unsigned j = 0;
  // Writing bit j never disturbs a bit still to be read, since j <= b.
  for (iterator it = c.begin(); it != c.end(); ++it, ++j) {
    const unsigned b = *it;
    if (d_bits & constants::bitMask[b])
      d_bits |= constants::bitMask[j];
    else
      d_bits &= ~constants::bitMask[j];
  }
  if (j < constants::longBits) d_bits &= constants::lMask[j];
  return *this;
}

}  // namespace bitset
}  // namespace kalvor
