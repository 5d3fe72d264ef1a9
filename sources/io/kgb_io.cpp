/*
 * Prints two text listings: a table with one row per element of a KGB set, and a Hasse diagram
 * with its count of comparable pairs. Both write to the caller's stream and return it. The table
 * fixes its column widths first, then fills the rows in element order.
 */
#include "kgb_io.h"

#include <iomanip>
#include <ostream>

#include "ioutils.h"
#include "poset.h"
#include "prettyprint.h"

namespace kalvor {
namespace kgb_io {

namespace {

// x right-aligned in width w, "*" for UndefKGB.
void printEntry(std::ostream& strm, kgb::KGBElt x, unsigned w) {
  if (x == kgb::UndefKGB)
    strm << std::setw(w) << "*";
  else
    strm << std::setw(w) << x;
}

}  // namespace

std::ostream& printKGB(std::ostream& strm, const kgb::KGB& kgb) {
  const ulong32 size = kgb.size();
  if (size == 0) return strm;  // no last element to size the columns from
  const unsigned rank = kgb.rank();
  // Widths come from the last element: size 11 ends at 10, so wE is 2. A longer length or Cartan
  // number earlier on would print in full but shift its row.
  const unsigned wE = ioutils::digits(size - 1, 10);
  const unsigned wL = ioutils::digits(kgb.length(size - 1), 10);
  const unsigned wC = ioutils::digits(kgb.cartan(size - 1), 10);

  for (kgb::KGBElt x = 0; x < size; ++x) {
    strm << std::setw(wE) << x << ":  " << std::setw(wL) << kgb.length(x)
         << "  " << std::setw(wC) << kgb.cartan(x) << "  ";
    prettyprint::printStatus(strm, kgb.status(x), rank) << " ";
    // Two extra columns keep neighbouring entries apart even at full width.
    for (weyl::Generator s = 0; s < rank; ++s)
      printEntry(strm, kgb.cross(s, x), wE + 2);
    strm << "  ";
    for (weyl::Generator s = 0; s < rank; ++s)
      printEntry(strm, kgb.cayley(s, x), wE + 2);
    strm << "  ";
    prettyprint::printWeylElt(strm, kgb.involution(x), kgb.weylGroup());
    strm << std::endl;
  }
  return strm;
}

std::ostream& printBruhatOrder(std::ostream& strm,
                               const bruhat::BruhatOrder& bo) {
  const bruhat::BruhatOrder::Hasse& hasse = bo.hasse();
  // Element 0 gets a bare label; hasse[0] is not read for it.
  strm << "0:" << std::endl;
  for (size_t j = 1; j < hasse.size(); ++j) {
    strm << j << ": ";
    for (size_t i = 0; i < hasse[j].size(); ++i)
      strm << (i ? "," : "") << hasse[j][i];
    strm << std::endl;
  }
  return strm << "Number of comparable pairs = "
              << poset::n_comparable_from_Hasse(hasse) << std::endl;
}

}  // namespace kgb_io
}  // namespace kalvor
