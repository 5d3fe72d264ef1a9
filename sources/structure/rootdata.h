// Root data of complex reductive groups.
//
// A RootDatum holds all roots and coroots of a group in the coordinates of
// the chosen lattice basis (weights) and of its dual basis (coweights), with
// their numbering, the positive and simple roots, the fundamental weights
// and coweights, the simple reflections as permutations of the root
// numbers, 2rho and two status flags.
//
// Numbering: in a datum built from a pre-root datum, roots are numbered in
// increasing lexicographic order of their coordinate vectors (signed, first
// coordinate first); coroot r is the coroot of root r. A dual datum keeps
// the numbers of the datum it was made from, so its root list is in general
// not sorted: every look-up of a vector in a root list is a linear search.
// Simple root k is row k of the Cartan matrix of the Lie type; this is the
// outside numbering of the Weyl group generators.
//
// A Weyl word (k_0, ..., k_m) stands for s_(k_0) ... s_(k_m), letter k the
// reflection of simple root k. Matrices act on column vectors of weight
// coordinates; R_r is the reflection matrix of root r.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <vector>

#include "bitmap.h"
#include "constants.h"
#include "lattice.h"
#include "latticetypes.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "setutils.h"
#include "tags.h"
#include "weyltypes.h"

namespace kalvor {
namespace rootdata {

// The number of a root, and of its coroot, in a datum's lists.
typedef ulong32 RootNbr;
typedef std::vector<RootNbr> RootList;
// A set of root numbers; its capacity is the number of roots.
typedef bitmap::BitMap RootSet;

// Runs over a list of root numbers and yields the vector of each root (or
// coroot) in a datum's list. Refers into the datum, which must outlive it.
template <typename I>
class RootIterator {
 public:
  typedef std::forward_iterator_tag iterator_category;
  typedef latticetypes::LatticeElt value_type;
  typedef std::ptrdiff_t difference_type;
  typedef const latticetypes::LatticeElt* pointer;
  typedef const latticetypes::LatticeElt& reference;

  RootIterator() : d_list(nullptr), d_pos() {}
  RootIterator(const latticetypes::LatticeElt* list, I pos)
      : d_list(list), d_pos(pos) {}

  reference operator*() const { return d_list[*d_pos]; }
  pointer operator->() const { return &d_list[*d_pos]; }
  RootIterator& operator++() {
    ++d_pos;
    return *this;
  }
  RootIterator operator++(int) {
    RootIterator old = *this;
    ++d_pos;
    return old;
  }
  bool operator==(const RootIterator& other) const {
    return d_pos == other.d_pos;
  }
  bool operator!=(const RootIterator& other) const {
    return d_pos != other.d_pos;
  }
  difference_type operator-(const RootIterator& other) const {
    return d_pos - other.d_pos;
  }

 private:
  const latticetypes::LatticeElt* d_list;  // not owned: start of a list
  I d_pos;
};

class RootDatum {
 public:
  typedef RootIterator<RootList::const_iterator> WeightIterator;

  // The whole datum of the pre-root datum P.
  explicit RootDatum(const prerootdata::PreRootDatum& P);

  // The dual datum of rd: roots and coroots exchanged, the same numbering.
  RootDatum(const RootDatum& rd, tags::DualTag);

  RootDatum(const RootDatum&) = default;
  RootDatum(RootDatum&&) = default;
  RootDatum& operator=(const RootDatum&) = default;
  RootDatum& operator=(RootDatum&&) = default;

  void swap(RootDatum& other) noexcept;

  // Read access.

  ulong32 rank() const { return d_rank; }
  ulong32 semisimpleRank() const { return d_semisimpleRank; }
  ulong32 numRoots() const { return d_roots.size(); }
  ulong32 numPosRoots() const { return d_roots.size() / 2; }

