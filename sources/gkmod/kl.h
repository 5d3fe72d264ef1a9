// Kazhdan-Lusztig-Vogan polynomials and mu coefficients of a block.
//
// A KLContext stores P(x, y) only for the x primitive for the descent set of
// y with P(x, y) nonzero: per element y a primitive row (those x, ascending,
// ending with y itself) and a parallel KL row holding the number (KLIndex)
// of each polynomial in a store of distinct polynomials. Entry 0 of the
// store is the zero polynomial, entry 1 the constant 1, the others come in
// the order in which the computation first meets them. Every other P(x, y)
// is found by primitivizing x (klsupport::KLSupport::primitivize). Per y a
// mu row holds the x < y with mu(x, y) nonzero, ascending, with mu(x, y).
//
// fill computes all rows by the row recursion on a copy of the context, in
// order of length, and installs the result only when it is complete: memory
// exhaustion becomes error::MemoryOverflow and leaves the context empty and
// refillable. A context refers to its support (and through it to the
// block), which must outlive it.
#pragma once

#include <utility>
#include <vector>

#include "bitmap.h"
#include "blocks.h"
#include "constants.h"
#include "klsupport.h"
#include "polynomials.h"
#include "wgraph.h"

namespace kalvor {
namespace kl {

typedef polynomials::Polynomial<ulong32> KLPol;
typedef ulong32 KLIndex;
typedef ulong32 KLCoeff;
typedef ulong32 MuCoeff;
typedef std::vector<blocks::BlockElt> PrimitiveRow;
typedef std::vector<KLIndex> KLRow;
// The elements x, ascending, and their mu coefficients, parallel.
typedef std::pair<std::vector<blocks::BlockElt>, std::vector<MuCoeff>> MuRow;

// The zero polynomial and the constant 1.
extern const KLPol Zero;
extern const KLPol One;

// Markers of an undefined coefficient.
constexpr KLCoeff UndefKLCoeff = constants::ulongMax;
constexpr MuCoeff UndefMuCoeff = constants::ulongMax;

// A polynomial as an entry of the hash table that interns the store.
class KLPolEntry : public KLPol {
 public:
  typedef KLPol Pooltype;

  explicit KLPolEntry(const KLPol& p) : KLPol(p) {}
  explicit KLPolEntry(KLPol&& p) noexcept : KLPol(std::move(p)) {}

  // For the coefficients c[0..n-1]: 0 for the zero polynomial, else
  // h = c[n-1], then h = h * 2105633 + c[i] for i = n-2 down to 0, all
  // modulo 2^32 and reduced to below the power of two modulus.
  ulong32 hashCode(ulong32 modulus) const {
    const std::size_t n = size();
    if (n == 0) return 0;
    const ulong32 mask = modulus - 1;
    ulong32 h = (*this)[n - 1] & mask;
    for (std::size_t i = n - 1; i-- > 0;)
      h = (h * 2105633u + (*this)[i]) & mask;
    return h;
  }

  // Equality coefficient by coefficient: the polynomials are short, so an
  // inline loop beats a call to memcmp in the probes of the table.
  bool operator==(const KLPol& p) const {
    const std::size_t n = size();
    if (p.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if ((*this)[i] != p[i]) return false;
    return true;
  }
  bool operator!=(const KLPol& p) const { return !(*this == p); }
};

namespace helper {
class Helper;
}

class KLContext {
 public:
  // An empty context for the support s: no rows, a store of the zero
  // polynomial and the constant 1.
  explicit KLContext(klsupport::KLSupport& s);

  KLContext(const KLContext&) = default;
  KLContext(KLContext&&) noexcept = default;
  KLContext& operator=(const KLContext&) = default;
  KLContext& operator=(KLContext&&) noexcept = default;

  // Exchanges every member, the support pointer included.
  void swap(KLContext& other) noexcept;

  // Computes all rows once (later calls do nothing). Fills the support
  // first. Throws error::MemoryOverflow on memory exhaustion and lets
  // error::NumericOverflow pass, the context unchanged in both cases. A
  // negative coefficient (inconsistent block data) reports a KLError and
  // ends the program.
  void fill();
  bool isFilled() const { return (d_state & FilledBit) != 0; }

