#include "kl.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <new>

#include "bits.h"
#include "error.h"
#include "hashtable.h"
#include "kl_error.h"

namespace kalvor {
namespace kl {

const KLPol Zero;
const KLPol One(0);

namespace helper {

using blocks::BlockElt;
using blocks::BlockEltPair;
using blocks::UndefBlock;
typedef descents::DescentStatus DS;

// The smallest generator below r that is a descent for d2 and not for d1;
// r when there is none.
unsigned firstAscent(const DS& d1, const DS& d2, unsigned r) {
  for (unsigned s = 0; s < r; ++s)
    if (DS::isDescent(d2[s]) && !DS::isDescent(d1[s])) return s;
  return r;
}

// The smallest generator below r that is a descent for d2 and a good ascent
// for d1; r when there is none.
unsigned goodAscent(const DS& d1, const DS& d2, unsigned r) {
  for (unsigned s = 0; s < r; ++s)
    if (DS::isDescent(d2[s]) && DS::isGoodAscent(d1[s])) return s;
  return r;
}

// Asks for the cache line at p ahead of its use (a hint, no effect on
// results).
inline void prefetch(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

// The position of the lowest set bit of a nonzero word.
inline unsigned lowestBit(ulong32 a) {
  assert(a != 0);
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctz(a));
#else
  return bits::firstBit(a);
#endif
}

// How many terms ahead the mu correction fetches polynomials.
constexpr std::size_t prefetchDistance = 8;

// The coefficient of degree 0; 0 for the zero polynomial.
inline KLCoeff constantTerm(const KLPol& p) { return p.isZero() ? 0 : p[0]; }

// The smallest member of a non-empty set of generators.
inline weyl::Generator firstOf(const RankFlags& a) {
  return static_cast<weyl::Generator>(bits::firstBit(a.to_ulong()));
}

// The members of a not in b.
inline RankFlags minus(const RankFlags& a, const RankFlags& b) {
  return a & ~b;
}

// The working object of one computation: the context being filled and the
// hash table interning its store.
class Helper : public KLContext {
 public:
  explicit Helper(const KLContext& kl);

  void fill();

  void fillKLRow(BlockElt y);
  void directRecursion(BlockElt y, weyl::Generator s);
  // klv := one polynomial per entry of er from the recursion along the
  // descent s of y, mu correction included; the last entry (y) is 1.
  void recursionRow(std::vector<KLPol>& klv, const PrimitiveRow& er,
                    BlockElt y, weyl::Generator s);
  void muCorrection(std::vector<KLPol>& klv, const PrimitiveRow& er,
                    BlockElt y, weyl::Generator s);
  // klv := n polynomials of unspecified values; the polynomials it drops
  // or gains trade their coefficient buffers with d_spareBuffers, so that
  // rows of varying length reuse them instead of freeing and allocating.
  void resizeKeepingBuffers(std::vector<KLPol>& klv, std::size_t n);
  // Frees the polynomials of the work rows of directRecursion.
  void releaseWorkRows() {
    std::vector<KLPol>().swap(d_klv);
    std::vector<KLPol>().swap(d_spareBuffers);
    std::vector<Primitivized>().swap(d_seen);
  }
  // Turns the polynomials of the extremal elements er of y into y's rows,
  // extending them to the primitive non-extremal elements. klv keeps its
  // values (interning hands the buffers back).
  void writeRow(std::vector<KLPol>& klv, const PrimitiveRow& er, BlockElt y);

  // P(x, y) looked up in the written part [first, last) of a row under
  // construction, k the KL numbers parallel to first.
  const KLPol& klPol(BlockElt x, BlockElt y, const KLIndex* k,
                     const BlockElt* first, const BlockElt* last) const {
    const klsupport::KLSupport& s = *d_support;
    x = s.primitivize(x, s.descentSet(y), y);
    if (x > y) return Zero;
    const std::size_t i = findIn(first, last, x);
    return i == std::size_t(last - first) ? Zero : d_store[k[i]];
  }
  using KLContext::klPol;

  // P(x, y) from the row of y spread out in d_spread (its part written so
  // far, for a row under construction).
  const KLPol& spreadPol(BlockElt x, BlockElt y) const {
    return d_store[spreadIndex(x, y)];
  }
  // The number of that polynomial, the zero index for the zero polynomial.
  KLIndex spreadIndex(BlockElt x, BlockElt y) const {
    x = primitivize(x, d_support->descentSet(y), y);
    return x > y ? d_zero : d_spread[x];
  }

  // The support's primitivize (x, A, bound) for a bound inside the block,
  // walked through d_climb.
  BlockElt primitivize(BlockElt x, const RankFlags& A, BlockElt bound) const {
    assert(bound < size());
    const ulong32 mask = A.to_ulong();
    while (x <= bound) {
      const ulong32* const r = d_climb.data() + std::size_t(x) * d_climbStride;
      const ulong32 a = r[0] & mask;
      if (a == 0) break;
      x = r[1 + lowestBit(a)];  // UndefBlock ends the walk
    }
    return x;
  }

  weyl::Generator firstDirectRecursion(BlockElt y) const {
    return block().firstStrictGoodDescent(y);
  }

