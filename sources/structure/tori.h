// Real tori: a lattice Z^n with an involution tau.
//
// A RealTorus holds tau (an n x n integer matrix acting on column vectors),
// bases of its +1 and -1 eigenlattices with the coordinate maps onto them
// (from Smith normal forms of tau + I and tau - I), the number of complex
// factors, and its component group V/W inside (Z/2)^n: V is the kernel of
// (tau + I) mod 2, W the span of the +1 eigenlattice mod 2. Everything is
// computed once, at construction. The free functions compute eigenlattice
// bases and the same component group for any square matrix.
//
// With k+ and k- the ranks of the eigenlattices and z the complex rank, the
// compact rank is k+ - z and the split rank k- - z; for an involution the
// component group has dimension equal to the split rank. The rank is at most
// RANK_MAX, the width of the Z/2 vectors. Nothing checks that tau is an
// involution.
#pragma once

#include "bitvector.h"
#include "constants.h"
#include "latticetypes.h"
#include "matrix.h"
#include "subquotient.h"
#include "tags.h"

namespace kalvor {
namespace tori {

typedef subquotient::Subquotient<RANK_MAX> ComponentGroup;

class RealTorus {
 public:
  // The torus of the square matrix tau (rank at most RANK_MAX).
  explicit RealTorus(const matrix::Matrix<int>& tau);

  // The dual torus: the involution -T.involution()^t on the dual lattice.
  RealTorus(const RealTorus& T, tags::DualTag);

  RealTorus(const RealTorus&) = default;
  RealTorus(RealTorus&&) = default;
  RealTorus& operator=(const RealTorus&) = default;
  RealTorus& operator=(RealTorus&&) = default;

  void swap(RealTorus& other) noexcept;

  // cm := the matrix over Z/2, in the canonical bases of the two component
  // groups, of the map from this torus's component group to dest's that the
  // integer matrix lm (dest.rank() rows, rank() columns, compatible with the
  // two involutions) induces. cm has dim(dest's group) rows and one column
  // per canonical basis vector of this torus's group.
  void componentMap(bitvector::BitMatrix<RANK_MAX>& cm,
                    const matrix::Matrix<int>& lm, const RealTorus& dest) const;

  ulong32 rank() const { return d_rank; }
  // The number of complex factors.
  ulong32 complexRank() const { return d_complexRank; }
  ulong32 compactRank() const {
    return static_cast<ulong32>(d_plusBasis.size()) - d_complexRank;
  }
  ulong32 splitRank() const {
    return static_cast<ulong32>(d_minusBasis.size()) - d_complexRank;
  }
  const matrix::Matrix<int>& involution() const { return d_involution; }
  const latticetypes::WeightList& plusBasis() const { return d_plusBasis; }
  const latticetypes::WeightList& minusBasis() const { return d_minusBasis; }
  // Rows map a vector of the +1 (resp. -1) eigenlattice to its coordinates in
  // the plus (resp. minus) basis.
  const matrix::Matrix<int>& toPlus() const { return d_toPlus; }
  const matrix::Matrix<int>& toMinus() const { return d_toMinus; }
  // The component group V/W.
  const ComponentGroup& componentGroup() const { return d_topology; }

 private:
  ulong32 d_rank;
  ulong32 d_complexRank;
  matrix::Matrix<int> d_involution;
  latticetypes::WeightList d_plusBasis;
  latticetypes::WeightList d_minusBasis;
  matrix::Matrix<int> d_toPlus;   // k+ x n
  matrix::Matrix<int> d_toMinus;  // k- x n
  ComponentGroup d_topology;

  void build();
};

inline void swap(RealTorus& a, RealTorus& b) noexcept { a.swap(b); }

// Appends to b a basis of the +1 eigenlattice of the square matrix tau: the
// first vectors of the basis adapted to the Smith normal form of tau + I.
void plusBasis(latticetypes::WeightList& b, const matrix::Matrix<int>& tau);

// Appends to b a basis of the -1 eigenlattice of tau (from tau - I).
void minusBasis(latticetypes::WeightList& b, const matrix::Matrix<int>& tau);

// The -1 eigenlattice basis of tau as a new list.
latticetypes::WeightList minusBasis(const matrix::Matrix<int>& tau);

// The +1 eigenlattice basis of tau as a new list.
latticetypes::WeightList plsuBasis(const matrix::Matrix<int>& tau);

// qp := the matrix, in T's plus basis, of q restricted to T's +1
// eigenlattice; q must map that lattice into itself. qp may not be q.
void plusMatrix(matrix::Matrix<int>& qp, const matrix::Matrix<int>& q,
                const RealTorus& T);

// The same for the -1 eigenlattice, in T's minus basis.
void minusMatrix(matrix::Matrix<int>& qm, const matrix::Matrix<int>& q,
                 const RealTorus& T);

// dpi0 := the component group of the real torus of the square matrix q,
// built as a torus's component group; the previous contents are discarded.
void dualPi0(ComponentGroup& dpi0, const matrix::Matrix<int>& q);

}  // namespace tori
}  // namespace kalvor