  // P(x, y); the zero polynomial (kl::Zero) when x primitivizes to nothing
  // or above y. Requires the row of y.
  const KLPol& klPol(blocks::BlockElt x, blocks::BlockElt y) const {
    const klsupport::KLSupport& s = *d_support;
    x = s.primitivize(x, s.descentSet(y), y);
    if (x > y) return Zero;
    const PrimitiveRow& row = d_prim[y];
    const std::size_t i = findIn(row.data(), row.data() + row.size(), x);
    return i == row.size() ? Zero : d_store[d_kl[y][i]];
  }

  // mu(x, y); 0 for an x not in the mu row of y.
  MuCoeff mu(blocks::BlockElt x, blocks::BlockElt y) const;

  // Bit k is set when the k-th element (from 0) primitive for the descents
  // of y and not longer than y has P(x, y) nonzero; the last bit is y's.
  bitmap::BitMap primMap(blocks::BlockElt y) const;

  // Append to row the elements shorter than y that are primitive (for
  // makeExtremalRow: extremal) for the descents of y, ascending, then y.
  // The row is not emptied first. Require a filled support.
  void makePrimitiveRow(PrimitiveRow& row, blocks::BlockElt y) const;
  void makeExtremalRow(PrimitiveRow& row, blocks::BlockElt y) const;

  // Read access.
  const klsupport::KLSupport& support() const { return *d_support; }
  const blocks::Block& block() const { return d_support->block(); }
  ulong32 size() const { return static_cast<ulong32>(d_prim.size()); }
  const PrimitiveRow& primitiveRow(blocks::BlockElt y) const {
    return d_prim[y];
  }
  const KLRow& klRow(blocks::BlockElt y) const { return d_kl[y]; }
  const MuRow& muRow(blocks::BlockElt y) const { return d_mu[y]; }
  const std::vector<KLPol>& polStore() const { return d_store; }
  KLIndex zeroIndex() const { return d_zero; }
  KLIndex oneIndex() const { return d_one; }

 protected:
  friend class helper::Helper;

  enum StateBits : ulong32 { FilledBit = constants::bitMask[0] };

  // The position of x in the ascending range [first, last), or last - first
  // when absent.
  static std::size_t findIn(const blocks::BlockElt* first,
                            const blocks::BlockElt* last, blocks::BlockElt x);

  // The elements shorter than y together with y, cut down to those
  // primitive (or extremal) for the descents of y.
  bitmap::BitMap candidates(blocks::BlockElt y, bool extremal) const;
  // Appends the members of m to row, ascending.
  static void appendMembers(PrimitiveRow& row, const bitmap::BitMap& m);

  ulong32 d_state;
  klsupport::KLSupport* d_support;  // not owned
  std::vector<PrimitiveRow> d_prim;
  std::vector<KLRow> d_kl;
  std::vector<MuRow> d_mu;
  std::vector<KLPol> d_store;
  KLIndex d_zero;
  KLIndex d_one;
};

inline void swap(KLContext& a, KLContext& b) noexcept { a.swap(b); }

// wg := the W-graph of the filled context klc: one vertex per block element
// with its descent set; for each y and each x of its mu row whose descent
// set differs from that of y, the edge x -> y of weight mu(x, y) when x is
// shorter by more than one, else the edge x -> y when D(x) is not contained
// in D(y) and the edge y -> x when D(y) is not contained in D(x). Weights
// are kept modulo 2^16. wg keeps its rank.
void wGraph(wgraph::WGraph& wg, const KLContext& klc);

// p := p - m q^d r for the row computation of P(x, y). A negative
// coefficient throws kl_error::KLError(x, y, line, c), leaving p as it was;
// m times a coefficient of r above 2^32 - 1 throws error::NumericOverflow.
void checkedSubtract(KLPol& p, const KLPol& r, polynomials::Degree d,
                     MuCoeff m, blocks::BlockElt x, blocks::BlockElt y,
                     int line, const KLContext* c);

}  // namespace kl
}  // namespace kalvor