  void fillMuRow(BlockElt y);
  MuCoeff lengthOneMu(BlockElt x, BlockElt y) const;
  // mu(x, y) for length(x) = length(y) - 1 and s the smallest descent of y
  // that is not a descent of x: 1 when y is the image of x along s (the
  // cross action for C+, a Cayley transform for i1 and i2), else 0.
  MuCoeff ascentMu(BlockElt x, BlockElt y, weyl::Generator s) const;
  MuCoeff goodDescentMu(BlockElt x, BlockElt y, weyl::Generator s) const;
  MuCoeff type2Mu(BlockElt x, BlockElt y) const;

  void fillClimb();

  void completePacket(BlockElt y);
  void fillThickets(BlockElt y);

  // The number of p in the store, appending a copy when new. p is left as
  // it was, its coefficient buffer kept for reuse.
  KLIndex intern(KLPol& p) {
    KLPolEntry e(std::move(p));
    const KLIndex k = d_hashtable.match(e);
    p = std::move(e);
    return k;
  }

  // The x-packet of y: the elements with the K\G/B element of y.
  std::pair<BlockElt, BlockElt> packet(BlockElt y) const {
    const blocks::Block& b = block();
    const kgb::KGBElt x = b.x(y);
    return std::make_pair(b.firstElement(x), b.firstElement(x + 1));
  }

  // sy for a descent s of y: the cross image for C-, else the first inverse
  // Cayley transform.
  BlockElt descentImage(BlockElt y, weyl::Generator s) const {
    const blocks::Block& b = block();
    return b.descentValue(s, y) == DS::ComplexDescent ? b.cross(s, y)
                                                      : b.cayley(s, y).first;
  }

  bool rowDone(BlockElt y) const { return !d_kl[y].empty(); }

  // Installs the rows of y: the elements [first, last) with the numbers
  // from k on.
  void installRow(BlockElt y, const BlockElt* first, const BlockElt* last,
                  const KLIndex* k) {
    d_prim[y].assign(first, last);
    d_kl[y].assign(k, k + (last - first));
  }

 private:
  // Spreads the elements [first, last) of a row, with the numbers from k
  // on, into d_spread; unspread undoes it.
  void spread(const BlockElt* first, const BlockElt* last, const KLIndex* k) {
    for (; first != last; ++first, ++k) d_spread[*first] = *k;
  }
  void unspread(const BlockElt* first, const BlockElt* last) {
    for (; first != last; ++first) d_spread[*first] = d_zero;
  }

  hashtable::HashTable<KLPolEntry, KLIndex> d_hashtable;
  // Per block element the KL number of the row spread out at the moment,
  // the zero index elsewhere (rows hold no zero polynomials): a lookup in
  // constant time instead of a binary search. All zero between uses.
  std::vector<KLIndex> d_spread;
  // The steps of primitivization in one record per element, so that a step
  // reads one place: the good ascents of x (as a word), then for each
  // generator s the element one step up along s (UndefBlock for rn and
  // where s is no good ascent).
  std::vector<ulong32> d_climb;
  std::size_t d_climbStride;
  // The work rows of directRecursion, kept so that their polynomials keep
  // their coefficient buffers from row to row.
  PrimitiveRow d_er;
  std::vector<KLPol> d_klv;
  // The terms of one mu correction step: an entry of the extremal row and
  // the number of the polynomial subtracted from it.
  struct Term {
    ulong32 entry;
    KLIndex pol;
  };
  std::vector<Term> d_terms;
  // The extremal entries of a row primitivized for a descent set, for the
  // first entries of the row: x[j] is primitivize (er[j], descents,
  // bound), an element above bound standing for any result above it.
  struct Primitivized {
    RankFlags descents;
    BlockElt bound;
    std::vector<BlockElt> x;
  };
  // Continues the walks of p that stopped above its bound up to bound.
  void raiseBound(Primitivized& p, BlockElt bound) const {
    for (BlockElt& x : p.x)
      if (x > p.bound && x != UndefBlock)
        x = primitivize(x, p.descents, bound);
    p.bound = bound;
  }
  // The walks of muCorrection for the rows of length d_seenLength and
  // descent set d_seenDescents.
  std::vector<Primitivized> d_seen;
  std::size_t d_seenLength;
  RankFlags d_seenDescents;
  // Polynomials given back by work rows that got shorter (their values are
  // of no use, their coefficient buffers are).
  std::vector<KLPol> d_spareBuffers;
  // The work vectors of writeRow: y's full primitive list, the positions of
  // the extremal entries in it, and the row as it is written from the back.
  PrimitiveRow d_pr;
  std::vector<std::size_t> d_pos;
  PrimitiveRow d_rowElts;
  KLRow d_rowPols;
};

// A set of elements of one packet joined by r2 cross actions, none of which
// has a row yet; its rows are computed column by column.
class Thicket {
 public:
  struct Edge {
    ulong32 source;  // vertex indices
    ulong32 target;
    weyl::Generator s;
    std::vector<KLPol> R;  // the recursion row of the target along s
    Edge(ulong32 u, ulong32 v, weyl::Generator t)
        : source(u), target(v), s(t) {}
  };
  typedef std::vector<Edge> EdgeList;

  Thicket(Helper& h, BlockElt y);

  void fill();

  ulong32 size() const { return static_cast<ulong32>(d_vertices.size()); }
  const EdgeList& edgeList(ulong32 v) const { return d_edges[v]; }

