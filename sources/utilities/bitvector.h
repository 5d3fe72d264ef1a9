// Vectors and matrices over Z/2, of at most 16 coordinates (17 for an
// equation carrying its right-hand side as a last coordinate).
//
// A BitVector<n> is a BitSet<n> of coordinates (coordinate i is bit i) and a
// size; bits at and above the size are 0. A BitMatrix<n> is stored by
// columns, each a BitSet<n>: bit i of column j is entry (i, j). Sums are XORs
// of one word. The pivot of a non-zero vector is its lowest set coordinate;
// a list in normal form is reduced (each pivot is a zero coordinate of every
// other vector) and sorted by increasing pivot, which makes it unique for its
// span. Nothing checks that two operands have equal sizes.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <stdexcept>
#include <vector>

#include "bits.h"
#include "bitset.h"
#include "comparison.h"
#include "constants.h"
#include "matrix.h"

namespace kalvor {
namespace bitvector {

template <unsigned n>
class BitVector {
 public:
  // The vector of size 0.
  BitVector() : d_size(0) {}
  // The zero vector of size s <= n.
  explicit BitVector(ulong32 s) : d_size(s) { assert(s <= n); }
  // The vector of size s <= n with coordinate word b (zero at and above s).
  BitVector(const bitset::BitSet<n>& b, ulong32 s) : d_data(b), d_size(s) {
    assert(s <= n && (b.to_ulong() & ~constants::lMask[s]) == 0);
  }
  // The reduction of an integer vector mod 2: coordinate i = v[i] AND 1.
  // Throws std::length_error when v has more than n entries.
  explicit BitVector(const std::vector<int>& v);

  ulong32 size() const { return d_size; }
  const bitset::BitSet<n>& data() const { return d_data; }
  bool isZero() const { return d_data.none(); }

  bool test(unsigned i) const {
    assert(i < d_size);
    return d_data.test(i);
  }
  BitVector& set(unsigned i) {
    assert(i < d_size);
    d_data.set(i);
    return *this;
  }
  BitVector& set(unsigned i, bool b) {
    assert(i < d_size);
    d_data.set(i, b);
    return *this;
  }
  BitVector& reset(unsigned i) {
    assert(i < d_size);
    d_data.reset(i);
    return *this;
  }

  // The sum: XOR of the coordinate words; the size stays.
  BitVector& operator+=(const BitVector& v) {
    d_data ^= v.d_data;
    return *this;
  }
  BitVector operator+(const BitVector& v) const { return BitVector(*this) += v; }
  // XOR of a coordinate word into this vector; the size stays.
  BitVector& operator+=(const bitset::BitSet<n>& b) {
    d_data ^= b;
    return *this;
  }

  // Equal sizes and coordinates.
  bool operator==(const BitVector& v) const {
    return d_size == v.d_size && d_data == v.d_data;
  }
  bool operator!=(const BitVector& v) const { return !(*this == v); }

  // Appends one coordinate b at position size. Precondition: size < n.
  BitVector& pushBack(bool b) {
    assert(d_size < n);
    d_data.set(d_size, b);
    ++d_size;
    return *this;
  }

  // Keeps the coordinates i < size with i in c, packed in increasing order
  // to positions 0, 1, ...; the size becomes their number.
  BitVector& slice(const bitset::BitSet<n>& c);

  // The inverse of slice: coordinate k goes to the k-th smallest member of c,
  // and the size becomes m. Precondition: c lies inside [0, m).
  BitVector& unslice(bitset::BitSet<n> c, ulong32 m);

  void swap(BitVector& v) noexcept {
    d_data.swap(v.d_data);
    std::swap(d_size, v.d_size);
  }