  const latticetypes::LatticeElt& root(RootNbr r) const {
    assert(r < numRoots());
    return d_roots[r];
  }
  const latticetypes::LatticeElt& coroot(RootNbr r) const {
    assert(r < numRoots());
    return d_coroots[r];
  }
  const latticetypes::WeightList& roots() const { return d_roots; }
  const latticetypes::WeightList& coroots() const { return d_coroots; }

  // The number of simple root k.
  RootNbr simpleRootNbr(size_t k) const {
    assert(k < d_simpleRoots.size());
    return d_simpleRoots[k];
  }
  const RootList& simpleRootList() const { return d_simpleRoots; }
  // The positive root numbers, increasing.
  const RootList& posRootList() const { return d_posRoots; }
  // The number of -alpha_r.
  RootNbr rootMinus(RootNbr r) const {
    assert(r < numRoots());
    return d_negatives[r];
  }

  // A number at or beyond the number of roots is neither positive nor simple.
  bool isPosRoot(RootNbr r) const {
    return r < numRoots() && d_posRootSet.isElement(r);
  }
  bool isSimpleRoot(RootNbr r) const {
    return r < numRoots() && d_simpleRootSet.isElement(r);
  }
  const RootSet& posRootSet() const { return d_posRootSet; }
  const RootSet& simpleRootSet() const { return d_simpleRootSet; }

  // omega_k and omega_k^vee, all with one denominator.
  const std::vector<latticetypes::RatLatticeElt>& fundamentalWeights() const {
    return d_weights;
  }
  const std::vector<latticetypes::RatLatticeElt>& fundamentalCoweights()
      const {
    return d_coweights;
  }
  const latticetypes::RatLatticeElt& fundamentalWeight(size_t k) const {
    return d_weights[k];
  }
  const latticetypes::RatLatticeElt& fundamentalCoweight(size_t k) const {
    return d_coweights[k];
  }

  // Entry j is the number of s_k(alpha_j).
  const setutils::Permutation& simpleRootPermutation(size_t k) const {
    assert(k < d_permutations.size());
    return d_permutations[k];
  }

  // The sum of the positive roots.
  const latticetypes::LatticeElt& twoRho() const { return d_twoRho; }

  const latticetypes::WeightList& radicalBasis() const { return d_radical; }
  const latticetypes::WeightList& coradicalBasis() const {
    return d_coradical;
  }

  bool isAdjoint() const { return (d_status & IsAdjoint) != 0; }
  bool isSimplyConnected() const {
    return (d_status & IsSimplyConnected) != 0;
  }

  // v := v - <v, alpha_r^vee> * alpha_r.
  void reflection(latticetypes::LatticeElt& v, RootNbr r) const;
  // w := w - <alpha_r, w> * alpha_r^vee.
  void coreflection(latticetypes::LatticeElt& w, RootNbr r) const;

  // Cartan matrices, sums and membership.

  // Entry (i, j) = <alpha_(simple i), alpha_(simple j)^vee>; 0 x 0 when the
  // datum has no roots.
  matrix::Matrix<int> cartanMatrix() const;
  // Entry (i, j) = <alpha_(rl[i]), alpha_(rl[j])^vee>.
  matrix::Matrix<int> cartanMatrix(const RootList& rl) const;

  // The sum of the positive roots among the members of S (capacity N).
  latticetypes::LatticeElt twoRho(const RootSet& S) const;
  // The sum of the positive roots among the entries of rl, repeats counted
  // again; entries at or beyond N count as not positive.
  latticetypes::LatticeElt twoRho(const RootList& rl) const;

  // Whether alpha_a + alpha_b is a root.
  bool sumIsRoot(RootNbr a, RootNbr b) const;

  // p[i] = the number of q * alpha_i, or N when that is not a root.
  RootList rootPermutation(const matrix::Matrix<int>& q) const;

  // The members r of S with <twoRho(S), alpha_r^vee> = 2, increasing: the
  // simple basis when S is the positive system of a root subsystem.
  RootList simpleBasis(RootSet S) const;
  RootList simpleBasis(const RootList& l) const;

  // Weyl words.

