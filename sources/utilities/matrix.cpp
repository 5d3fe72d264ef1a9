/*
 * Implements row-major matrix arithmetic and the integer reduction behind inversion and change of
 * basis. Inversion starts two recorders as identity matrices and lets Inverter diagonalise the
 * matrix pivot by pivot, repeating row steps on one recorder and column steps on the other. The
 * diagonal and the two recorders are then multiplied into a multiple of the inverse. Conjugation
 * inverts a copy of the basis matrix, multiplies, and divides by that multiple last. The template
 * bodies live here, so the instantiations at the end decide which members other sources can link
 * to.
 */
#include "matrix.h"

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "intutils.h"

namespace kalvor {
namespace matrix {

namespace {

// Wrapping arithmetic on the entry type: two's complement for int.
template <typename T>
T wrapProduct(T a, T b) {
  typedef typename std::make_unsigned<T>::type U;
  return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}

template <typename T>
T wrapSum(T a, T b) {
  typedef typename std::make_unsigned<T>::type U;
  return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

template <typename T>
T wrapNegative(T a) {
  typedef typename std::make_unsigned<T>::type U;
  return static_cast<T>(U(0) - static_cast<U>(a));
}

// The magnitude of an int as an unsigned number (exact for the most negative
// value too).
ulong32 magnitude(int a) { return static_cast<ulong32>(intutils::abs(a)); }

}  // namespace

template <typename T>
Matrix<T>::Matrix(const std::vector<std::vector<T>>& b)
    : d_rows(b.empty() ? 0 : static_cast<ulong32>(b[0].size())),
      d_columns(static_cast<ulong32>(b.size())) {
  d_data.resize(std::size_t(d_rows) * d_columns);
  for (ulong32 j = 0; j < d_columns; ++j) {
    assert(b[j].size() == d_rows);
    for (ulong32 i = 0; i < d_rows; ++i) (*this)(i, j) = b[j][i];
  }
}

template <typename T>
Matrix<T>::Matrix(const Matrix& m, const std::vector<std::vector<T>>& b)
    : Matrix(m) {
  // The delegated copy leaves m untouched. As invConjugate takes int matrices, this constructor
  // compiles for int entries only.
  invConjugate(*this, Matrix(b));
}

template <typename T>
Matrix<T>::Matrix(const Matrix& m, ulong32 r0, ulong32 c0, ulong32 r1,
                  ulong32 c1)
    : d_data(std::size_t(r1 - r0) * (c1 - c0)),
      d_rows(r1 - r0),
      d_columns(c1 - c0) {
  assert(r0 <= r1 && r1 <= m.d_rows && c0 <= c1 && c1 <= m.d_columns);
  for (ulong32 i = 0; i < d_rows; ++i)
    for (ulong32 j = 0; j < d_columns; ++j) (*this)(i, j) = m(r0 + i, c0 + j);
}

template <typename T>
void Matrix<T>::resize(ulong32 r, ulong32 c) {
  // Entries keep their flat position, not their row and column: the rows (1, 2), (3, 4) resized to
  // 2 x 3 become (1, 2, 3), (4, 0, 0).
  d_data.resize(std::size_t(r) * c);
  d_rows = r;
  d_columns = c;
}

template <typename T>
void Matrix<T>::resize(ulong32 r, ulong32 c, const T& v) {
  d_data.assign(std::size_t(r) * c, v);
  d_rows = r;
  d_columns = c;
}

template <typename T>
void Matrix<T>::copy(const Matrix& m, ulong32 r, ulong32 c) {
  assert(r + m.d_rows <= d_rows && c + m.d_columns <= d_columns);
  for (ulong32 i = 0; i < m.d_rows; ++i)
    for (ulong32 j = 0; j < m.d_columns; ++j) (*this)(r + i, c + j) = m(i, j);
}

template <typename T>
void Matrix<T>::column(std::vector<T>& v, ulong32 j) const {
  assert(j < d_columns);
  v.resize(d_rows);
  for (ulong32 i = 0; i < d_rows; ++i) v[i] = (*this)(i, j);
}

template <typename T>
void Matrix<T>::apply(std::vector<T>& w, const std::vector<T>& v) const {
  // Storing w[0] would overwrite v[0] before row 1 reads it, so an aliased call reads from a copy.
  if (&w == &v) {
    const std::vector<T> copy(v);
    apply(w, copy);
    return;
  }
  assert(v.size() >= d_columns && w.size() >= d_rows);
  const T* row = d_data.data();
  for (ulong32 i = 0; i < d_rows; ++i, row += d_columns) {
    T sum = 0;
    for (ulong32 j = 0; j < d_columns; ++j)
      sum = wrapSum(sum, wrapProduct(row[j], v[j]));
    w[i] = sum;
  }
}

template <typename T>
Matrix<T> Matrix<T>::operator*(const Matrix& m) const {
  assert(d_columns == m.d_rows);
  // The accumulation below relies on this constructor filling the result with zeros.
  Matrix result(d_rows, m.d_columns);
  const ulong32 n = m.d_columns;
  // Row i of the result accumulates this(i, k) times row k of m; the sums
  // wrap, so the order of the terms does not change the result.
  for (ulong32 i = 0; i < d_rows; ++i) {
    T* out = result.d_data.data() + std::size_t(i) * n;
    for (ulong32 k = 0; k < d_columns; ++k) {
      const T a = (*this)(i, k);
      if (a == 0) continue;
      const T* in = m.d_data.data() + std::size_t(k) * n;
      for (ulong32 j = 0; j < n; ++j)
        out[j] = wrapSum(out[j], wrapProduct(a, in[j]));
    }
  }
  return result;
}

template <typename T>
Matrix<T>& Matrix<T>::operator*=(const Matrix& m) {
  // The product is complete before the swap, so m may be this matrix.
  Matrix product = *this * m;
  swap(product);
  return *this;
}

template <typename T>
Matrix<T>& Matrix<T>::operator/=(const T& c) {
  const T divisor = c;  // c may be an entry of this matrix
  assert(divisor != 0);
  if (divisor == 1) return *this;
  for (T& x : d_data) x /= divisor;
  return *this;
}

template <typename T>
void Matrix<T>::negate() {
  for (T& x : d_data) x = wrapNegative(x);
}

template <typename T>
void Matrix<T>::transpose() {
  if (d_rows == d_columns) {
    // Starting j above the diagonal exchanges each pair once; a full loop would swap it back. A
    // matrix that is not square needs new storage, since its row length changes.
    for (ulong32 i = 0; i < d_rows; ++i)
      for (ulong32 j = i + 1; j < d_columns; ++j)
        std::swap((*this)(i, j), (*this)(j, i));
    return;
  }
  Matrix t = transposed();
  swap(t);
}

template <typename T>
Matrix<T> Matrix<T>::transposed() const {
  Matrix t(d_columns, d_rows);
  for (ulong32 i = 0; i < d_rows; ++i)
    for (ulong32 j = 0; j < d_columns; ++j) t(j, i) = (*this)(i, j);
  return t;
}

template <typename T>
void Matrix<T>::permute(const setutils::Permutation& pi) {
  const ulong32 n = d_columns;
  assert(d_rows == n && pi.size() >= n);
  // A separate result is needed because old entries are still read after their positions in the
  // new matrix have been filled.
  Matrix result(n, n);
  for (ulong32 i = 0; i < n; ++i)
    for (ulong32 j = 0; j < n; ++j) result(i, j) = (*this)(pi[i], pi[j]);
  swap(result);
}

template <typename T>
void Matrix<T>::swapRows(ulong32 i, ulong32 k) {
  if (i == k) return;
  T* a = d_data.data() + std::size_t(i) * d_columns;
  T* b = d_data.data() + std::size_t(k) * d_columns;
  for (ulong32 j = 0; j < d_columns; ++j) std::swap(a[j], b[j]);
}

template <typename T>
void Matrix<T>::swapColumns(ulong32 j, ulong32 k) {
  if (j == k) return;
  for (ulong32 i = 0; i < d_rows; ++i) std::swap((*this)(i, j), (*this)(i, k));
}

template <typename T>
void Matrix<T>::rowOperation(ulong32 i, ulong32 k, const T& c) {
  // Without the copy, row (2, 3) plus its own entry 2 times (1, 1) would give (4, 7) instead of
  // (4, 5).
  const T factor = c;  // c may be an entry of row i
  for (ulong32 j = 0; j < d_columns; ++j)
    (*this)(i, j) = wrapSum((*this)(i, j), wrapProduct(factor, (*this)(k, j)));
}

template <typename T>
void Matrix<T>::columnOperation(ulong32 j, ulong32 k, const T& c) {
  const T factor = c;  // c may be an entry of column j
  for (ulong32 i = 0; i < d_rows; ++i)
    (*this)(i, j) = wrapSum((*this)(i, j), wrapProduct(factor, (*this)(i, k)));
}

template <typename T>
void Matrix<T>::changeRowSign(ulong32 i) {
  for (ulong32 j = 0; j < d_columns; ++j)
    (*this)(i, j) = wrapNegative((*this)(i, j));
}

template <typename T>
void Matrix<T>::changeColumnSign(ulong32 j) {
  for (ulong32 i = 0; i < d_rows; ++i)
    (*this)(i, j) = wrapNegative((*this)(i, j));
}

template <typename T>
void Matrix<T>::eraseRow(ulong32 i) {
  assert(i < d_rows);
  // Rows are contiguous in storage, so removing one is a single erase.
  const auto first = d_data.begin() + std::ptrdiff_t(i) * d_columns;
  d_data.erase(first, first + d_columns);
  --d_rows;
}

template <typename T>
void Matrix<T>::eraseColumn(ulong32 j) {
  assert(j < d_columns);
  // Compacts in place: the write position never passes the read position. Erasing column 1 of a 2
  // x 3 matrix drops flat positions 1 and 4. The column count is lowered last because the
  // remainder test needs the old width.
  std::size_t to = 0;
  for (std::size_t from = 0; from < d_data.size(); ++from)
    if (from % d_columns != j) d_data[to++] = d_data[from];
  d_data.resize(to);
  --d_columns;
}

template <typename T>
bool Matrix<T>::isZero(ulong32 i, ulong32 j) const {
  for (ulong32 r = i; r < d_rows; ++r)
    for (ulong32 c = j; c < d_columns; ++c)
      if ((*this)(r, c) != 0) return false;
  return true;
}

template <typename T>
typename Matrix<T>::index_pair Matrix<T>::absMinPos(ulong32 i,
                                                    ulong32 j) const {
  index_pair best(d_rows, d_columns);
  ulong32 least = 0;  // 0 while no non-zero entry is found
  for (ulong32 r = i; r < d_rows; ++r)
    for (ulong32 c = j; c < d_columns; ++c) {
      const ulong32 a = magnitude((*this)(r, c));
      // The strict comparison keeps the earliest position among equal magnitudes.
      if (a != 0 && (least == 0 || a < least)) {
        least = a;
        best = index_pair(r, c);
        // No non-zero magnitude is below 1, so the search can stop here.
        if (least == 1) return best;
      }
    }
  return best;
}

template <typename T>
bool Matrix<T>::divisible(const T& c) const {
  assert(c != 0);
  if (c == 1 || c == -1) return true;  // avoids the overflow of min % -1
  for (const T x : d_data)
    if (x % c != 0) return false;
  return true;
}

namespace {

// The steps of the inversion on the pivot (i, i) of m; every row operation
// is repeated on u and every column operation on v.
class Inverter {
 public:
  // u and v must start as identity matrices. Apart from the divisions in reduceBlock, d_m then
  // stays equal to d_u * M * d_v, with M the matrix passed in.
  Inverter(Matrix<int>& m, Matrix<int>& u, Matrix<int>& v)
      : d_m(m), d_u(u), d_v(v) {}