 private:
  bitset::BitSet<n> d_data;
  ulong32 d_size;
};

template <unsigned n>
void swap(BitVector<n>& a, BitVector<n>& b) noexcept {
  a.swap(b);
}

// A list of vectors with a type of its own; it is a std::vector and passes
// wherever one is expected.
template <unsigned n>
class BitVectorList : public std::vector<BitVector<n>> {
 public:
  using std::vector<BitVector<n>>::vector;
  BitVectorList() {}
  BitVectorList(const std::vector<BitVector<n>>& v)
      : std::vector<BitVector<n>>(v) {}
  BitVectorList(std::vector<BitVector<n>>&& v)
      : std::vector<BitVector<n>>(std::move(v)) {}
};

// The pivot of a vector: its lowest set coordinate (32 for zero). Sorting by
// it uses comparison::Compare.
template <unsigned n>
struct FirstBit {
  unsigned operator()(const BitVector<n>& v) const {
    return bits::firstBit(v.data().to_ulong());
  }
};

// True when a and b have an odd number of common 1 coordinates.
template <unsigned n>
bool scalarProduct(const BitVector<n>& a, const BitVector<n>& b) {
  return a.data().scalarProduct(b.data());
}

// v's coordinates := the XOR of list[i] over the members i of c below the
// length of list; v's size is left unchanged.
template <unsigned n>
void combination(BitVector<n>& v, const std::vector<BitVector<n>>& list,
                 const bitset::BitSet<n>& c);

// The XOR of list[i] over the members i of c below the length of list.
template <unsigned n>
bitset::BitSet<n> combination(const std::vector<bitset::BitSet<n>>& list,
                              const bitset::BitSet<n>& c);

// list := the standard basis e_0, ..., e_(m-1), each of size m <= n.
template <unsigned n>
void initBasis(std::vector<BitVector<n>>& list, ulong32 m);

// Extends the echelon list (with its parallel pivot list) by v: v is reduced
// at the pivots in order and, when non-zero, appended with its pivot. Earlier
// vectors are not touched.
template <unsigned n>
void spanAdd(std::vector<BitVector<n>>& list, std::vector<ulong32>& pivots,
             const BitVector<n>& v);

// Extends the reduced list by v as spanAdd does, and also clears the new
// pivot from every earlier vector, so the list stays reduced.
template <unsigned n>
void normalSpanAdd(std::vector<BitVector<n>>& list,
                   std::vector<ulong32>& pivots, const BitVector<n>& v);

// Replaces list by the normal form of its span and support by its set of
// pivots. Zero and dependent vectors disappear; each vector keeps the size
// of the input vector it came from.
template <unsigned n>
void normalize(bitset::BitSet<n>& support, std::vector<BitVector<n>>& list);

// Solves sum over j of c_j b[j] = a (one equation per coordinate below the
// size of b[0]): returns true with the solution whose free variables are 0,
// or false with c unchanged. Throws std::length_error when b has more than n
// vectors.
template <unsigned n>
bool firstSolution(bitset::BitSet<n>& c, const std::vector<BitVector<n>>& b,
                   const BitVector<n>& a);

// Solves the system of equations eqns, each of size s whose coordinates 0 to
// s - 2 are the coefficients and coordinate s - 1 the right-hand side:
// returns true with x of size s - 1, free variables 0 (x's size is kept when
// there are no non-zero equations), or false with x unchanged.
template <unsigned m, unsigned n>
bool firstSolution(BitVector<m>& x, const std::vector<BitVector<n>>& eqns);

template <unsigned n>
class BitMatrix {
 public:
  // The 0 x 0 matrix.
  BitMatrix() : d_rows(0), d_columns(0) {}
  // The r x c zero matrix, r <= n.
  BitMatrix(ulong32 r, ulong32 c) : d_data(c), d_rows(r), d_columns(c) {
    assert(r <= n);
  }
  // The matrix whose columns are the vectors of list, in order; its row
  // count is the size of list[0] (0 for an empty list).
  explicit BitMatrix(const std::vector<BitVector<n>>& list);
  // The reduction of an integer matrix mod 2: entry (i, j) = M(i, j) AND 1.
  // Throws std::length_error when M has more than n rows.
  explicit BitMatrix(const matrix::Matrix<int>& M);

  ulong32 numRows() const { return d_rows; }
  ulong32 numColumns() const { return d_columns; }

  bool test(ulong32 i, ulong32 j) const {
    assert(i < d_rows && j < d_columns);
    return d_data[j].test(i);
  }
  void set(ulong32 i, ulong32 j, bool b = true) {
    assert(i < d_rows && j < d_columns);
    d_data[j].set(i, b);
  }
  // Column j as a vector of size the row count.
  BitVector<n> column(ulong32 j) const {
    assert(j < d_columns);
    return BitVector<n>(d_data[j], d_rows);
  }
  // Appends a column (zero at and above the row count).
  void addColumn(const bitset::BitSet<n>& c) {
    assert((c.to_ulong() & ~constants::lMask[d_rows]) == 0);
    d_data.push_back(c);
    ++d_columns;
  }

