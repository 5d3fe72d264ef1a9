/*
 * Tabulates, for a block, how many elements lie below each length and whether each generator is a
 * descent or an ascent of each element. fill runs both steps, and the state bits record which are
 * done. The bitmap forms of primitivize and extremalize read the resulting sets, so fillDownsets
 * must have run first.
 */
#include "klsupport.h"

#include <utility>

namespace kalvor {
namespace klsupport {

namespace {

// v[l] := the number of elements of b of length < l, for l = 0 to the
// largest length + 1. A block without elements gives {0, 0}.
void fillLengthLess(std::vector<blocks::BlockElt>& v, const blocks::Block& b) {
  const blocks::BlockElt n = b.size();
  const std::size_t maxLength = n == 0 ? 0 : b.length(n - 1);
  std::vector<blocks::BlockElt> t(maxLength + 2, 0);
  std::size_t i = 0;
  // Relies on elements being numbered by nondecreasing length. Lengths 0, 0, 1, 3 give {0, 2, 3,
  // 3, 4}: no element has length 2, so the count 3 appears twice.
  for (blocks::BlockElt j = 0; j < n; ++j)
    while (i < b.length(j)) t[++i] = j;
  t[i + 1] = n;
  v.swap(t);
}

}  // namespace

KLSupport::KLSupport(blocks::Block& b)
    : d_state(0),
      d_block(&b),
      d_rank(static_cast<ulong32>(b.rank())),
      d_size(b.size()) {}

void KLSupport::swap(KLSupport& other) noexcept {
  std::swap(d_state, other.d_state);
  std::swap(d_block, other.d_block);
  std::swap(d_rank, other.d_rank);
  std::swap(d_size, other.d_size);
  d_descent.swap(other.d_descent);
  d_goodAscent.swap(other.d_goodAscent);
  d_downset.swap(other.d_downset);
  d_primset.swap(other.d_primset);
  d_lengthLess.swap(other.d_lengthLess);
}

void KLSupport::fill() {
  if (d_state & FilledBit) return;
  if (!(d_state & LengthLessBit)) {
    fillLengthLess(d_lengthLess, *d_block);
    // Set before the next step, so a retry after a failure in fillDownsets does not count the
    // lengths again.
    d_state |= LengthLessBit;
  }
  fillDownsets();
  d_state |= FilledBit;
}

void KLSupport::fillDownsets() {
  if (d_state & DownsetsBit) return;
  const blocks::Block& b = *d_block;

  std::vector<bitmap::BitMap> downset(d_rank, bitmap::BitMap(d_size));
  std::vector<bitmap::BitMap> primset(d_rank, bitmap::BitMap(d_size));
  std::vector<RankFlags> descent(d_size);
  std::vector<RankFlags> goodAscent(d_size);

  for (ulong32 s = 0; s < d_rank; ++s)
    for (blocks::BlockElt z = 0; z < d_size; ++z) {
      const descents::DescentStatus::Value v =
          b.descentValue(static_cast<weyl::Generator>(s), z);
      if (descents::DescentStatus::isDescent(v)) {
        downset[s].insert(z);
        primset[s].insert(z);
        descent[z].set(s);
      } else if (v == descents::DescentStatus::ImaginaryTypeII) {
        // An i2 ascent counts as primitive without being a descent, so z enters neither downset
        // nor goodAscent for s.
        primset[s].insert(z);
      } else {
        goodAscent[z].set(s);
      }
    }

  d_downset.swap(downset);
  d_primset.swap(primset);
  d_descent.swap(descent);
  d_goodAscent.swap(goodAscent);
  d_state |= DownsetsBit;
}

void KLSupport::primitivize(bitmap::BitMap& m, const RankFlags& A) const {
  // Each generator can only remove members; an empty A leaves m unchanged.
  for (const unsigned s : A) m &= d_primset[s];
}

void KLSupport::extremalize(bitmap::BitMap& m, const RankFlags& A) const {
  for (const unsigned s : A) m &= d_downset[s];
}

}  // namespace klsupport
}  // namespace kalvor
