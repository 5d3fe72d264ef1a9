// Text pictures of partial orders.
#pragma once

#include <iosfwd>

#include "poset.h"

namespace kalvor {
namespace poset_io {

// The comparability relation as an n x n picture: row i has "*" for each j
// comparable with i and "." otherwise, a blank on the diagonal. Then, on
// std::cerr whatever strm is, the numbers of "*" and "." printed.
std::ostream& printSymmetricPoset(std::ostream& strm,
                                  const poset::SymmetricPoset& p);

// Prints nothing.
std::ostream& printPoset(std::ostream& strm, const poset::Poset& p);

}  // namespace poset_io
}  // namespace kalvor
