// Cartan classes, their fibers and the real forms that meet them.
//
// An involution tau of the weight lattice of a root datum (the involution of
// one Cartan class) sorts the roots into imaginary, real and complex ones
// (InvolutionData). Its Fiber holds two vector spaces over Z/2, the fiber
// group (elements FiberElt) and the adjoint fiber group (AdjointFiberElt),
// each a subquotient whose elements are written as words of coordinates in
// its canonical basis, with the linear fiber map between them. An
// AdjointFiberElt x grades the imaginary roots (a set bit of grading(x) marks
// a noncompact simple imaginary root, bit i the i-th simple imaginary root by
// increasing RootNbr); noncompact simple imaginary reflections move x, compact
// ones fix it, and the orbits are the local weak real forms of the class.
// Cosets of the image of the fiber map sort them into square classes, and
// over each square class a like action on the FiberElt gives the strong real
// forms. Every partition numbers its classes by increasing smallest element,
// which represents the class: the weak real forms of the fundamental fiber
// are the real-form numbers of the inner class, 0 the quasisplit form.
//
// A CartanClass holds the fiber of tau, the fiber of the dual datum and
// -tau^t (the dual real forms), the simple roots of one copy of each pair of
// complex factors and the number of twisted involutions of the class.
//
// A fiber keeps no link to its root datum: operations that need it take it
// as an argument, and callers pass the datum the fiber was built from (the
// dual datum for a dual fiber).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "bitvector.h"
#include "constants.h"
#include "latticetypes.h"
#include "matrix.h"
#include "partition.h"
#include "rootdata.h"
#include "size.h"
#include "subquotient.h"
#include "tori.h"

namespace kalvor {
namespace cartanclass {

// An element of the fiber group: bit k is its coordinate on canonical basis
// vector k (below 2^fiberRank()).
typedef ulong32 FiberElt;
// An element of the adjoint fiber group, coordinates likewise.
typedef ulong32 AdjointFiberElt;
// The number of a square class of a fiber (its coset coordinates).
typedef unsigned short SquareClass;
// A FiberElt and a SquareClass, as two 16-bit numbers.
typedef std::pair<unsigned short, unsigned short> StrongRealFormRep;

typedef subquotient::Subquotient<RANK_MAX> FiberGroup;

// The classification of the roots under one lattice involution.
class InvolutionData {
 public:
  // The data of the involution tau (rank x rank, acting on weight
  // coordinates, mapping roots to roots) of rd; rd is not kept. A root whose
  // image is not a root is classified complex.
  InvolutionData(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau);

  void swap(InvolutionData& other) noexcept;

  // Entry r: the number of tau(alpha_r) (the number of roots when it is no
  // root).
  const rootdata::RootList& rootInvolution() const { return d_rootInvolution; }
  const rootdata::RootSet& imaginaryRootSet() const { return d_imaginary; }
  const rootdata::RootSet& realRootSet() const { return d_real; }
  const rootdata::RootSet& complexRootSet() const { return d_complex; }
  // The simple roots of the imaginary root subsystem for the positive
  // imaginary roots, by increasing RootNbr: bit i of a grading speaks of
  // entry i.
  const rootdata::RootList& simpleImaginary() const {
    return d_simpleImaginary;
  }

 private:
  rootdata::RootList d_rootInvolution;
  rootdata::RootSet d_imaginary;
  rootdata::RootSet d_real;
  rootdata::RootSet d_complex;
  rootdata::RootList d_simpleImaginary;
};

inline void swap(InvolutionData& a, InvolutionData& b) noexcept { a.swap(b); }

// The fiber of one Cartan class: fiber groups, gradings, weak and strong real
// forms. Complete after construction; copies are independent.
class Fiber {
 public:
  // The fiber of the involution tau of rd (rank x rank, mapping roots to
  // roots); rd is not kept. Throws error::MemoryOverflow when the tables do
  // not fit in memory, and std::logic_error should a strong representative
  // have no solution (the square classes are built so that it has one).
  Fiber(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau);

  // Deep copy; throws error::MemoryOverflow when memory runs out.
  Fiber(const Fiber& other);
  // The moved-from fiber has no torus and may only be assigned or destroyed.
  Fiber(Fiber&& other) noexcept = default;
  Fiber& operator=(const Fiber& other);
  Fiber& operator=(Fiber&& other) noexcept = default;
  ~Fiber();

