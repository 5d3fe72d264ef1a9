// Cartan matrices of the simple types and pre-root data.
//
// The Cartan matrix of a Lie type has entry (i, j) = <alpha_i, alpha_j^vee>,
// the nodes of each simple factor in Bourbaki numbering, torus coordinates
// giving zero rows and columns. A pre-root datum holds the simple roots of a
// Lie type in a chosen basis of the weight lattice and the simple coroots in
// the dual basis, one of each per node of a simple factor, in node order;
// the root datum is built from it.
#pragma once

#include <utility>

#include "latticetypes.h"
#include "lietype.h"
#include "matrix.h"

namespace kalvor {
namespace prerootdata {

// M := the Cartan matrix of one factor, of size rank(t). Throws
// std::invalid_argument when the rank is not allowed for the letter
// (lietype::checkRank), or the letter is none of A-G, f, g, T.
void cartanMatrix(matrix::Matrix<int>& M, const lietype::SimpleLieType& t);

// M := the block-diagonal Cartan matrix of the factors of lt, in order.
// Throws std::invalid_argument for a bad factor or a rank above RANK_MAX.
void cartanMatrix(matrix::Matrix<int>& M, const lietype::LieType& lt);

class PreRootDatum {
 public:
  // The datum of rank 0, without roots.
  PreRootDatum() = default;

  // The simple roots and coroots of lt in the lattice basis b: rank(lt)
  // vectors of length rank(lt) in the simply connected coordinates of lt,
  // linearly independent, spanning a lattice that contains every simple
  // root. Throws std::domain_error when b is singular, std::invalid_argument
  // when b has the wrong size or misses a simple root, or lt is refused by
  // cartanMatrix, and std::overflow_error when the entries of b are too large
  // to invert it (matrix::Matrix::invert).
  PreRootDatum(const lietype::LieType& lt, const latticetypes::WeightList& b);

  void swap(PreRootDatum& other) noexcept {
    d_roots.swap(other.d_roots);
    d_coroots.swap(other.d_coroots);
    std::swap(d_rank, other.d_rank);
  }

  // Simple root k in the lattice basis, k < semisimple rank.
  const latticetypes::WeightList& simpleRoots() const { return d_roots; }
  // Simple coroot k in the dual basis.
  const latticetypes::WeightList& simpleCoroots() const { return d_coroots; }
  ulong32 rank() const { return d_rank; }

 private:
  latticetypes::WeightList d_roots;
  latticetypes::WeightList d_coroots;
  ulong32 d_rank = 0;
};

inline void swap(PreRootDatum& a, PreRootDatum& b) noexcept { a.swap(b); }

}  // namespace prerootdata
}  // namespace kalvor