 private:
  void fillXList();
  ulong32 nonExtremal(BlockElt x) const;
  bool ascentCompute(BlockElt x, ulong32 v);
  void edgeCompute(BlockElt x, ulong32 v, const Edge& e);
  // Writes x with the number of p just before the written part of v.
  void write(ulong32 v, BlockElt x, KLPol& p);
  // P(x, element of v) from the written part of v's row.
  const KLPol& writtenPol(BlockElt x, ulong32 v) const {
    const std::size_t f = d_firstWritten[v];
    const PrimitiveRow& pr = d_prim[v];
    return d_helper->klPol(x, d_vertices[v], d_klr[v].data() + f,
                           pr.data() + f, pr.data() + pr.size());
  }

  std::vector<BlockElt> d_vertices;
  std::vector<EdgeList> d_edges;
  std::vector<BlockElt> d_xlist;
  std::vector<PrimitiveRow> d_extr;
  std::vector<PrimitiveRow> d_prim;
  std::vector<KLRow> d_klr;
  std::vector<std::size_t> d_firstWritten;  // in d_prim[v] and d_klr[v] alike
  Helper* d_helper;  // not owned: the computation that owns the thicket
};

// Depth-first walk of a thicket from a start vertex; each vertex after the
// start is reached through an edge from a vertex visited before.
class ThicketIterator {
 public:
  ThicketIterator(const Thicket& t, ulong32 start);
  ThicketIterator& operator++();
  bool atEnd() const { return d_current == d_thicket->size(); }
  ulong32 current() const { return d_current; }
  // The edge by which the current vertex was reached (not for the start).
  const Thicket::Edge& edge() const { return *d_edge; }

 private:
  // Moves along the rest of the list being scanned to an unvisited target.
  bool advance();