  void swap(Fiber& other) noexcept;

  // The torus and the root classification.

  const tori::RealTorus& torus() const { return *d_torus; }
  // tau, the matrix the fiber was built from.
  const matrix::Matrix<int>& involution() const { return d_torus->involution(); }
  // The ranks of the +1 and -1 eigenlattices of tau.
  ulong32 plusRank() const {
    return static_cast<ulong32>(d_torus->plusBasis().size());
  }
  ulong32 minusRank() const {
    return static_cast<ulong32>(d_torus->minusBasis().size());
  }
  const rootdata::RootList& rootInvolution() const {
    return d_involutionData.rootInvolution();
  }
  const rootdata::RootSet& imaginaryRootSet() const {
    return d_involutionData.imaginaryRootSet();
  }
  const rootdata::RootSet& realRootSet() const {
    return d_involutionData.realRootSet();
  }
  const rootdata::RootSet& complexRootSet() const {
    return d_involutionData.complexRootSet();
  }
  const rootdata::RootList& simpleImaginary() const {
    return d_involutionData.simpleImaginary();
  }

  // The groups.

  const FiberGroup& fiberGroup() const { return d_fiberGroup; }
  const FiberGroup& adjointFiberGroup() const { return d_adjointFiberGroup; }
  ulong32 fiberRank() const { return d_fiberGroup.dimension(); }
  ulong32 adjointFiberRank() const { return d_adjointFiberGroup.dimension(); }
  ulong32 fiberSize() const { return ulong32(1) << fiberRank(); }
  ulong32 adjointFiberSize() const { return ulong32(1) << adjointFiberRank(); }

  // Gradings (x below adjointFiberSize(); higher bits are ignored).

  // The grading of the simple imaginary roots for x; set = noncompact.
  RankFlags grading(AdjointFiberElt x) const;
  // The imaginary roots noncompact for x.
  rootdata::RootSet noncompactRoots(AdjointFiberElt x) const;
  // The imaginary roots compact for x.
  rootdata::RootSet compactRoots(AdjointFiberElt x) const;

  // An AdjointFiberElt whose grading is gr (free coordinates 0). Throws
  // std::runtime_error "Representative of impossible grading requested" when
  // there is none.
  AdjointFiberElt gradingRep(RankFlags gr) const;
  // The AdjointFiberElt z with grading(x XOR z) = grading(x) for every x, a
  // subspace of (Z/2)^adjointFiberRank(). rd is the fiber's datum.
  subquotient::Subspace<RANK_MAX> gradingGroup(
      const rootdata::RootDatum& rd) const;

  // The fiber map and the fiber group.

  // The image of y (below fiberSize()) under the fiber map.
  AdjointFiberElt toAdjoint(FiberElt y) const;
  // The coordinates in the fiber group of the coweight v (lattice
  // coordinates, typically a coroot) reduced mod 2, of size fiberRank().
  bitvector::BitVector<RANK_MAX> mAlpha(const latticetypes::LatticeElt& v) const;

  // Real forms.

  // The local weak real forms: orbits of the AdjointFiberElt.
  const partition::Partition& weakReal() const { return d_weakReal; }
  ulong32 numRealForms() const { return d_weakReal.classCount(); }
  // The square class of each local weak real form.
  const partition::Partition& realFormPartition() const {
    return d_realFormPartition;
  }
  ulong32 numSquareClasses() const { return d_realFormPartition.classCount(); }
  // The strong real forms over square class c: a partition of the FiberElt.
  const partition::Partition& strongReal(SquareClass c) const {
    return d_strongReal[c];
  }
  // For local weak real form w: a FiberElt y and the square class c of w with
  // toAdjoint(y) = rep(w) XOR rep(first local weak real form of c).
  const StrongRealFormRep& strongRepresentative(unsigned short w) const {
    return d_strongRealFormReps[w];
  }
  // The local weak real form of strong real form c over square class d.
  unsigned short toWeakReal(unsigned short c, SquareClass d) const;

 private:
  std::unique_ptr<tori::RealTorus> d_torus;
  InvolutionData d_involutionData;
  FiberGroup d_fiberGroup;
  FiberGroup d_adjointFiberGroup;
  rootdata::RootSet d_baseNoncompact;
  RankFlags d_baseGrading;
  std::vector<rootdata::RootSet> d_noncompactShift;
  std::vector<RankFlags> d_gradingShift;
  bitvector::BitMatrix<RANK_MAX> d_toAdjoint;
  partition::Partition d_weakReal;
  partition::Partition d_realFormPartition;
  std::vector<partition::Partition> d_strongReal;
  std::vector<StrongRealFormRep> d_strongRealFormReps;

