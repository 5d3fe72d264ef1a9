/*
 * Draws a comparability relation as a square of characters on the given stream and sends the tally
 * to the error stream, so that redirecting the picture leaves the counts out.
 */
#include "poset_io.h"

#include <cstdint>
#include <iostream>

namespace kalvor {
namespace poset_io {

std::ostream& printSymmetricPoset(std::ostream& strm,
                                  const poset::SymmetricPoset& p) {
  std::uint64_t comparable = 0;
  std::uint64_t uncomparable = 0;
  const ulong32 n = p.size();
  for (ulong32 i = 0; i < n; ++i) {
    for (ulong32 j = 0; j < n; ++j) {
      if (j == i) {
        strm << " ";
      } else if (p.comparable(i, j)) {
        strm << "*";
        // Ordered pairs are counted, so i,j and j,i both add one; for n = 3 the two counters sum
        // to 6.
        ++comparable;
      } else {
        strm << ".";
        ++uncomparable;
      }
    }
    strm << "\n";
  }
  std::cerr << "there were " << comparable << " comparable pairs, and "
            << uncomparable << " uncomparable pairs" << std::endl;
  return strm;
}

std::ostream& printPoset(std::ostream& strm, const poset::Poset&) {
  return strm;
}

}  // namespace poset_io
}  // namespace kalvor
