#include "tori.h"

#include <cassert>
#include <cstddef>
#include <utility>

#include "smithnormal.h"

namespace kalvor {
namespace tori {

namespace {

typedef bitvector::BitVector<RANK_MAX> Vector;
typedef bitvector::BitMatrix<RANK_MAX> BitMatrix;

// tau + c * I.
matrix::Matrix<int> shiftedDiagonal(const matrix::Matrix<int>& tau, int c) {
  matrix::Matrix<int> m(tau);
  for (ulong32 i = 0; i < m.numColumns(); ++i) m(i, i) += c;
  return m;
}

// Appends to b the basis of the lattice Z^n adapted to the Smith normal form
// of m (n = the number of rows of m); returns the number of invariant
// factors k. The first k vectors span the saturation of the column span.
std::size_t adaptedBasis(latticetypes::WeightList& b,
                         const matrix::Matrix<int>& m) {
  latticetypes::WeightList basis;
  matrix::initBasis(basis, m.numRows());
  std::vector<int> invf;
  smithnormal::smithNormal(invf, basis.begin(), m);
  b.swap(basis);
  return invf.size();
}

// For an involution the columns of tau + c * I (c = 1 or -1) span a
// sublattice of finite index of the eigenlattice of c: its basis is the
// first vectors of the adapted basis, and the matching rows of the inverse
// of the whole adapted basis give coordinates on it.
void fullEigenBasis(latticetypes::WeightList& basis, matrix::Matrix<int>& to,
                    const matrix::Matrix<int>& tau, int c) {
  const ulong32 n = tau.numColumns();
  latticetypes::WeightList adapted;
  const std::size_t k = adaptedBasis(adapted, shiftedDiagonal(tau, c));

  matrix::Matrix<int> p(adapted);  // unimodular: columns are a basis of Z^n
  p.invert();
  matrix::Matrix<int>(p, 0, 0, static_cast<ulong32>(k), n).swap(to);

  adapted.resize(k);
  basis.swap(adapted);
}

// The +1 eigenlattice basis of tau and the coordinates on it.
void fullPlusBasis(latticetypes::WeightList& basis, matrix::Matrix<int>& toPlus,
                   const matrix::Matrix<int>& tau) {
  fullEigenBasis(basis, toPlus, tau, 1);
}

// The -1 eigenlattice basis of tau and the coordinates on it.
void fullMinusBasis(latticetypes::WeightList& basis,
                    matrix::Matrix<int>& toMinus,
                    const matrix::Matrix<int>& tau) {
  fullEigenBasis(basis, toMinus, tau, -1);
}

void eigenBasis(latticetypes::WeightList& b, const matrix::Matrix<int>& tau,
                int c) {
  latticetypes::WeightList adapted;
  const std::size_t k = adaptedBasis(adapted, shiftedDiagonal(tau, c));
  b.insert(b.end(), adapted.begin(), adapted.begin() + k);
}

// V/W in (Z/2)^n, n = the number of rows of tau: V the kernel of
// (tau + I) mod 2, W the span of plus mod 2.
ComponentGroup makeTopology(const latticetypes::WeightList& plus,
                            const matrix::Matrix<int>& tau) {
  const ulong32 n = tau.numRows();
  assert(n <= RANK_MAX);

  bitvector::BitVectorList<RANK_MAX> w;
  w.reserve(plus.size());
  for (const latticetypes::LatticeElt& v : plus) w.push_back(Vector(v));

  BitMatrix q(tau);
  BitMatrix id;
  bitvector::identityMatrix(id, n);
  q += id;

  bitvector::BitVectorList<RANK_MAX> v;
  q.kernel(v);

  return ComponentGroup(v, w, n);
}

// qr := the matrix of q on the sublattice with the given basis, in that
// basis; to maps the sublattice onto its coordinates.
void restrictedMatrix(matrix::Matrix<int>& qr, const matrix::Matrix<int>& q,
                      const latticetypes::WeightList& basis,
                      const matrix::Matrix<int>& to, ulong32 rank) {
  const ulong32 k = static_cast<ulong32>(basis.size());
  matrix::Matrix<int> result(k, k);
  latticetypes::LatticeElt u(rank);
  latticetypes::LatticeElt y(k);
  for (ulong32 i = 0; i < k; ++i) {
    q.apply(u, basis[i]);
    to.apply(y, u);
    for (ulong32 j = 0; j < k; ++j) result(j, i) = y[j];
  }
  qr.swap(result);
}

matrix::Matrix<int> negatedTranspose(const matrix::Matrix<int>& tau) {
  matrix::Matrix<int> q = tau.transposed();
  q.negate();
  return q;
}

}  // namespace

RealTorus::RealTorus(const matrix::Matrix<int>& tau)
    : d_rank(tau.numColumns()), d_complexRank(d_rank), d_involution(tau) {
  build();
}

RealTorus::RealTorus(const RealTorus& T, tags::DualTag)
    : d_rank(T.d_rank),
      d_complexRank(d_rank),
      d_involution(negatedTranspose(T.d_involution)) {
  build();
}

void RealTorus::build() {
  fullPlusBasis(d_plusBasis, d_toPlus, d_involution);
  fullMinusBasis(d_minusBasis, d_toMinus, d_involution);
  makeTopology(d_plusBasis, d_involution).swap(d_topology);
  d_complexRank = d_rank - d_topology.space().dimension();
}

void RealTorus::swap(RealTorus& other) noexcept {
  std::swap(d_rank, other.d_rank);
  std::swap(d_complexRank, other.d_complexRank);
  d_involution.swap(other.d_involution);
  d_plusBasis.swap(other.d_plusBasis);
  d_minusBasis.swap(other.d_minusBasis);
  d_toPlus.swap(other.d_toPlus);
  d_toMinus.swap(other.d_toMinus);
  d_topology.swap(other.d_topology);
}

void RealTorus::componentMap(BitMatrix& cm, const matrix::Matrix<int>& lm,
                             const RealTorus& dest) const {
  const BitMatrix r(lm);
  subquotient::subquotientMap(cm, d_topology, dest.d_topology, r);
}

void plusBasis(latticetypes::WeightList& b, const matrix::Matrix<int>& tau) {
  eigenBasis(b, tau, 1);
}

void minusBasis(latticetypes::WeightList& b, const matrix::Matrix<int>& tau) {
  eigenBasis(b, tau, -1);
}

latticetypes::WeightList minusBasis(const matrix::Matrix<int>& tau) {
  latticetypes::WeightList b;
  minusBasis(b, tau);
  return b;
}

latticetypes::WeightList plsuBasis(const matrix::Matrix<int>& tau) {
  latticetypes::WeightList b;
  plusBasis(b, tau);
  return b;
}

void plusMatrix(matrix::Matrix<int>& qp, const matrix::Matrix<int>& q,
                const RealTorus& T) {
  restrictedMatrix(qp, q, T.plusBasis(), T.toPlus(), T.rank());
}

void minusMatrix(matrix::Matrix<int>& qm, const matrix::Matrix<int>& q,
                 const RealTorus& T) {
  restrictedMatrix(qm, q, T.minusBasis(), T.toMinus(), T.rank());
}

void dualPi0(ComponentGroup& dpi0, const matrix::Matrix<int>& q) {
  latticetypes::WeightList plus;
  plusBasis(plus, q);
  makeTopology(plus, q).swap(dpi0);
}

}  // namespace tori
}  // namespace kalvor
