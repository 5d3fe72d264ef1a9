// Sublattices and changes of lattice basis.
//
// The orthogonal of a list of vectors, coordinates of vectors in another
// basis and back, and two helpers on lists of rational vectors. A basis is a
// range of vectors; as a matrix it has the vectors as its columns, so P * x
// is the vector with coordinates x in the basis.
#pragma once

#include <stdexcept>
#include <vector>

#include "latticetypes.h"
#include "matrix.h"
#include "tags.h"

namespace kalvor {
namespace lattice {

// out := a basis of the integer vectors w of length r with <v, w> = 0 for
// every v in vs: r - k vectors, k the rank of vs (the standard basis of Z^r
// when vs is empty). The vectors of vs have length r.
void perp(latticetypes::WeightList& out, const latticetypes::WeightList& vs,
          unsigned r);

// M := the matrix whose column i is the numerator of v[i] (denominators
// ignored); 0 x 0 when v is empty.
void numeratorMatrix(matrix::Matrix<int>& M,
                     const std::vector<latticetypes::RatLatticeElt>& v);

// out := the vectors of in rewritten over the least common multiple of
// their (positive) denominators, 1 when in is empty. out may be in.
void toCommonDenominator(std::vector<latticetypes::RatLatticeElt>& out,
                         const std::vector<latticetypes::RatLatticeElt>& in);

// Writes to out, for each v of [first, last), the coordinates P^-1 * v of v
// in the basis [bfirst, blast). The vectors must lie in the lattice of the
// basis (otherwise the coordinates are truncated toward zero). Throws
// std::domain_error when the basis is singular.
template <typename I, typename O, typename B>
void baseChange(I first, I last, O out, B bfirst, B blast) {
  matrix::Matrix<int> P(bfirst, blast, tags::IteratorTag());
  int d;
  P.invert(d);
  if (d == 0) throw std::domain_error("base change: singular basis");
  for (; first != last; ++first) {
    latticetypes::LatticeElt w(P.numRows());
    P.apply(w, *first);
    using latticetypes::operator/=;
    w /= d;
    *out = w;
    ++out;
  }
}

// Assigns to *out, in turn, for each v of [first, last), the vector P * v
// whose coordinates in the basis [bfirst, blast) are v.
template <typename I, typename O, typename B>
void inverseBaseChange(I first, I last, O out, B bfirst, B blast) {
  const matrix::Matrix<int> P(bfirst, blast, tags::IteratorTag());
  for (; first != last; ++first) {
    latticetypes::LatticeElt w(P.numRows());
    P.apply(w, *first);
    *out = w;
    ++out;
  }
}

}  // namespace lattice
}  // namespace kalvor
