// Smith normal form of an integer matrix with an adapted basis.
//
// The matrix M (m rows) stands for the lattice L spanned by its columns,
// column j being the vector sum over i of M(i, j) * b[i] for a basis
// b[0], ..., b[m-1] that the caller owns. smithNormal finds the invariant
// factors of L and rewrites the basis in place, by unimodular changes, so
// that L is spanned by the invariant factors times the first new vectors.
// The sequence of reduction steps is fixed: the adapted basis is not unique,
// and printed output depends on this one.
#pragma once

#include <vector>

#include "matrix.h"

namespace kalvor {
namespace smithnormal {

// Appends to invf the invariant factors c_0 | c_1 | ... | c_(k-1) of the
// lattice L of the columns of M (k the rank of M, each c_i > 0) and changes
// b[0] .. b[m-1] into a basis of the same lattice such that L is spanned by
// c_i * b[i], i < k. M is unchanged; a zero or empty M appends nothing and
// leaves the basis alone. Precondition: b gives at least m vectors of equal
// length.
template <typename C>
void smithNormal(std::vector<C>& invf,
                 typename std::vector<std::vector<C>>::iterator b,
                 const matrix::Matrix<C>& M);

// The same for the matrix whose columns are the vectors of gens.
template <typename C>
void smithNormal(std::vector<C>& invf,
                 typename std::vector<std::vector<C>>::iterator b,
                 const std::vector<std::vector<C>>& gens);

}  // namespace smithnormal
}  // namespace kalvor