  // The word that toPositive gives for q * 2rho: a reduced word of q^-1 when
  // q is the matrix of a Weyl group element.
  weyl::WeylWord word_of_inverse_matrix(const matrix::Matrix<int>& q) const;
  // A reduced word of the reflection s_r.
  weyl::WeylWord reflectionWord(RootNbr r) const;

  // Matrices.

  // M := R_r, the reflection of root r on weights (rank x rank).
  void rootReflection(matrix::Matrix<int>& M, RootNbr r) const;
  matrix::Matrix<int> rootReflection(RootNbr r) const;

  // Iterators over the vectors of the simple roots (coroots) in simple-root
  // order and of the positive roots (coroots) in increasing root number.

  WeightIterator beginSimpleRoot() const {
    return WeightIterator(d_roots.data(), d_simpleRoots.begin());
  }
  WeightIterator endSimpleRoot() const {
    return WeightIterator(d_roots.data(), d_simpleRoots.end());
  }
  WeightIterator beginSimpleCoroot() const {
    return WeightIterator(d_coroots.data(), d_simpleRoots.begin());
  }
  WeightIterator endSimpleCoroot() const {
    return WeightIterator(d_coroots.data(), d_simpleRoots.end());
  }
  WeightIterator beginPosRoot() const {
    return WeightIterator(d_roots.data(), d_posRoots.begin());
  }
  WeightIterator endPosRoot() const {
    return WeightIterator(d_roots.data(), d_posRoots.end());
  }
  WeightIterator beginPosCoroot() const {
    return WeightIterator(d_coroots.data(), d_posRoots.begin());
  }
  WeightIterator endPosCoroot() const {
    return WeightIterator(d_coroots.data(), d_posRoots.end());
  }

  // Conversions.

  // The coordinates of root r in the basis of the simple roots (semisimple
  // rank entries).
  latticetypes::LatticeElt inSimpleRoots(RootNbr r) const;

  // Appends inSimpleRoots(r) to out for each root number r of [first, last).
  template <typename I, typename O>
  void toRootBasis(I first, I last, O out) const;

  // Appends, for each root number r of [first, last), the coordinates of
  // alpha_r in the basis of the roots of basis, which must be the simple
  // basis of a root subsystem containing alpha_r.
  template <typename I, typename O>
  void toRootBasis(I first, I last, O out, const RootList& basis) const;

  // Appends, for each root number r of [first, last), the vector of the
  // pairings <alpha_r, alpha_(basis[i])^vee>.
  template <typename I, typename O>
  void toSimpleWeights(I first, I last, O out, const RootList& basis) const;

 private:
  enum StatusBits : ulong32 { IsAdjoint = 1, IsSimplyConnected = 2 };

  void fillStatus();

