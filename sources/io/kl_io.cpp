/*
 * Lists the polynomials of a block in four ways: all nonzero ones by pair, those of the primitive
 * rows, the distinct ones of the store, and the mu rows. The pairwise listings walk y upward and
 * share one line printer, which aligns the x column, while counters gathered on the way feed a
 * closing summary. Both summaries depend on the block's Bruhat order: the full listing fills it
 * after its loop, the primitive one before, because there each pair is tested against it.
 */
#include "kl_io.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "blocks.h"
#include "bruhat.h"
#include "ioutils.h"
#include "poset.h"
#include "prettyprint.h"

namespace kalvor {
namespace kl_io {

namespace {

const char* const KLIndeterminate = "q";

// The width of the element columns.
int elementWidth(const kl::KLContext& klc) {
  // The empty block is caught first, since n is unsigned and n - 1 would wrap. A block of 100
  // elements has 99 as its last number and gets width 2.
  const ulong32 n = klc.size();
  return static_cast<int>(ioutils::digits(n == 0 ? 0 : n - 1, 10));
}

// Prints the line "x: P" of the lines of one y, indented unless it is the
// first.
void printLine(std::ostream& strm, blocks::BlockElt x, const kl::KLPol& p,
               int width, bool& first) {
  // The indent equals the length of the "y: " that the caller printed: width characters plus two
  // for the colon and blank. With width 2, " 7: " is matched by four blanks.
  if (!first) strm << std::string(static_cast<std::size_t>(width) + 2, ' ');
  first = false;
  strm << std::setw(width) << x << ": ";
  prettyprint::printPol(strm, p, KLIndeterminate) << "\n";
}

// Zero takes the plural form, like every count other than 1.
const char* plural(unsigned long long n, const char* one, const char* many) {
  return n == 1 ? one : many;
}

}  // namespace

std::ostream& printAllKL(std::ostream& strm, kl::KLContext& klc) {
  const int width = elementWidth(klc);
  unsigned long long nonzero = 0;
  for (blocks::BlockElt y = 0; y < klc.size(); ++y) {
    strm << std::setw(width) << y << ": ";
    bool first = true;
    for (blocks::BlockElt x = 0; x <= y; ++x) {
      const kl::KLPol& p = klc.klPol(x, y);
      if (p.isZero()) continue;
      printLine(strm, x, p, width, first);
      ++nonzero;
    }
    strm << "\n";
  }
  strm << nonzero << " nonzero polynomial" << plural(nonzero, "", "s");
  strm.flush();

  blocks::Block& block = klc.support().block();
  block.fillBruhat();
  const unsigned long long comparable =
      poset::n_comparable_from_Hasse(block.bruhatOrder().hasse());
  // The loop counted x = y as well, so the two totals match only if the comparable pairs include
  // the diagonal. With 10 comparable pairs and 8 nonzero polynomials this gives 2.
  const unsigned long long zero = comparable - nonzero;
  strm << ", and " << zero << " zero polynomial" << plural(zero, "", "s")
       << ",\n at " << comparable << " Bruhat-comparable "
       << plural(comparable, "pair.", "pairs.") << "\n";
  return strm;
}

std::ostream& printPrimitiveKL(std::ostream& strm, kl::KLContext& klc) {
  blocks::Block& block = klc.support().block();
  block.fillBruhat();
  // The relation is built from the Hasse diagram, so fillBruhat must come first; lessThan below
  // reads the result.
  block.bruhatOrder().fillPoset();
  const poset::Poset& order = block.bruhatOrder().poset();

  const int width = elementWidth(klc);
  unsigned long comparable = 0;
  unsigned long null = 0;
  unsigned long incomparable = 0;
  for (blocks::BlockElt y = 0; y < klc.size(); ++y) {
    kl::PrimitiveRow row;
    klc.makePrimitiveRow(row, y);
    strm << std::setw(width) << y << ": ";
    bool first = true;
    for (const blocks::BlockElt x : row) {
      // An x equal to y passes both tests and counts as comparable without a lookup, lessThan
      // being the strict relation.
      if (x > y || (x < y && !order.lessThan(x, y))) {
        ++incomparable;
        continue;
      }
      ++comparable;
      const kl::KLPol& p = klc.klPol(x, y);
      // Null polynomials are counted and still printed, as "0", so they are part of the comparable
      // total.
      if (p.isZero()) ++null;
      printLine(strm, x, p, width, first);
    }
    strm << "\n";
  }
  strm << comparable << " Bruhat-comparable primitive "
       << plural(comparable, "pair", "pairs") << ", of which " << null << " ha"
       << plural(null, "s", "ve") << " null polynomial,\n and " << incomparable
       << " incomparable primitive " << plural(incomparable, "pair", "pairs")
       << "\n";
  return strm;
}

std::ostream& printKLList(std::ostream& strm, const kl::KLContext& klc) {
  const std::vector<kl::KLPol>& store = klc.polStore();
  // Sorting pointers leaves the polynomials in place; they refer into the store, which must not
  // change until the list is printed.
  std::vector<const kl::KLPol*> list;
  list.reserve(store.size());
  for (const kl::KLPol& p : store)
    if (!p.isZero()) list.push_back(&p);
  // The store holds each polynomial once: the order has no ties.
  std::sort(list.begin(), list.end(),
            [](const kl::KLPol* a, const kl::KLPol* b) {
              return polynomials::compare(*a, *b);
            });
  for (const kl::KLPol* p : list)
    prettyprint::printPol(strm, *p, KLIndeterminate) << "\n";
  return strm;
}

std::ostream& printMu(std::ostream& strm, const kl::KLContext& klc) {
  const int width = elementWidth(klc);
  for (blocks::BlockElt y = 0; y < klc.size(); ++y) {
    strm << std::setw(width) << y << ": ";
    const kl::MuRow& mu = klc.muRow(y);
    // The two halves of a mu row are parallel: entry k of the second belongs to element k of the
    // first. An empty row leaves just "y: ".
    for (std::size_t k = 0; k < mu.first.size(); ++k) {
      if (k > 0) strm << ",";
      strm << "(" << mu.first[k] << "," << mu.second[k] << ")";
    }
    strm << "\n";
  }
  return strm;
}

}  // namespace kl_io
}  // namespace kalvor