  std::vector<ulong32> d_stack;
  bitmap::BitMap d_done;
  const Thicket::Edge* d_edge;
  const Thicket::Edge* d_end;
  ulong32 d_current;
  const Thicket* d_thicket;  // not owned
};

Helper::Helper(const KLContext& kl)
    : KLContext(kl),
      d_hashtable(d_store),
      d_climbStride(0),
      d_seenLength(0) {}

void Helper::fill() {
  klsupport::KLSupport& s = *d_support;
  s.fill();
  const ulong32 n = s.size();
  d_prim.assign(n, PrimitiveRow());
  d_kl.assign(n, KLRow());
  d_mu.assign(n, MuRow());
  if (n == 0) return;  // nothing to compute for an empty block
  d_spread.assign(n, d_zero);
  fillClimb();

  const blocks::Block& b = block();
  const std::size_t l0 = b.length(0);
  const std::size_t lmax = b.length(n - 1);
  for (BlockElt y = 0; y < s.lengthLess(l0 + 1); ++y) {
    d_prim[y].assign(1, y);
    d_kl[y].assign(1, d_one);
  }

  try {
    for (std::size_t l = l0 + 1; l <= lmax; ++l)
      for (BlockElt y = s.lengthLess(l); y < s.lengthLess(l + 1); ++y) {
        fillKLRow(y);
        fillMuRow(y);
      }
  } catch (const kl_error::KLError& e) {
    e("error: negative coefficient in k-l construction");
  }
}

void Helper::fillClimb() {
  const blocks::Block& b = block();
  const klsupport::KLSupport& sup = *d_support;
  const ulong32 n = sup.size();
  d_climbStride = sup.rank() + 1;
  d_climb.assign(n * d_climbStride, UndefBlock);
  for (BlockElt x = 0; x < n; ++x) {
    ulong32* const r = d_climb.data() + std::size_t(x) * d_climbStride;
    r[0] = sup.goodAscentSet(x).to_ulong();
    for (weyl::Generator s = 0; s < sup.rank(); ++s)
      switch (b.descentValue(s, x)) {
        case DS::ComplexAscent:
          r[1 + s] = b.cross(s, x);
          break;
        case DS::ImaginaryTypeI:
          r[1 + s] = b.cayley(s, x).first;
          break;
        default:
          break;
      }
  }
}

void Helper::fillKLRow(BlockElt y) {
  if (rowDone(y)) return;
  const blocks::Block& b = block();
  const std::pair<BlockElt, BlockElt> p = packet(y);
  bool incomplete = false;
  for (BlockElt z = p.first; z < p.second; ++z) {
    const weyl::Generator s = b.firstStrictGoodDescent(z);
    if (s < b.rank())
      directRecursion(z, s);
    else
      incomplete = true;
  }
  if (incomplete) completePacket(y);
}

void Helper::directRecursion(BlockElt y, weyl::Generator s) {
  d_er.clear();
  makeExtremalRow(d_er, y);
  recursionRow(d_klv, d_er, y, s);
  writeRow(d_klv, d_er, y);
}

void Helper::recursionRow(std::vector<KLPol>& klv, const PrimitiveRow& er,
                          BlockElt y, weyl::Generator s) {
  const blocks::Block& b = block();
  const BlockElt sy = descentImage(y, s);
  resizeKeepingBuffers(klv, er.size());
  const PrimitiveRow& syRow = d_prim[sy];
  spread(syRow.data(), syRow.data() + syRow.size(), d_kl[sy].data());

  for (std::size_t i = 0; i + 1 < er.size(); ++i) {
    const BlockElt x = er[i];
    KLPol& p = klv[i];
    switch (b.descentValue(s, x)) {
      case DS::ImaginaryCompact:  // (1 + q) P(x, sy), in place
        p = spreadPol(x, sy);
        p.safeAdd(p, 1);
        break;
      case DS::ComplexDescent:
        p = spreadPol(b.cross(s, x), sy);
        p.safeAdd(spreadPol(x, sy), 1);
        break;
      case DS::RealTypeII: {
        p = spreadPol(b.cayley(s, x).first, sy);
        p.safeAdd(spreadPol(x, sy), 1);
        checkedSubtract(p, spreadPol(b.cross(s, x), sy), 0, 1, x, y,
                        __LINE__, this);
        break;
      }
      case DS::RealTypeI: {
        const BlockEltPair& c = b.cayley(s, x);
        const KLPol& pxsy = spreadPol(x, sy);
        p = spreadPol(c.first, sy);
        p.safeAdd(spreadPol(c.second, sy), 0);
        p.safeAdd(pxsy, 1);
        checkedSubtract(p, pxsy, 0, 1, x, y, __LINE__, this);
        break;
      }
      default:  // an extremal x has s as a descent
        p = Zero;
        break;
    }
  }
  unspread(syRow.data(), syRow.data() + syRow.size());
  klv.back() = One;
  muCorrection(klv, er, y, s);
}

void Helper::resizeKeepingBuffers(std::vector<KLPol>& klv, std::size_t n) {
  for (; klv.size() > n; klv.pop_back())
    d_spareBuffers.push_back(std::move(klv.back()));
  for (; klv.size() < n && !d_spareBuffers.empty(); d_spareBuffers.pop_back())
    klv.push_back(std::move(d_spareBuffers.back()));
  klv.resize(n);
}

void Helper::muCorrection(std::vector<KLPol>& klv, const PrimitiveRow& er,
                          BlockElt y, weyl::Generator s) {
  const blocks::Block& b = block();
  const klsupport::KLSupport& sup = *d_support;
  const BlockElt sy = descentImage(y, s);
  const std::size_t ly = b.length(y);
  const MuRow& mr = d_mu[sy];

  // The entries primitivized for the descent sets of the z to come: many z
  // share their descent set, and each z reads a leading part of er. A walk
  // stops above the largest z of its descent set (bound): no z looks up a
  // larger element. Rows of one length and descent set have the same er
  // but for their last entry, which no z reaches, so the walks are kept
  // from such a row to the next.
  const RankFlags& dy = sup.descentSet(y);
  if (d_seen.empty() || d_seenLength != ly || d_seenDescents != dy) {
    d_seen.clear();
    d_seenLength = ly;
    d_seenDescents = dy;
  }
  std::vector<Primitivized>& seen = d_seen;
  auto find = [&seen](const RankFlags& dz) {
    std::size_t c = 0;
    while (c < seen.size() && seen[c].descents != dz) ++c;
    return c;
  };
  for (const BlockElt z : mr.first) {  // ascending
    const RankFlags& dz = sup.descentSet(z);
    if (!dz.test(s)) continue;
    const std::size_t c = find(dz);
    if (c == seen.size())
      seen.push_back(Primitivized{dz, z, {}});
    else if (z > seen[c].bound)
      raiseBound(seen[c], z);
  }

  for (std::size_t k = 0; k < mr.first.size(); ++k) {
    const BlockElt z = mr.first[k];
    const RankFlags& dz = sup.descentSet(z);
    if (!dz.test(s)) continue;
    // The entries not above z: those of length < lz, and of length lz the
    // ones below z, for which P(er[j], z) = 0 as primitivization moves up.
    const std::size_t stop =
        std::upper_bound(er.begin(), er.end(), z) - er.begin();
    Primitivized& prim = seen[find(dz)];
    std::vector<BlockElt>& px = prim.x;
    for (std::size_t j = px.size(); j < stop; ++j)
      px.push_back(primitivize(er[j], dz, prim.bound));

    const MuCoeff m = mr.second[k];
    const std::size_t lz = b.length(z);
    const polynomials::Degree d = static_cast<polynomials::Degree>((ly - lz) / 2);
    const PrimitiveRow& zr = d_prim[z];
    const BlockElt* const zBegin = zr.data();
    const BlockElt* const zEnd = zBegin + zr.size();
    spread(zBegin, zEnd, d_kl[z].data());
    d_terms.clear();
    for (std::size_t j = 0; j < stop; ++j) {
      const BlockElt x = px[j];
      if (x > z) continue;
      const KLIndex i = d_spread[x];
      if (i == d_zero) continue;  // x is not in the row of z
      prefetch(&d_store[i]);
      d_terms.push_back(Term{static_cast<ulong32>(j), i});
    }
    unspread(zBegin, zEnd);

    // The store is large: fetch the coefficients a few terms ahead.
    const std::size_t n = d_terms.size();
    for (std::size_t t = 0; t < n; ++t) {
      if (t + prefetchDistance < n)
        prefetch(&d_store[d_terms[t + prefetchDistance].pol][0]);
      const std::size_t j = d_terms[t].entry;
      const KLPol& pz = d_store[d_terms[t].pol];
      if (m == 1)
        checkedSubtract(klv[j], pz, d, 1, er[j], y, __LINE__, this);
      else
        checkedSubtract(klv[j], pz, d, m, er[j], y, __LINE__, this);
    }
  }
}

void Helper::writeRow(std::vector<KLPol>& klv, const PrimitiveRow& er,
                      BlockElt y) {
  const blocks::Block& b = block();
  const klsupport::KLSupport& sup = *d_support;
  PrimitiveRow& pr = d_pr;
  pr.clear();
  makePrimitiveRow(pr, y);
  const std::size_t n = pr.size();

  // er is an ascending part of the ascending pr.
  assert(std::includes(pr.begin(), pr.end(), er.begin(), er.end()));
  std::vector<std::size_t>& pos = d_pos;
  pos.resize(er.size());
  for (std::size_t i = 0, j = 0; i < er.size(); ++i, ++j) {
    while (pr[j] != er[i]) ++j;
    pos[i] = j;
  }

  // The row is written from the back: [w, n) is the finished part, spread
  // out for the lookups.
  PrimitiveRow& e = d_rowElts;
  KLRow& kr = d_rowPols;
  e.resize(n);
  kr.resize(n);
  std::size_t w = n;
  const RankFlags dy = sup.descentSet(y);
  KLPol p;
  auto prepend = [&](BlockElt x, KLIndex k) {
    --w;
    e[w] = x;
    kr[w] = k;
    d_spread[x] = k;
  };
  for (std::size_t i = er.size(); i-- > 0;) {
    if (!klv[i].isZero()) prepend(er[i], intern(klv[i]));
    const std::size_t lo = i == 0 ? 0 : pos[i - 1] + 1;
    for (std::size_t j = pos[i]; j-- > lo;) {
      const BlockElt x = pr[j];
      // x is primitive, not extremal: t is of type i2 for x
      const weyl::Generator t = firstOf(minus(dy, sup.descentSet(x)));
      const BlockEltPair& c = b.cayley(t, x);
      const KLIndex k1 = spreadIndex(c.first, y);
      const KLIndex k2 = spreadIndex(c.second, y);
      // With one term zero the sum is the other, whose number is known.
      if (k1 == d_zero || k2 == d_zero) {
        if (k1 != k2) prepend(x, k1 == d_zero ? k2 : k1);
        continue;
      }
      p = d_store[k1];
      p.safeAdd(d_store[k2], 0);
      prepend(x, intern(p));
    }
  }
  unspread(e.data() + w, e.data() + n);
  installRow(y, e.data() + w, e.data() + n, kr.data() + w);
}

void Helper::fillMuRow(BlockElt y) {
  const blocks::Block& b = block();
  const klsupport::KLSupport& sup = *d_support;
  const std::size_t l = b.length(y);
  if (l == 0) return;
  MuRow& mr = d_mu[y];
  const PrimitiveRow& pr = d_prim[y];
  const KLRow& kr = d_kl[y];

  // Longer distances: lengths j = l-1-2d, d >= 1, increasing.
  PrimitiveRow::const_iterator from = pr.begin();
  for (std::size_t j = (l - 1) % 2; j + 3 <= l; j += 2) {
    const polynomials::Degree d = static_cast<polynomials::Degree>((l - 1 - j) / 2);
    const PrimitiveRow::const_iterator start =
        std::lower_bound(from, pr.end(), sup.lengthLess(j));
    const PrimitiveRow::const_iterator stop =
        std::lower_bound(start, pr.end(), sup.lengthLess(j + 1));
    for (PrimitiveRow::const_iterator it = start; it != stop; ++it) {
      const KLPol& p = d_store[kr[it - pr.begin()]];
      if (p.size() == std::size_t(d) + 1) {
        mr.first.push_back(*it);
        mr.second.push_back(p[d]);
      }
    }
    from = stop;
  }

  // Distance one: every element of length l-1, as lengthOneMu (x, y) gives
  // it, with P(x, y) from the row of y spread out.
  const RankFlags& dy = sup.descentSet(y);
  spread(pr.data(), pr.data() + pr.size(), kr.data());
  for (BlockElt x = sup.lengthLess(l - 1); x < sup.lengthLess(l); ++x) {
    const RankFlags a = minus(dy, sup.descentSet(x));
    const MuCoeff m = a.none() ? constantTerm(spreadPol(x, y))
                               : ascentMu(x, y, firstOf(a));
    if (m != 0) {
      mr.first.push_back(x);
      mr.second.push_back(m);
    }
  }
  unspread(pr.data(), pr.data() + pr.size());
  // The row is final: give back the room its growth left.
  mr.first.shrink_to_fit();
  mr.second.shrink_to_fit();
}

MuCoeff Helper::lengthOneMu(BlockElt x, BlockElt y) const {
  const klsupport::KLSupport& sup = *d_support;
  const RankFlags a = minus(sup.descentSet(y), sup.descentSet(x));
  return a.none() ? constantTerm(klPol(x, y)) : ascentMu(x, y, firstOf(a));
}

MuCoeff Helper::ascentMu(BlockElt x, BlockElt y, weyl::Generator s) const {
  const blocks::Block& b = block();
  switch (b.descentValue(s, x)) {
    case DS::ComplexAscent:
      return b.cross(s, x) == y ? 1 : 0;
    case DS::ImaginaryTypeI:
      return b.cayley(s, x).first == y ? 1 : 0;
    case DS::ImaginaryTypeII: {
      const BlockEltPair& c = b.cayley(s, x);
      return c.first == y || c.second == y ? 1 : 0;
    }
    default:
      return 0;
  }
}

MuCoeff Helper::goodDescentMu(BlockElt x, BlockElt y,
                              weyl::Generator s) const {
  const blocks::Block& b = block();
  const DS::Value vy = b.descentValue(s, y);
  const BlockElt sy = vy == DS::ComplexDescent ? b.cross(s, y)
                      : DS::isDescent(vy)     ? b.cayley(s, y).first
                                              : UndefBlock;
  switch (b.descentValue(s, x)) {
    case DS::ComplexDescent:
      return mu(b.cross(s, x), sy);
    case DS::RealTypeII:
      return mu(b.cayley(s, x).first, sy);
    case DS::RealTypeI: {
      const BlockEltPair& c = b.cayley(s, x);
      return mu(c.first, sy) + mu(c.second, sy);
    }
    default:
      return 0;
  }
}

MuCoeff Helper::type2Mu(BlockElt x, BlockElt y) const {
  const blocks::Block& b = block();
  const klsupport::KLSupport& sup = *d_support;
  const weyl::Generator rank = static_cast<weyl::Generator>(b.rank());
  // Elements reached, with the generator by which each was reached.
  std::vector<std::pair<BlockElt, weyl::Generator>> reached(
      1, std::make_pair(y, rank));
  auto generatorOf = [&reached](BlockElt z) {
    for (const auto& r : reached)
      if (r.first == z) return r.second;
    return weyl::UndefGenerator;
  };
  std::vector<BlockElt> stack(1, y);
  MuCoeff m = 0;
  BlockElt z = y;
  while (!stack.empty()) {
    z = stack.back();
    stack.pop_back();
    if (z < y) {
      m = mu(x, z);
      break;
    }
    const RankFlags a = minus(sup.descentSet(z), sup.descentSet(x));
    if (a.any()) {
      m = ascentMu(x, z, firstOf(a));
      break;
    }
    bool found = false;
    for (weyl::Generator t = 0; t < rank; ++t) {
      const DS::Value v = b.descentValue(t, z);
      if (DS::isStrictGoodDescent(v)) {
        m = goodDescentMu(x, z, t);
        found = true;
        break;
      }
      if (v == DS::RealTypeII) {
        const BlockElt c = b.cross(t, z);
        if (generatorOf(c) == weyl::UndefGenerator) {
          reached.push_back(std::make_pair(c, t));
          stack.push_back(c);
        }
      }
    }
    if (found) break;
  }
  while (z != y) {
    const weyl::Generator t = generatorOf(z);
    z = b.cross(t, z);
    m = goodDescentMu(x, z, t) - m;
  }
  return m;
}

void Helper::completePacket(BlockElt y) {
  const blocks::Block& b = block();
  const std::pair<BlockElt, BlockElt> pk = packet(y);
  std::vector<char> pending(pk.second - pk.first, 0);
  std::size_t pendingCount = 0;
  std::vector<BlockElt> stack;
  for (BlockElt z = pk.first; z < pk.second; ++z)
    if (rowDone(z)) {
      stack.push_back(z);
    } else {
      pending[z - pk.first] = 1;
      ++pendingCount;
    }

  PrimitiveRow er;
  std::vector<KLPol> klv;
  while (!stack.empty()) {
    const BlockElt z = stack.back();
    stack.pop_back();
    for (weyl::Generator s = 0; s < b.rank(); ++s) {
      if (b.descentValue(s, z) != DS::RealTypeII) continue;
      const BlockElt z1 = b.cross(s, z);
      if (!pending[z1 - pk.first]) continue;
      er.clear();
      makeExtremalRow(er, z1);
      recursionRow(klv, er, z1, s);
      for (std::size_t i = 0; i < er.size(); ++i)
        checkedSubtract(klv[i], klPol(er[i], z), 0, 1, er[i], z, __LINE__,
                        this);
      writeRow(klv, er, z1);
      pending[z1 - pk.first] = 0;
      --pendingCount;
      stack.push_back(z1);
    }
  }
  if (pendingCount > 0) fillThickets(y);
}

void Helper::fillThickets(BlockElt y) {
  releaseWorkRows();  // thickets are rare and big: make room for them
  const std::pair<BlockElt, BlockElt> pk = packet(y);
  for (BlockElt z = pk.first; z < pk.second; ++z) {
    if (rowDone(z)) continue;
    Thicket t(*this, z);
    t.fill();
  }
}

Thicket::Thicket(Helper& h, BlockElt y) : d_helper(&h) {
  const blocks::Block& b = h.block();
  // Walk along r2 cross actions; elements in order of discovery, edges only
  // towards new elements, so the edges form a tree.
  std::vector<BlockElt> found(1, y);
  std::vector<EdgeList> edges(1);
  std::vector<ulong32> stack(1, 0);
  while (!stack.empty()) {
    const ulong32 i = stack.back();
    stack.pop_back();
    const BlockElt x = found[i];
    for (weyl::Generator s = 0; s < b.rank(); ++s) {
      if (b.descentValue(s, x) != DS::RealTypeII) continue;
      const BlockElt z = b.cross(s, x);
      if (std::find(found.begin(), found.end(), z) != found.end()) continue;
      const ulong32 j = static_cast<ulong32>(found.size());
      found.push_back(z);
      edges.emplace_back();
      edges[i].emplace_back(i, j, s);
      edges[j].emplace_back(j, i, s);
      stack.push_back(j);
    }
  }

  // Vertices in increasing order; renumber the edge ends.
  const ulong32 n = static_cast<ulong32>(found.size());
  std::vector<ulong32> order(n);
  for (ulong32 i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&found](ulong32 a, ulong32 c) { return found[a] < found[c]; });
  std::vector<ulong32> index(n);
  for (ulong32 v = 0; v < n; ++v) index[order[v]] = v;
  d_vertices.resize(n);
  d_edges.resize(n);
  for (ulong32 v = 0; v < n; ++v) {
    d_vertices[v] = found[order[v]];
    d_edges[v].swap(edges[order[v]]);
    for (Edge& e : d_edges[v]) {
      e.source = index[e.source];
      e.target = index[e.target];
    }
  }

