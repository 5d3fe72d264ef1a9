// Dense matrices of integers (int) and of unsigned 32-bit numbers.
//
// Entries are stored row by row: entry (i, j) is data[i * columns + j]. A
// matrix built from a list of vectors takes them as its COLUMNS, and every
// matrix acts on column vectors from the left. No operation checks indices
// or sizes (asserts aside), and no arithmetic detects overflow: sums and
// products wrap modulo 2^32 (computed in unsigned arithmetic).
//
// The int matrices carry the row and column reductions, inversion up to a
// denominator and conjugation by a change of basis; the unsigned ones only
// the shape operations and products.
#pragma once

#include <utility>
#include <vector>

#include "constants.h"
#include "latticetypes.h"
#include "setutils.h"
#include "tags.h"

namespace kalvor {
namespace matrix {

template <typename T>
class Matrix {
 public:
  // A position (row, column).
  typedef std::pair<ulong32, ulong32> index_pair;

  // The 0 x 0 matrix.
  Matrix() : d_rows(0), d_columns(0) {}

  // The r x c matrix with every entry 0.
  Matrix(ulong32 r, ulong32 c) : d_data(std::size_t(r) * c), d_rows(r), d_columns(c) {}

  // The matrix whose column j is b[j]: |b[0]| rows and |b| columns, 0 x 0
  // when b is empty. Precondition: all vectors have the length of b[0].
  explicit Matrix(const std::vector<std::vector<T>>& b);

  // The same for the vectors of the range [first, last), in order; any
  // forward range whose values are vectors of T works.
  template <typename I>
  Matrix(I first, I last, tags::IteratorTag);

  // The matrix of m in the basis b: P^-1 * m * P with P the matrix of the
  // columns b (see invConjugate; throws std::domain_error when P is singular).
  Matrix(const Matrix& m, const std::vector<std::vector<T>>& b);

  // Rows r0 .. r1 - 1 and columns c0 .. c1 - 1 of m.
  Matrix(const Matrix& m, ulong32 r0, ulong32 c0, ulong32 r1, ulong32 c1);

  Matrix(const Matrix&) = default;
  Matrix(Matrix&&) noexcept = default;
  Matrix& operator=(const Matrix&) = default;
  Matrix& operator=(Matrix&&) noexcept = default;
  virtual ~Matrix() = default;

  void swap(Matrix& m) noexcept {
    d_data.swap(m.d_data);
    std::swap(d_rows, m.d_rows);
    std::swap(d_columns, m.d_columns);
  }

  ulong32 numRows() const { return d_rows; }
  ulong32 numColumns() const { return d_columns; }

  const T& operator()(ulong32 i, ulong32 j) const {
    return d_data[std::size_t(i) * d_columns + j];
  }
  T& operator()(ulong32 i, ulong32 j) {
    return d_data[std::size_t(i) * d_columns + j];
  }

  bool operator==(const Matrix& m) const {
    return d_rows == m.d_rows && d_columns == m.d_columns &&
           d_data == m.d_data;
  }
  bool operator!=(const Matrix& m) const { return !(*this == m); }

  // Makes the matrix r x c keeping the flat (row-major) positions of the
  // entries: the data is cut to r * c entries or padded with zeros.
  void resize(ulong32 r, ulong32 c);

  // Makes the matrix r x c with every entry v.
  void resize(ulong32 r, ulong32 c, const T& v);

  // this(r + i, c + j) := m(i, j) for every entry of m. Precondition: this
  // matrix is large enough.
  void copy(const Matrix& m, ulong32 r, ulong32 c);

  // v := column j (resized to the number of rows).
  void column(std::vector<T>& v, ulong32 j) const;

  // w[i] := sum over j of this(i, j) * v[j], for i below the number of rows.
  // w may be v. w is not resized: it must hold at least as many entries as
  // there are rows.
  void apply(std::vector<T>& w, const std::vector<T>& v) const;

  // The product this * m. Precondition: columns of this = rows of m.
  Matrix operator*(const Matrix& m) const;

  // this := this * m; returns this matrix. m may be this matrix.
  Matrix& operator*=(const Matrix& m);

  // Divides every entry by c, truncating toward zero (callers divide
  // exactly); returns this matrix.
  Matrix& operator/=(const T& c);

  // Negates every entry.
  void negate();

  // Transposes in place.
  void transpose();

  // A transposed copy.
  Matrix transposed() const;

  // Permutes rows and columns of a square matrix together:
  // new(i, j) = old(pi[i], pi[j]); the size is the column count.
  void permute(const setutils::Permutation& pi);

  void swapRows(ulong32 i, ulong32 k);
  void swapColumns(ulong32 j, ulong32 k);

  // Row i += c * row k.
  void rowOperation(ulong32 i, ulong32 k, const T& c);

  // Column j += c * column k.
  void columnOperation(ulong32 j, ulong32 k, const T& c);

  void changeRowSign(ulong32 i);
  void changeColumnSign(ulong32 j);

  // Removes row i, respectively column j.
  void eraseRow(ulong32 i);
  void eraseColumn(ulong32 j);

  // True when every entry in rows >= i and columns >= j is 0 (true for an
  // empty block).
  bool isZero(ulong32 i = 0, ulong32 j = 0) const;

  // The first position, in row-major order within the block of rows >= i
  // and columns >= j, of an entry of least non-zero absolute value;
  // (rows, columns) when the block has no non-zero entry.
  index_pair absMinPos(ulong32 i = 0, ulong32 j = 0) const;

  // True when every entry is a multiple of c. Precondition: c is not 0.
  bool divisible(const T& c) const;

  // Replaces a square matrix M by d * M^-1, d the largest invariant factor
  // of M, so that M * result = d * I. The 0 x 0 matrix gives d = 1; a
  // singular matrix gives d = 0 and is left partly reduced (meaningless).
  // Throws std::overflow_error when a product of pivots leaves the positive
  // int range (huge entries only; entries wrap earlier without notice), so
  // that the final divisions are always defined.
  void invert(T& d);

  // The same with d dropped: the inverse of a unimodular matrix.
  void invert();

 private:
  std::vector<T> d_data;
  ulong32 d_rows;
  ulong32 d_columns;
};

// Inversion exists for int entries only.
template <>
void Matrix<int>::invert(int& d);
template <>
void Matrix<int>::invert();

template <typename T>
void swap(Matrix<T>& a, Matrix<T>& b) noexcept {
  a.swap(b);
}

template <typename T>
template <typename I>
Matrix<T>::Matrix(I first, I last, tags::IteratorTag)
    : d_rows(0), d_columns(0) {
  std::vector<std::vector<T>> b;
  for (; first != last; ++first) b.push_back(*first);
  Matrix(b).swap(*this);
}

// m := the n x n identity matrix.
void identityMatrix(Matrix<int>& m, ulong32 n);

// b := the standard basis e_0, ..., e_(n-1) of Z^n.
void initBasis(latticetypes::WeightList& b, ulong32 n);

// q := p^-1 * q * p, computed as ((d p^-1) * q * p) / d with truncating
// division by the denominator d of p; returns q. The result is exact when
// it is integral. Throws std::domain_error, leaving q unchanged, when p is
// singular. Precondition: p is square of the size of q.
Matrix<int>& invConjugate(Matrix<int>& q, const Matrix<int>& p);

}  // namespace matrix
}  // namespace kalvor