  // Puts an entry of least absolute value at (i, i) and makes it positive.
  void preparePivot(ulong32 i) {
    // The block from (i, i) must hold a non-zero entry, otherwise the position returned lies
    // outside the matrix; invert tests this first.
    const Matrix<int>::index_pair p = d_m.absMinPos(i, i);
    if (p.first > i) exchangeRows(i, p.first);
    if (p.second > i) exchangeColumns(i, p.second);
    // intutils::divide requires a positive divisor, and the pivot serves as that divisor in
    // reduceAndClear.
    if (d_m(i, i) < 0) {
      d_m.changeRowSign(i);
      d_u.changeRowSign(i);
    }
  }

  // Euclidean reduction, then clearing of row i and column i.
  void reduceAndClear(ulong32 i) {
    const ulong32 n = d_m.numRows();
    for (;;) {
      const int p = d_m(i, i);
      ulong32 c = i + 1;
      while (c < n && d_m(i, c) % p == 0) ++c;
      if (c < n) {
        // Leaves the remainder, between 1 and p - 1, in row i, and the exchange makes it the
        // pivot. With p = 4 and entry -6 the floor quotient is -2, so the entry becomes -6 + 8 =
        // 2. The pivot stays positive and strictly falls, which ends the loop.
        addColumn(c, i, -intutils::divide(d_m(i, c), p));
        exchangeColumns(i, c);
        continue;
      }
      ulong32 r = i + 1;
      while (r < n && d_m(r, i) % p == 0) ++r;
      if (r < n) {
        addRow(r, i, -intutils::divide(d_m(r, i), p));
        exchangeRows(i, r);
        // The exchange brought a new row i, so its divisibility must be tested again from the
        // start.
        continue;
      }
      break;
    }
    // The pivot now divides all of row i and column i, so the quotients below are exact.
    const int p = d_m(i, i);
    for (ulong32 c = i + 1; c < n; ++c)
      if (d_m(i, c) != 0) addColumn(c, i, -(d_m(i, c) / p));
    // Row i is already zero beside the pivot, so these steps change d_m in column i only.
    for (ulong32 r = i + 1; r < n; ++r)
      if (d_m(r, i) != 0) addRow(r, i, -(d_m(r, i) / p));
  }

