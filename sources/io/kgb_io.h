// Listings of a K\G/B set, one line per element in element order, and of a
// Bruhat order given by its Hasse diagram (for K\G/B sets and blocks).
#pragma once

#include <iosfwd>

#include "bruhat.h"
#include "kgb.h"

namespace kalvor {
namespace kgb_io {

// Per element: its number, length, Cartan class, status, the cross images
// and the Cayley images ("*" where there is none) under every generator,
// and the reduced word of its twisted involution. Element numbers take the
// digits of size - 1; lengths and classes those of the last element's. An
// empty set prints nothing.
std::ostream& printKGB(std::ostream& strm, const kgb::KGB& kgb);

// "0:", then per element j > 0 the line "j: " and the elements j covers
// joined by ","; then "Number of comparable pairs = " and the number of
// pairs x <= y.
std::ostream& printBruhatOrder(std::ostream& strm,
                               const bruhat::BruhatOrder& bo);

}  // namespace kgb_io
}  // namespace kalvor
