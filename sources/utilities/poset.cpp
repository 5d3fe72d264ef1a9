#include "poset.h"

#include <algorithm>

namespace kalvor {
namespace poset {

namespace detail {

void badHasseEntry() {
  throw std::out_of_range("poset: a Hasse list refers to an element not below its own");
}

}  // namespace detail

namespace {

// Whether the sets a and b have no common member; a's capacity must not
// exceed b's.
bool disjoint(const bitmap::BitMap& a, const bitmap::BitMap& b) {
  for (ulong32 first = 0; first < a.capacity(); first += constants::longBits)
    if (a.range(first, constants::longBits) & b.range(first, constants::longBits)) return false;
  return true;
}

void checkCapacity(const bitmap::BitMap& b, ulong32 n) {
  if (b.capacity() > n) throw std::out_of_range("poset: set over more than the elements");
}

}  // namespace

Poset::Poset(ulong32 n) {
  d_below.reserve(n);
  for (ulong32 x = 0; x < n; ++x) d_below.emplace_back(x);
}

Poset::Poset(ulong32 n, const std::vector<Link>& links) : Poset(n) { extend(links); }

void Poset::extend(const std::vector<Link>& links) {
  for (const Link& l : links)
    if (l.first >= l.second || l.second >= size())
      throw std::out_of_range("poset: a link does not go up to an element");
  for (const Link& l : links) {
    bitmap::BitMap& b = d_below[l.second];
    b |= d_below[l.first];
    b.insert(l.first);
  }
}

void Poset::resize(ulong32 n) {
  if (n <= size()) {
    d_below.resize(n);
    return;
  }
  d_below.reserve(n);
  for (ulong32 x = size(); x < n; ++x) d_below.emplace_back(x);
}

unsigned long long Poset::n_comparable() const {
  unsigned long long count = size();
  for (const bitmap::BitMap& b : d_below) count += b.size();
  return count;
}

std::vector<ulong32> Poset::minima(const bitmap::BitMap& b) const {
  checkCapacity(b, size());
  std::vector<ulong32> result;
  for (bitmap::BitMap::iterator it = b.begin(); it != b.end(); ++it)
    if (disjoint(d_below[*it], b)) result.push_back(*it);
  return result;
}

void Poset::findMaximals(std::vector<ulong32>& out, const bitmap::BitMap& b) const {
  checkCapacity(b, size());
  out.clear();
  // Every member above the position was taken or lies below a taken one.
  bitmap::BitMap rest(b);
  ulong32 position = rest.capacity();
  while (rest.back_up(position)) {
    out.push_back(position);
    rest.andnot(d_below[position]);
  }
}

void Poset::coverList(graph::EdgeList& out, ulong32 d) const {
  findMaximals(out, d_below[d]);
}

void Poset::hasseDiagram(graph::OrientedGraph& G, ulong32 max) const {
  if (max >= size()) throw std::out_of_range("poset: no such element");
  G.resize(size());
  const bitmap::BitMap& b = d_below[max];
  for (bitmap::BitMap::iterator it = b.begin(); it != b.end(); ++it) coverList(G.edgeList(*it), *it);
  coverList(G.edgeList(max), max);
}

void Poset::hasseDiagram(graph::OrientedGraph& G) const {
  G.resize(size());
  for (ulong32 x = 0; x < size(); ++x) coverList(G.edgeList(x), x);
}

SymmetricPoset::SymmetricPoset(ulong32 n) {
  d_row.reserve(n);
  for (ulong32 x = 0; x < n; ++x) {
    d_row.emplace_back(n);
    d_row.back().insert(x);
  }
}

unsigned long long n_comparable_from_Hasse(
    const std::vector<std::vector<ulong32>>& hasse) {
  const ulong32 n = static_cast<ulong32>(hasse.size());
  // first[k]: the smallest element that a list numbered k or later refers
  // to (n if none); no list from k on needs a closure below first[k].
  std::vector<ulong32> first(std::size_t(n) + 1);
  first[n] = n;
  for (ulong32 k = n; k-- > 0;) {
    first[k] = first[k + 1];
    for (const ulong32 y : hasse[k]) {
      if (y >= k) detail::badHasseEntry();
      first[k] = std::min(first[k], y);
    }
  }

  std::vector<bitmap::BitMap> closure(n);
  ulong32 released = 0;  // the closures below this one are freed
  unsigned long long count = 0;
  for (ulong32 j = 0; j < n; ++j) {
    bitmap::BitMap& c = closure[j];
    c.set_capacity(j + 1);
    c.insert(j);
    for (const ulong32 y : hasse[j]) c |= closure[y];
    count += c.size();
    // Later lists refer to nothing below first[j+1].
    const ulong32 stop = std::min(j + 1, first[j + 1]);
    for (; released < stop; ++released) bitmap::BitMap().swap(closure[released]);
  }
  return count;
}

}  // namespace poset
}  // namespace kalvor