  // Adds rows to row i until the pivot divides the lower-right block, then
  // divides the block by the pivot.
  void reduceBlock(ulong32 i) {
    const ulong32 n = d_m.numRows();
    for (;;) {
      const int p = d_m(i, i);
      // 1 divides everything, and dividing the block by it would change nothing.
      if (p == 1) return;
      ulong32 r = n;
      for (ulong32 c = i + 1; c < n && r == n; ++c)
        for (ulong32 k = i + 1; k < n; ++k)
          if (d_m(k, c) % p != 0) {
            r = k;
            break;
          }
      if (r == n) break;
      // Row i is zero beside the pivot and row r is zero in column i, so the sum keeps the pivot
      // and brings in an entry it does not divide. With pivot 2 and entry 3, the next reduction
      // yields pivot 1. Each pass lowers the pivot, so the loop ends.
      addRow(i, r, 1);
      reduceAndClear(i);
    }
    // Dividing the block keeps later entries small and leaves quotients on the diagonal: factors 2
    // and 6 are stored as 2 and 3. invert multiplies them back together.
    const int p = d_m(i, i);
    for (ulong32 r = i + 1; r < n; ++r)
      for (ulong32 c = i + 1; c < n; ++c) d_m(r, c) /= p;
  }

 private:
  // Row steps act from the left and are repeated on d_u, column steps act from the right and are
  // repeated on d_v. Changing d_m alone would break the product formed in invert.
  void exchangeRows(ulong32 i, ulong32 k) {
    d_m.swapRows(i, k);
    d_u.swapRows(i, k);
  }
  void exchangeColumns(ulong32 j, ulong32 k) {
    d_m.swapColumns(j, k);
    d_v.swapColumns(j, k);
  }
  void addRow(ulong32 i, ulong32 k, int c) {
    d_m.rowOperation(i, k, c);
    d_u.rowOperation(i, k, c);
  }
  void addColumn(ulong32 j, ulong32 k, int c) {
    d_m.columnOperation(j, k, c);
    d_v.columnOperation(j, k, c);
  }