  d_extr.resize(n);
  d_prim.resize(n);
  for (ulong32 v = 0; v < n; ++v) {
    h.makeExtremalRow(d_extr[v], d_vertices[v]);
    h.makePrimitiveRow(d_prim[v], d_vertices[v]);
  }
  for (ulong32 v = 0; v < n; ++v)
    for (Edge& e : d_edges[v])
      h.recursionRow(e.R, d_extr[e.target], d_vertices[e.target], e.s);

  d_klr.resize(n);
  d_firstWritten.resize(n);
}

void Thicket::fillXList() {
  d_xlist.clear();
  for (const PrimitiveRow& pr : d_prim)
    d_xlist.insert(d_xlist.end(), pr.begin(), pr.end() - 1);
  std::sort(d_xlist.begin(), d_xlist.end());
  d_xlist.erase(std::unique(d_xlist.begin(), d_xlist.end()), d_xlist.end());
}

ulong32 Thicket::nonExtremal(BlockElt x) const {
  const klsupport::KLSupport& sup = d_helper->support();
  for (ulong32 v = 0; v < size(); ++v)
    if (minus(sup.descentSet(d_vertices[v]), sup.descentSet(x)).any())
      return v;
  return size();
}

void Thicket::write(ulong32 v, BlockElt x, KLPol& p) {
  const std::size_t f = --d_firstWritten[v];
  d_prim[v][f] = x;
  d_klr[v][f] = d_helper->intern(p);
}

// Solves the column x at v when x is not extremal for v (whether or not
// P(x, v) is zero); false when x is extremal for v.
bool Thicket::ascentCompute(BlockElt x, ulong32 v) {
  const klsupport::KLSupport& sup = d_helper->support();
  const BlockElt y = d_vertices[v];
  const RankFlags a = minus(sup.descentSet(y), sup.descentSet(x));
  if (a.none()) return false;
  const weyl::Generator t = firstOf(a);
  const BlockEltPair& c = d_helper->block().cayley(t, x);
  KLPol p = writtenPol(c.first, v);
  p.safeAdd(writtenPol(c.second, v), 0);
  if (!p.isZero()) write(v, x, p);
  return true;
}

void Thicket::edgeCompute(BlockElt x, ulong32 v, const Edge& e) {
  const PrimitiveRow& er = d_extr[v];
  const std::size_t i =
      std::lower_bound(er.begin(), er.end(), x) - er.begin();
  KLPol p = e.R[i];
  checkedSubtract(p, writtenPol(x, e.source), 0, 1, x, d_vertices[v],
                  __LINE__, d_helper);
  if (!p.isZero()) write(v, x, p);
}

void Thicket::fill() {
  fillXList();
  for (ulong32 v = 0; v < size(); ++v) {
    const std::size_t n = d_prim[v].size();
    d_klr[v].assign(n, 0);
    d_klr[v][n - 1] = d_helper->oneIndex();
    d_firstWritten[v] = n - 1;
  }

  for (std::size_t k = d_xlist.size(); k-- > 0;) {
    const BlockElt x = d_xlist[k];
    const ulong32 start = nonExtremal(x);
    if (start == size()) continue;  // P(x, v) = 0 for every vertex
    for (ThicketIterator it(*this, start); !it.atEnd(); ++it) {
      const ulong32 v = it.current();
      const PrimitiveRow& pr = d_prim[v];
      if (!std::binary_search(pr.begin(), pr.end(), x)) continue;
      if (!ascentCompute(x, v)) edgeCompute(x, v, it.edge());
    }
  }

  for (ulong32 v = 0; v < size(); ++v) {
    const BlockElt y = d_vertices[v];
    const std::size_t f = d_firstWritten[v];
    const PrimitiveRow& pr = d_prim[v];
    d_helper->installRow(y, pr.data() + f, pr.data() + pr.size(),
                         d_klr[v].data() + f);
  }
}

ThicketIterator::ThicketIterator(const Thicket& t, ulong32 start)
    : d_stack(1, start),
      d_done(t.size()),
      d_edge(t.edgeList(start).data()),
      d_end(t.edgeList(start).data() + t.edgeList(start).size()),
      d_current(start),
      d_thicket(&t) {
  d_done.insert(start);
}

bool ThicketIterator::advance() {
  for (; d_edge != d_end; ++d_edge)
    if (!d_done.isElement(d_edge->target)) {
      d_current = d_edge->target;
      d_stack.push_back(d_current);
      d_done.insert(d_current);
      return true;
    }
  return false;
}

ThicketIterator& ThicketIterator::operator++() {
  if (advance()) return *this;
  while (!d_stack.empty()) {
    const Thicket::EdgeList& l = d_thicket->edgeList(d_stack.back());
    d_stack.pop_back();
    d_edge = l.data();
    d_end = l.data() + l.size();
    if (advance()) return *this;
  }
  d_current = d_thicket->size();
  return *this;
}

}  // namespace helper

KLContext::KLContext(klsupport::KLSupport& s)
    : d_state(0), d_support(&s), d_zero(0), d_one(1) {
  d_store.reserve(2);
  d_store.push_back(Zero);
  d_store.push_back(One);
}

void KLContext::swap(KLContext& other) noexcept {
  std::swap(d_state, other.d_state);
  std::swap(d_support, other.d_support);
  d_prim.swap(other.d_prim);
  d_kl.swap(other.d_kl);
  d_mu.swap(other.d_mu);
  d_store.swap(other.d_store);
  std::swap(d_zero, other.d_zero);
  std::swap(d_one, other.d_one);
}

void KLContext::fill() {
  if (isFilled()) return;
  try {
    helper::Helper h(*this);
    h.fill();
    swap(h);
    d_state |= FilledBit;
  } catch (const std::bad_alloc&) {
    std::cerr << "\n memory full, KL computation abondoned." << std::endl;
    throw error::MemoryOverflow();
  }
}

std::size_t KLContext::findIn(const blocks::BlockElt* first,
                              const blocks::BlockElt* last,
                              blocks::BlockElt x) {
  const blocks::BlockElt* p = std::lower_bound(first, last, x);
  return static_cast<std::size_t>((p != last && *p == x ? p : last) - first);
}

MuCoeff KLContext::mu(blocks::BlockElt x, blocks::BlockElt y) const {
  const MuRow& mr = d_mu[y];
  const std::size_t i =
      findIn(mr.first.data(), mr.first.data() + mr.first.size(), x);
  return i == mr.first.size() ? 0 : mr.second[i];
}

bitmap::BitMap KLContext::candidates(blocks::BlockElt y, bool extremal) const {
  const klsupport::KLSupport& s = *d_support;
  bitmap::BitMap m(s.size());
  m.fill(s.lengthLess(block().length(y)));
  m.insert(y);
  if (extremal)
    s.extremalize(m, s.descentSet(y));
  else
    s.primitivize(m, s.descentSet(y));
  return m;
}

void KLContext::appendMembers(PrimitiveRow& row, const bitmap::BitMap& m) {
  const std::size_t old = row.size();
  row.resize(old + m.size());
  blocks::BlockElt* out = row.data() + old;
  // Word by word: faster than the set's iterator.
  const ulong32 n = m.capacity();
  for (ulong32 first = 0; first < n; first += constants::longBits) {
    const unsigned k = n - first < constants::longBits ? n - first
                                                       : constants::longBits;
    for (ulong32 w = m.range(first, k); w != 0; w &= w - 1)
      *out++ = first + helper::lowestBit(w);
  }
  assert(out == row.data() + row.size());
}

void KLContext::makePrimitiveRow(PrimitiveRow& row, blocks::BlockElt y) const {
  appendMembers(row, candidates(y, false));
}

void KLContext::makeExtremalRow(PrimitiveRow& row, blocks::BlockElt y) const {
  appendMembers(row, candidates(y, true));
}

bitmap::BitMap KLContext::primMap(blocks::BlockElt y) const {
  const bitmap::BitMap l = candidates(y, false);
  bitmap::BitMap result(l.size());
  const PrimitiveRow& row = d_prim[y];
  std::size_t i = 0;
  ulong32 count = 0;
  for (bitmap::BitMap::iterator it = l.begin(); it != l.end(); ++it, ++count)
    if (*it == row[i]) {
      result.insert(count);
      if (++i == row.size()) break;
    }
  return result;
}

void wGraph(wgraph::WGraph& wg, const KLContext& klc) {
  const klsupport::KLSupport& sup = klc.support();
  const blocks::Block& b = klc.block();
  wg.reset();
  wg.resize(klc.size());
  for (blocks::BlockElt v = 0; v < klc.size(); ++v)
    wg.descent(v) = sup.descentSet(v);

  for (blocks::BlockElt y = 0; y < klc.size(); ++y) {
    const MuRow& mr = klc.muRow(y);
    const RankFlags& dy = sup.descentSet(y);
    for (std::size_t k = 0; k < mr.first.size(); ++k) {
      const blocks::BlockElt x = mr.first[k];
      const RankFlags& dx = sup.descentSet(x);
      if (dx == dy) continue;
      const wgraph::Coeff m = static_cast<wgraph::Coeff>(mr.second[k]);
      if (b.length(y) - b.length(x) <= 1) {
        if (helper::minus(dx, dy).any()) wg.addEdge(x, y, m);
        if (helper::minus(dy, dx).any()) wg.addEdge(y, x, m);
      } else {
        wg.addEdge(x, y, m);
      }
    }
  }
}

void checkedSubtract(KLPol& p, const KLPol& r, polynomials::Degree d,
                     MuCoeff m, blocks::BlockElt x, blocks::BlockElt y,
                     int line, const KLContext* c) {
  try {
    if (m == 1)
      p.safeSubtract(r, d);
    else
      p.safeSubtract(r, d, m);
  } catch (const error::NumericUnderflow&) {
    throw kl_error::KLError(x, y, line, c);
  }
}

}  // namespace kl
}  // namespace kalvor