  ulong32 d_rank;
  ulong32 d_semisimpleRank;
  latticetypes::WeightList d_radical;
  latticetypes::WeightList d_coradical;
  latticetypes::WeightList d_roots;
  latticetypes::WeightList d_coroots;
  RootList d_negatives;
  RootList d_posRoots;
  RootList d_simpleRoots;
  std::vector<latticetypes::RatLatticeElt> d_weights;
  std::vector<latticetypes::RatLatticeElt> d_coweights;
  std::vector<setutils::Permutation> d_permutations;
  RootSet d_posRootSet;
  RootSet d_simpleRootSet;
  latticetypes::LatticeElt d_twoRho;
  ulong32 d_status;
};

inline void swap(RootDatum& a, RootDatum& b) noexcept { a.swap(b); }

// Cartan matrices and types.

// M := rd.cartanMatrix(rl).
void cartanMatrix(matrix::Matrix<int>& M, const RootList& rl,
                  const RootDatum& rd);
// M := rd.cartanMatrix().
void cartanMatrix(matrix::Matrix<int>& M, const RootDatum& rd);

// lt := the Lie type of the Cartan matrix of rl, one factor per connected
// component of its diagram (in the order of their smallest entries); rl
// should be the simple basis of a root subsystem. Empty for an empty rl.
void lieType(lietype::LieType& lt, const RootList& rl, const RootDatum& rd);

// Whether the vector a + b is a root of rd.
bool sumIsRoot(const latticetypes::LatticeElt& a,
               const latticetypes::LatticeElt& b, const RootDatum& rd);

// Root subsystems.

// rl := the simple basis, increasing, of the positive roots among S. S is
// taken to the capacity N first.
void rootBasis(RootList& rl, RootSet S, const RootDatum& rd);
void rootBasis(RootList& rl, const RootList& l, const RootDatum& rd);

// out := the entries of b, in b's order, orthogonal to every root of a
// (<alpha_r, alpha_x^vee> = 0). out may be a or b.
void makeOrthogonal(RootList& out, const RootList& a, const RootList& b,
                    const RootDatum& rd);

// Rewrites a list of mutually orthogonal roots into a strongly orthogonal
// one: a pair (a, b) whose sum is a root becomes (a + b, a - b). A pair
// whose difference is not a root (never for orthogonal roots) is kept.
void strongOrthogonalize(RootList& rl, const RootDatum& rd);

// Weyl words.

// ww := the word of an element x with x * v dominant: v is reflected
// repeatedly by the lowest-indexed simple root whose coroot pairs negatively
// with it, and the letters are then reversed. Reduced for v in the orbit of
// 2rho.
void toPositive(weyl::WeylWord& ww, const latticetypes::LatticeElt& v,
                const RootDatum& rd);

// ww := rd.reflectionWord(r).
void toWeylWord(weyl::WeylWord& ww, RootNbr r, const RootDatum& rd);

// Matrices.

// M := R_r.
void reflectionMatrix(matrix::Matrix<int>& M, RootNbr r, const RootDatum& rd);

// M := R_(rl[0]) * R_(rl[1]) * ...; the identity for an empty list.
void toMatrix(matrix::Matrix<int>& M, const RootList& rl, const RootDatum& rd);

// M := R_(simple ww[0]) * R_(simple ww[1]) * ...; the identity for the
// empty word.
void toMatrix(matrix::Matrix<int>& M, const weyl::WeylWord& ww,
              const RootDatum& rd);

// M := the matrix of the longest Weyl group element w0.
void longest(matrix::Matrix<int>& M, const RootDatum& rd);

// -(q * w0)^t: the based involution of the dual inner class.
matrix::Matrix<int> dualBasedInvolution(const matrix::Matrix<int>& q,
                                        const RootDatum& rd);
void dualBasedInvolution(matrix::Matrix<int>& out,
                         const matrix::Matrix<int>& q, const RootDatum& rd);

// q := x * q, x the matrix of the word toPositive(q * 2rho).
void toDistinguished(matrix::Matrix<int>& q, const RootDatum& rd);

// Template members.

template <typename I, typename O>
void RootDatum::toRootBasis(I first, I last, O out) const {
  for (; first != last; ++first) {
    *out = inSimpleRoots(*first);
    ++out;
  }
}

template <typename I, typename O>
void RootDatum::toSimpleWeights(I first, I last, O out,
                                const RootList& basis) const {
  for (; first != last; ++first) {
    latticetypes::LatticeElt v(basis.size());
    for (size_t i = 0; i < basis.size(); ++i)
      v[i] = latticetypes::scalarProduct(root(*first), coroot(basis[i]));
    *out = v;
    ++out;
  }
}

template <typename I, typename O>
void RootDatum::toRootBasis(I first, I last, O out,
                            const RootList& basis) const {
  latticetypes::WeightList pairings;
  toSimpleWeights(first, last, std::back_inserter(pairings), basis);
  latticetypes::WeightList cartan;
  toSimpleWeights(basis.begin(), basis.end(), std::back_inserter(cartan),
                  basis);
  lattice::baseChange(pairings.begin(), pairings.end(), out, cartan.begin(),
                      cartan.end());
}

}  // namespace rootdata
}  // namespace kalvor