  Matrix<int>& d_m;  // not owned: the matrix being inverted
  Matrix<int>& d_u;  // not owned: the recorded row operations
  Matrix<int>& d_v;  // not owned: the recorded column operations
};

}  // namespace

// Works in place, so a caller that still needs the original must keep a copy, as invConjugate
// does. For example, diag(2, 3) reduces to diag(1, 6), giving d = 6 and the result diag(3, 2).
template <>
void Matrix<int>::invert(int& d) {
  assert(d_rows == d_columns);
  const ulong32 n = d_rows;
  // d is later read from the last diagonal entry, which an empty matrix lacks.
  if (n == 0) {
    d = 1;
    return;
  }
  Matrix<int> u, v;
  identityMatrix(u, n);
  identityMatrix(v, n);
  Inverter steps(*this, u, v);
  for (ulong32 i = 0; i < n; ++i) {
    // A zero block before step n means that the rank is only i, and preparePivot would find no
    // pivot.
    if (isZero(i, i)) {
      d = 0;
      return;
    }
    steps.preparePivot(i);
    steps.reduceAndClear(i);
    steps.reduceBlock(i);
  }
  // The diagonal holds the successive quotients of the invariant factors;
  // their products must fit in an int, or the divisions below would fail.
  std::int64_t factor = 1;
  for (ulong32 j = 0; j < n; ++j) {
    // Both operands fit in an int, so the 64-bit product is exact and the range test sees its true
    // value.
    factor *= (*this)(j, j);
    if (factor <= 0 || factor > INT_MAX)
      throw std::overflow_error("matrix inversion: denominator overflow");
    (*this)(j, j) = static_cast<int>(factor);
  }
  // Each factor divides the next, so the last one is a multiple of all and the quotients below are
  // exact. It is saved first because the loop overwrites it: factors 2, 6 become 3, 1.
  d = (*this)(n - 1, n - 1);
  for (ulong32 j = 0; j < n; ++j) (*this)(j, j) = d / (*this)(j, j);
  // From u * M * v = D follows M^-1 = v * D^-1 * u. The diagonal now holds d * D^-1, so the
  // product is d * M^-1, and v must stand on the left.
  Matrix<int> result = v * *this * u;
  swap(result);
}

template <>
void Matrix<int>::invert() {
  int d;
  invert(d);
}

void identityMatrix(Matrix<int>& m, ulong32 n) {
  // The resize with a fill value discards old entries; the two-argument one would keep them.
  m.resize(n, n, 0);
  for (ulong32 i = 0; i < n; ++i) m(i, i) = 1;
}

void initBasis(latticetypes::WeightList& b, ulong32 n) {
  b.assign(n, latticetypes::LatticeElt(n, 0));
  for (ulong32 i = 0; i < n; ++i) b[i][i] = 1;
}

Matrix<int>& invConjugate(Matrix<int>& q, const Matrix<int>& p) {
  assert(p.numRows() == p.numColumns() && p.numRows() == q.numRows() &&
         q.numRows() == q.numColumns());
  // p is needed unchanged for the last product, so a copy is inverted.
  Matrix<int> inverse(p);
  int d;
  inverse.invert(d);
  if (d == 0) throw std::domain_error("singular change of basis matrix");
  // Division comes last because p^-1 alone may not be integral. For p = diag(1, 2) and q with rows
  // (0, 1), (2, 0), d is 2 and the products give (0, 4), (2, 0), hence (0, 2), (1, 0).
  inverse *= q;
  inverse *= p;
  inverse /= d;
  // q is first modified here, after the last step that can throw.
  q.swap(inverse);
  return q;
}

template class Matrix<int>;

// The unsigned members are listed singly, since instantiating the whole class would also compile
// the change-of-basis constructor, which needs int entries. Using a further member defined here
// with ulong32 elsewhere requires another line.
template void Matrix<ulong32>::resize(ulong32, ulong32);
template void Matrix<ulong32>::resize(ulong32, ulong32, const ulong32&);
template Matrix<ulong32>::Matrix(const Matrix&, ulong32, ulong32, ulong32,
                                 ulong32);
template void Matrix<ulong32>::copy(const Matrix&, ulong32, ulong32);
template void Matrix<ulong32>::column(std::vector<ulong32>&, ulong32) const;
template void Matrix<ulong32>::apply(std::vector<ulong32>&,
                                     const std::vector<ulong32>&) const;
template Matrix<ulong32> Matrix<ulong32>::operator*(const Matrix&) const;
template Matrix<ulong32>& Matrix<ulong32>::operator*=(const Matrix&);
template void Matrix<ulong32>::transpose();
template Matrix<ulong32> Matrix<ulong32>::transposed() const;
template void Matrix<ulong32>::permute(const setutils::Permutation&);
template void Matrix<ulong32>::swapRows(ulong32, ulong32);
template void Matrix<ulong32>::swapColumns(ulong32, ulong32);
template void Matrix<ulong32>::rowOperation(ulong32, ulong32, const ulong32&);
template void Matrix<ulong32>::columnOperation(ulong32, ulong32,
                                               const ulong32&);
template void Matrix<ulong32>::eraseRow(ulong32);
template void Matrix<ulong32>::eraseColumn(ulong32);
template bool Matrix<ulong32>::isZero(ulong32, ulong32) const;

}  // namespace matrix
}  // namespace kalvor
