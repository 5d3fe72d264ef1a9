#include "smithnormal.h"

#include <utility>

#include "intutils.h"

namespace kalvor {
namespace smithnormal {

namespace {

// Throughout, A is the working matrix and b points at the basis vector of
// row 0 of A. A row operation "row r -= q * row 0" on A is mirrored on the
// basis by b[0] += q * b[r]; exchanging rows exchanges the basis vectors;
// column operations change the generators only.

template <typename C>
using Basis = typename std::vector<std::vector<C>>::iterator;

// v[i] += c * w[i] for i below the length of w.
template <typename C>
void addMultiple(std::vector<C>& v, const std::vector<C>& w, C c) {
  for (std::size_t i = 0; i < w.size(); ++i)
    v[i] = intutils::wrapAdd(v[i], intutils::wrapMul(c, w[i]));
}

// Moves the first entry of least non-zero absolute value to (0, 0) and makes
// it positive by negating column 0.
template <typename C>
void prepareMatrix(Basis<C> b, matrix::Matrix<C>& A) {
  const typename matrix::Matrix<C>::index_pair p = A.absMinPos(0, 0);
  if (p.first != 0) {
    A.swapRows(0, p.first);
    b[0].swap(b[p.first]);
  }
  if (p.second != 0) A.swapColumns(0, p.second);
  if (A(0, 0) < 0) A.changeColumnSign(0);
}

// The first entry of row 0 right of A(0, 0), then of column 0 below it, that
// A(0, 0) does not divide; (rows, columns) when there is none.
template <typename C>
typename matrix::Matrix<C>::index_pair findReduction(
    const matrix::Matrix<C>& A) {
  const C p = A(0, 0);
  for (ulong32 c = 1; c < A.numColumns(); ++c)
    if (A(0, c) % p != 0) return {0, c};
  for (ulong32 r = 1; r < A.numRows(); ++r)
    if (A(r, 0) % p != 0) return {r, 0};
  return {A.numRows(), A.numColumns()};
}

template <typename C>
bool hasReduction(const matrix::Matrix<C>& A) {
  return findReduction(A).first != A.numRows();
}

// Row r -= q * row 0 with q the floor quotient by A(0, 0), then rows 0 and r
// exchanged: the positive remainder becomes the pivot.
template <typename C>
void rowReduce(Basis<C> b, matrix::Matrix<C>& A, ulong32 r) {
  const C q = intutils::divide(A(r, 0), A(0, 0));
  A.rowOperation(r, 0, -q);
  addMultiple(b[0], b[r], q);
  A.swapRows(0, r);
  b[0].swap(b[r]);
}

// Column c -= q * column 0 with q the floor quotient by A(0, 0), then
// columns 0 and c exchanged.
template <typename C>
void columnReduce(matrix::Matrix<C>& A, ulong32 c) {
  const C q = intutils::divide(A(0, c), A(0, 0));
  A.columnOperation(c, 0, -q);
  A.swapColumns(0, c);
}

template <typename C>
void reduce(Basis<C> b, matrix::Matrix<C>& A,
            const typename matrix::Matrix<C>::index_pair& p) {
  if (p.first == 0)
    columnReduce(A, p.second);
  else
    rowReduce(b, A, p.first);
}

// Clears row 0 and column 0 apart from A(0, 0), which divides them.
template <typename C>
void blockShape(Basis<C> b, matrix::Matrix<C>& A) {
  const C p = A(0, 0);
  for (ulong32 c = 1; c < A.numColumns(); ++c)
    if (A(0, c) != 0) A.columnOperation(c, 0, -(A(0, c) / p));
  // Row 0 is now zero apart from the pivot, so clearing A(r, 0) is the
  // whole row operation.
  for (ulong32 r = 1; r < A.numRows(); ++r)
    if (A(r, 0) != 0) {
      const C q = A(r, 0) / p;
      A(r, 0) = 0;
      addMultiple(b[0], b[r], q);
    }
}

// The first entry of the block of rows >= 1 and columns >= 1, in
// column-major order, that A(0, 0) does not divide; (rows, columns) when
// there is none.
template <typename C>
typename matrix::Matrix<C>::index_pair findBlockReduction(
    const matrix::Matrix<C>& A) {
  const C p = A(0, 0);
  for (ulong32 c = 1; c < A.numColumns(); ++c)
    for (ulong32 r = 1; r < A.numRows(); ++r)
      if (A(r, c) % p != 0) return {r, c};
  return {A.numRows(), A.numColumns()};
}

template <typename C>
bool hasBlockReduction(const matrix::Matrix<C>& A) {
  return findBlockReduction(A).first != A.numRows();
}

// Adds the column of the offending entry to column 0.
template <typename C>
void blockReduce(matrix::Matrix<C>& A,
                 const typename matrix::Matrix<C>::index_pair& p) {
  A.columnOperation(0, p.second, 1);
}

// Brings a non-zero A to a positive A(0, 0) that divides every other entry,
// with the rest of row 0 and of column 0 zero.
template <typename C>
void smithStep(Basis<C> b, matrix::Matrix<C>& A) {
  for (;;) {
    prepareMatrix<C>(b, A);
    while (hasReduction(A)) reduce<C>(b, A, findReduction(A));
    blockShape<C>(b, A);
    if (A(0, 0) == 1 || !hasBlockReduction(A)) return;
    blockReduce(A, findBlockReduction(A));
  }
}

}  // namespace

template <typename C>
void smithNormal(std::vector<C>& invf,
                 typename std::vector<std::vector<C>>::iterator b,
                 const matrix::Matrix<C>& M) {
  matrix::Matrix<C> A(M);
  C p = 1;
  while (!A.isZero(0, 0)) {
    smithStep<C>(b, A);
    const C v = A(0, 0);
    A.eraseRow(0);
    A.eraseColumn(0);
    A /= v;
    p = intutils::wrapMul(p, v);
    invf.push_back(p);
    ++b;
  }
}

template <typename C>
void smithNormal(std::vector<C>& invf,
                 typename std::vector<std::vector<C>>::iterator b,
                 const std::vector<std::vector<C>>& gens) {
  smithNormal(invf, b, matrix::Matrix<C>(gens));
}

template void smithNormal(std::vector<int>&, latticetypes::WeightList::iterator,
                          const matrix::Matrix<int>&);
template void smithNormal(std::vector<int>&, latticetypes::WeightList::iterator,
                          const latticetypes::WeightList&);

}  // namespace smithnormal
}  // namespace kalvor