  // The construction steps, in this order.
  FiberGroup makeFiberGroup() const;
  FiberGroup makeAdjointFiberGroup(const rootdata::RootDatum& rd) const;
  RankFlags makeBaseGrading(rootdata::RootSet& baseNoncompact,
                            const rootdata::RootDatum& rd) const;
  std::vector<RankFlags> makeGradingShifts(
      std::vector<rootdata::RootSet>& noncompactShift,
      const rootdata::RootDatum& rd) const;
  bitvector::BitMatrix<RANK_MAX> makeFiberMap(
      const rootdata::RootDatum& rd) const;
  partition::Partition makeWeakReal(const rootdata::RootDatum& rd) const;
  partition::Partition makeRealFormPartition() const;
  std::vector<partition::Partition> makeStrongReal(
      const rootdata::RootDatum& rd) const;
  std::vector<StrongRealFormRep> makeStrongRepresentatives() const;
};

inline void swap(Fiber& a, Fiber& b) noexcept { a.swap(b); }

// One class of Cartan subgroups: the fiber of (rd, tau), the dual fiber, the
// simple complex roots and the number of twisted involutions in the class.
class CartanClass {
 public:
  // The class of the involution tau of rd; rd is not kept. Throws what the
  // fibers throw.
  CartanClass(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau);

  void swap(CartanClass& other) noexcept;

  // True when the representative of local weak real form w has the empty
  // grading: the class is then the most split one of that real form.
  bool isMostSplit(unsigned short w) const;

  const Fiber& fiber() const { return d_fiber; }
  const Fiber& dualFiber() const { return d_dualFiber; }
  const rootdata::RootList& simpleImaginary() const {
    return d_fiber.simpleImaginary();
  }
  // The simple real roots: the simple imaginary roots of the dual fiber.
  const rootdata::RootList& simpleReal() const {
    return d_dualFiber.simpleImaginary();
  }
  // The simple roots of one component of each pair of complex factors.
  const rootdata::RootList& simpleComplex() const { return d_simpleComplex; }
  // |W| / |W_imaginary| / |W_real| / |W_complex|.
  const size::SizeType<signed char>& orbitSize() const { return d_orbitSize; }
  ulong32 numRealForms() const { return d_fiber.numRealForms(); }
  ulong32 numDualRealForms() const { return d_dualFiber.numRealForms(); }

 private:
  Fiber d_fiber;
  Fiber d_dualFiber;
  rootdata::RootList d_simpleComplex;
  size::SizeType<signed char> d_orbitSize;

  rootdata::RootList makeSimpleComplex(const rootdata::RootDatum& rd) const;
  size::SizeType<signed char> makeOrbitSize(
      const rootdata::RootDatum& rd) const;
};

inline void swap(CartanClass& a, CartanClass& b) noexcept { a.swap(b); }

// The fiber of the dual datum of rd and -tau^t.
Fiber dualFiber(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau);

// Bit i (i < size of rl, at most 16) set when rl[i] is below S's capacity
// and in S.
RankFlags restrictGrading(const rootdata::RootSet& S,
                          const rootdata::RootList& rl);

// The grading of rd's simple roots (bit j = simple root j noncompact) with
// the fewest set bits, then the smallest word, among the restrictions of
// noncompactRoots(x) for the AdjointFiberElt x of local weak real form rf.
// rd is the fiber's datum.
RankFlags specialGrading(const Fiber& f, ulong32 rf,
                         const rootdata::RootDatum& rd);

// Strongly orthogonal imaginary roots, from successive noncompact roots of
// the representative of local weak real form rf, whose Cayley transforms lead
// to the most split Cartan class of rf; empty when rf has no noncompact
// imaginary root. rd is the fiber's datum.
rootdata::RootList toMostSplit(const Fiber& f, ulong32 rf,
                               const rootdata::RootDatum& rd);

// The sum of the positive imaginary roots compact for x.
latticetypes::LatticeElt compactTwoRho(AdjointFiberElt x, const Fiber& f,
                                       const rootdata::RootDatum& rd);

}  // namespace cartanclass
}  // namespace kalvor