  // The shape becomes r x c (r <= n): columns are cut or extended with zero
  // columns, and entries in rows r and above are cleared, so that a later
  // growth shows zeros there.
  void resize(ulong32 r, ulong32 c);

  // Every entry 0; the shape stays.
  void reset() { std::fill(d_data.begin(), d_data.end(), bitset::BitSet<n>()); }

  void swap(BitMatrix& m) noexcept {
    d_data.swap(m.d_data);
    std::swap(d_rows, m.d_rows);
    std::swap(d_columns, m.d_columns);
  }

  // Entrywise sum; m has the same shape. Returns this matrix.
  BitMatrix& operator+=(const BitMatrix& m) {
    assert(m.d_rows == d_rows && m.d_columns == d_columns);
    const ulong32 c = std::min(d_columns, m.d_columns);
    for (ulong32 j = 0; j < c; ++j) d_data[j] ^= m.d_data[j];
    return *this;
  }

  bool operator==(const BitMatrix& m) const {
    return d_rows == m.d_rows && d_columns == m.d_columns &&
           d_data == m.d_data;
  }
  bool operator!=(const BitMatrix& m) const { return !(*this == m); }

  // v := row i, of size the column count. Throws std::length_error when the
  // matrix has more than n columns.
  void row(BitVector<n>& v, ulong32 i) const;

  // w := this matrix times v, the XOR of the columns j with coordinate j of v
  // set; w's size becomes the row count. w may be v.
  void apply(BitVector<n>& w, const BitVector<n>& v) const {
    bitset::BitSet<n> r;
    for (unsigned j : v.data())
      if (j < d_columns) r ^= d_data[j];
    w = BitVector<n>(r, d_rows);
  }

  // An echelon list (not reduced, not sorted) spanning the column space,
  // built by spanAdd from the columns in order.
  BitVectorList<n> image() const;

  // list := a basis of the null space, one vector (of size the column count)
  // per non-pivot column, by increasing free column; empty when there are no
  // columns. Throws std::length_error when there are more than n columns.
  void kernel(std::vector<BitVector<n>>& list) const;

 private:
  std::vector<bitset::BitSet<n>> d_data;
  ulong32 d_rows;
  ulong32 d_columns;
};

template <unsigned n>
void swap(BitMatrix<n>& a, BitMatrix<n>& b) noexcept {
  a.swap(b);
}

// m := the k x k identity, k <= n.
template <unsigned n>
void identityMatrix(BitMatrix<n>& m, ulong32 k);

// Implementations.

template <unsigned n>
BitVector<n>::BitVector(const std::vector<int>& v)
    : d_size(static_cast<ulong32>(v.size())) {
  if (v.size() > n)
    throw std::length_error("bitvector: integer vector longer than the width");
  ulong32 w = 0;
  for (ulong32 i = 0; i < d_size; ++i)
    if (v[i] & 1) w |= constants::bitMask[i];
  d_data = bitset::BitSet<n>(w);
}

template <unsigned n>
BitVector<n>& BitVector<n>::slice(const bitset::BitSet<n>& c) {
  const ulong32 w = d_data.to_ulong();
  ulong32 r = 0;
  unsigned k = 0;
  for (unsigned i = 0; i < d_size; ++i)
    if (c.test(i)) {
      if (w & constants::bitMask[i]) r |= constants::bitMask[k];
      ++k;
    }
  d_data = bitset::BitSet<n>(r & constants::lMask[k]);
  d_size = k;
  return *this;
}

template <unsigned n>
BitVector<n>& BitVector<n>::unslice(bitset::BitSet<n> c, ulong32 m) {
  assert(m <= n && (c.to_ulong() & ~constants::lMask[m]) == 0);
  ulong32 w = d_data.to_ulong();
  ulong32 r = 0;
  for (unsigned b : c) {
    if (w & 1) r |= constants::bitMask[b];
    w >>= 1;
  }
  d_data = bitset::BitSet<n>(r);
  d_size = m;
  return *this;
}

template <unsigned n>
void combination(BitVector<n>& v, const std::vector<BitVector<n>>& list,
                 const bitset::BitSet<n>& c) {
  bitset::BitSet<n> r;
  for (unsigned i : c)
    if (i < list.size()) r ^= list[i].data();
  v = BitVector<n>(r, v.size());
}

template <unsigned n>
bitset::BitSet<n> combination(const std::vector<bitset::BitSet<n>>& list,
                              const bitset::BitSet<n>& c) {
  bitset::BitSet<n> r;
  for (unsigned i : c)
    if (i < list.size()) r ^= list[i];
  return r;
}

template <unsigned n>
void initBasis(std::vector<BitVector<n>>& list, ulong32 m) {
  assert(m <= n);
  list.assign(m, BitVector<n>(m));
  for (ulong32 i = 0; i < m; ++i) list[i].set(i);
}

namespace detail {

// v reduced at the pivots of the list, in list order.
template <unsigned n>
BitVector<n> reduce(const std::vector<BitVector<n>>& list,
                    const std::vector<ulong32>& pivots, const BitVector<n>& v) {
  BitVector<n> w = v;
  for (std::size_t k = 0; k < list.size(); ++k)
    if (w.data().test(pivots[k])) w += list[k];
  return w;
}

}  // namespace detail

template <unsigned n>
void spanAdd(std::vector<BitVector<n>>& list, std::vector<ulong32>& pivots,
             const BitVector<n>& v) {
  if (v.isZero()) return;
  const BitVector<n> w = detail::reduce(list, pivots, v);
  if (w.isZero()) return;  // v was in the span
  pivots.push_back(FirstBit<n>()(w));
  list.push_back(w);
}

template <unsigned n>
void normalSpanAdd(std::vector<BitVector<n>>& list,
                   std::vector<ulong32>& pivots, const BitVector<n>& v) {
  if (v.isZero()) return;
  const BitVector<n> w = detail::reduce(list, pivots, v);
  if (w.isZero()) return;
  const unsigned p = FirstBit<n>()(w);
  for (BitVector<n>& u : list)
    if (u.data().test(p)) u += w;
  pivots.push_back(p);
  list.push_back(w);
}

template <unsigned n>
void normalize(bitset::BitSet<n>& support, std::vector<BitVector<n>>& list) {
  std::vector<BitVector<n>> result;
  std::vector<ulong32> pivots;
  result.reserve(list.size());
  pivots.reserve(list.size());
  for (const BitVector<n>& v : list) normalSpanAdd(result, pivots, v);
  support.reset();
  for (ulong32 p : pivots) support.set(p);
  // The pivots are distinct, so the order does not depend on the algorithm.
  std::sort(result.begin(), result.end(),
            comparison::Compare<FirstBit<n>>(FirstBit<n>()));
  list.swap(result);
}

template <unsigned n>
bool firstSolution(bitset::BitSet<n>& c, const std::vector<BitVector<n>>& b,
                   const BitVector<n>& a) {
  if (b.size() > n)
    throw std::length_error("bitvector: more unknowns than the width");
  if (b.empty()) {
    if (!a.isZero()) return false;
    c.reset();
    return true;
  }
  const ulong32 s = b[0].size();
  // Kept rows over the variables, reduced among themselves; each has its own
  // pivot variable, so there are at most as many as variables.
  std::array<bitset::BitSet<n>, n> rows;
  std::array<unsigned, n> pivot;
  unsigned kept = 0;
  ulong32 rhs = 0;  // bit k: right-hand side of kept row k
  for (ulong32 i = 0; i < s; ++i) {
    bitset::BitSet<n> r;
    for (ulong32 j = 0; j < b.size(); ++j)
      if (b[j].data().test(i)) r.set(j);
    bool f = a.data().test(i);
    for (unsigned k = 0; k < kept; ++k)
      if (r.test(pivot[k])) {
        r ^= rows[k];
        f ^= (rhs >> k & 1) != 0;
      }
    if (r.any()) {
      const unsigned p = bits::firstBit(r.to_ulong());
      pivot[kept] = p;
      for (unsigned k = 0; k < kept; ++k)
        if (rows[k].test(p)) {
          rows[k] ^= r;
          if (f) rhs ^= constants::bitMask[k];
        }
      if (f) rhs |= constants::bitMask[kept];
      rows[kept++] = r;
    } else if (f) {
      return false;  // 0 = 1
    }
  }
  c.reset();
  for (unsigned k = 0; k < kept; ++k) c.set(pivot[k], (rhs >> k & 1) != 0);
  return true;
}

template <unsigned m, unsigned n>
bool firstSolution(BitVector<m>& x, const std::vector<BitVector<n>>& eqns) {
  static_assert(m + 1 >= n, "the solution holds every unknown");
  std::vector<BitVector<n>> e(eqns);
  bitset::BitSet<n> support;
  normalize(support, e);
  if (e.empty()) {
    x = BitVector<m>(bitset::BitSet<m>(), x.size());
    return true;
  }
  const ulong32 s = e[0].size();
  if (support.test(s - 1)) return false;  // some equation reads 0 = 1
  bitset::BitSet<m> r;
  std::size_t next = 0;
  for (ulong32 i = 0; i + 1 < s; ++i)
    if (support.test(i)) r.set(i, e[next++].data().test(s - 1));
  x = BitVector<m>(r, s - 1);
  return true;
}

template <unsigned n>
BitMatrix<n>::BitMatrix(const std::vector<BitVector<n>>& list)
    : d_rows(list.empty() ? 0 : list[0].size()),
      d_columns(static_cast<ulong32>(list.size())) {
  d_data.reserve(list.size());
  for (const BitVector<n>& v : list) d_data.push_back(v.data());
}

template <unsigned n>
BitMatrix<n>::BitMatrix(const matrix::Matrix<int>& M)
    : d_data(M.numColumns()), d_rows(M.numRows()), d_columns(M.numColumns()) {
  if (d_rows > n)
    throw std::length_error("bitvector: integer matrix taller than the width");
  for (ulong32 i = 0; i < d_rows; ++i)
    for (ulong32 j = 0; j < d_columns; ++j)
      if (M(i, j) & 1) d_data[j].set(i);
}

template <unsigned n>
void BitMatrix<n>::resize(ulong32 r, ulong32 c) {
  assert(r <= n);
  d_data.resize(c);
  if (r < d_rows) {
    const bitset::BitSet<n> keep(constants::lMask[r]);
    for (bitset::BitSet<n>& column : d_data) column &= keep;
  }
  d_rows = r;
  d_columns = c;
}

template <unsigned n>
void BitMatrix<n>::row(BitVector<n>& v, ulong32 i) const {
  if (d_columns > n)
    throw std::length_error("bitvector: matrix row longer than the width");
  assert(i < d_rows);
  ulong32 w = 0;
  for (ulong32 j = 0; j < d_columns; ++j)
    if (d_data[j].test(i)) w |= constants::bitMask[j];
  v = BitVector<n>(bitset::BitSet<n>(w), d_columns);
}

template <unsigned n>
BitVectorList<n> BitMatrix<n>::image() const {
  BitVectorList<n> list;
  std::vector<ulong32> pivots;
  for (ulong32 j = 0; j < d_columns; ++j) spanAdd(list, pivots, column(j));
  return list;
}

template <unsigned n>
void BitMatrix<n>::kernel(std::vector<BitVector<n>>& list) const {
  list.clear();
  if (d_columns == 0) return;
  if (d_columns > n)
    throw std::length_error("bitvector: kernel wider than the width");
  std::vector<BitVector<n>> rows(d_rows);
  for (ulong32 i = 0; i < d_rows; ++i) row(rows[i], i);
  bitset::BitSet<n> support;
  normalize(support, rows);
  for (ulong32 i = 0; i < d_columns; ++i) {
    if (support.test(i)) continue;
    BitVector<n> v(d_columns);
    v.set(i);
    unsigned k = 0;
    for (unsigned p : support) v.set(p, rows[k++].test(i));
    list.push_back(v);
  }
}

template <unsigned n>
void identityMatrix(BitMatrix<n>& m, ulong32 k) {
  m.resize(k, k);
  m.reset();
  for (ulong32 i = 0; i < k; ++i) m.set(i, i);
}

}  // namespace bitvector
}  // namespace kalvor
