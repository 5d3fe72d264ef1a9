// Complex reductive groups: one inner class of real forms.
//
// A ComplexReductiveGroup owns its root datum, its Tits group (which owns
// the Weyl group of the inner class, built with the twist of the
// distinguished involution) and its Cartan class set, built in this order
// and destroyed in the opposite one. Right after construction the set knows
// the fundamental Cartan class only; fillCartan(rf) enumerates the classes
// of a real form, in the order that numbers them.
//
// Real forms (RealFormNbr) are numbered by the weak real form classes of
// the fundamental fiber, 0 the quasisplit form; dual real forms by those of
// the dual fundamental fiber. The dual group, made by the DualTag
// constructor, numbers its real forms as this group numbers its dual real
// forms; its Cartan classes are numbered in its own order of discovery.
//
// The group is never copied. Real groups built on it must not outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap.h"
#include "cartanclass.h"
#include "cartanset.h"
#include "constants.h"
#include "lietype.h"
#include "matrix.h"
#include "poset.h"
#include "rootdata.h"
#include "tags.h"
#include "tits.h"
#include "weyl.h"

namespace kalvor {
namespace complexredgp {

class ComplexReductiveGroup {
 public:
  // The inner class of the root datum rd with the distinguished involution
  // tau (in rd's lattice basis). The group takes ownership of *rd, also when
  // the construction throws.
  ComplexReductiveGroup(const rootdata::RootDatum* rd,
                        const matrix::Matrix<int>& tau);
  ComplexReductiveGroup(std::unique_ptr<const rootdata::RootDatum> rd,
                        const matrix::Matrix<int>& tau);

  // The dual inner class of G: the dual root datum with the involution
  // dualBasedInvolution(G.distinguished()).
  ComplexReductiveGroup(const ComplexReductiveGroup& G, tags::DualTag);

  ~ComplexReductiveGroup();

  ComplexReductiveGroup(const ComplexReductiveGroup&) = delete;
  ComplexReductiveGroup& operator=(const ComplexReductiveGroup&) = delete;

  const rootdata::RootDatum& rootDatum() const { return *d_rootDatum; }
  const tits::TitsGroup& titsGroup() const { return *d_titsGroup; }
  const weyl::WeylGroup& weylGroup() const { return d_titsGroup->weylGroup(); }
  const cartanset::CartanClassSet& cartanClassSet() const {
    return *d_cartanSet;
  }

  // The RealFormNbr of the quasisplit form: always 0.
  ulong32 quasisplit() const { return 0; }
  // The involution of the fundamental fiber: tau.
  const matrix::Matrix<int>& distinguished() const {
    return d_cartanSet->fundamental().involution();
  }
  size_t rank() const { return d_rootDatum->rank(); }
  size_t semisimpleRank() const { return d_rootDatum->semisimpleRank(); }
  size_t numRealForms() const { return d_cartanSet->numRealForms(); }
  size_t numDualRealForms() const { return d_cartanSet->numDualRealForms(); }
  const cartanclass::Fiber& fundamental() const {
    return d_cartanSet->fundamental();
  }
  const cartanclass::Fiber& dualFundamental() const {
    return d_cartanSet->dualFundamental();
  }
  // The noncompact imaginary roots of rf on the fundamental Cartan.
  rootdata::RootSet noncompactRoots(unsigned rf) const;

  // Enumerates the Cartan classes of rf (see CartanClassSet::extend).
  void fillCartan(unsigned rf) { d_cartanSet->extend(rf); }

  // The classes found so far (at least class 0).
  size_t numCartanClasses() const { return d_cartanSet->size(); }
  // Class c, c < numCartanClasses().
  const cartanclass::CartanClass& cartan(unsigned c) const {
    return d_cartanSet->cartan(c);
  }
  const weyl::WeylElt& twistedInvolution(unsigned c) const {
    return d_cartanSet->twistedInvolution(c);
  }
  // No caller in the system; kept with the class set's own.
  matrix::Matrix<int> involutionMatrix(const weyl::WeylElt& w) const {
    return d_cartanSet->involutionMatrix(w);
  }
  const poset::Poset& cartanOrdering() const {
    return d_cartanSet->ordering();
  }
  const std::vector<ulong32>& realFormLabels(unsigned c) const {
    return d_cartanSet->realFormLabels(c);
  }
  const std::vector<ulong32>& dualRealFormLabels(unsigned c) const {
    return d_cartanSet->dualRealFormLabels(c);
  }
  // The classes of rf (of dual real form drf, in this group's numbering)
  // found so far.
  const bitmap::BitMap& cartanSet(unsigned rf) const {
    return d_cartanSet->support(rf);
  }
  const bitmap::BitMap& dualCartanSet(unsigned drf) const {
    return d_cartanSet->dualSupport(drf);
  }
  // The most split class of rf, or cartanset::UndefMostSplit while it has
  // not been found.
  ulong32 mostSplit(unsigned rf) const { return d_cartanSet->mostSplit(rf); }

  // Per-class queries (rf, drf carried by class c; see CartanClassSet).
  ulong32 representative(unsigned rf, unsigned c) const {
    return d_cartanSet->representative(rf, c);
  }
  ulong32 dualRepresentative(unsigned drf, unsigned c) const {
    return d_cartanSet->dualRepresentative(drf, c);
  }
  ulong32 fiberSize(unsigned rf, unsigned c) const {
    return d_cartanSet->fiberSize(rf, c);
  }
  ulong32 dualFiberSize(unsigned drf, unsigned c) const {
    return d_cartanSet->dualFiberSize(drf, c);
  }

  // Sizes over the classes found so far; they throw std::length_error when
  // the value does not fit in 32 bits.

  // The K\G/B size of rf.
  ulong32 kgbSize(unsigned rf) const {
    return cartanset::kgbSize(rf, *d_cartanSet);
  }
  // The block size of (rf, drf), over the classes carrying both.
  ulong32 blockSize(unsigned rf, unsigned drf) const {
    return cartanset::blockSize(rf, drf, *d_cartanSet);
  }
  // The same two sizes exactly, for listings.
  std::uint64_t exactKgbSize(unsigned rf) const {
    return cartanset::exactKgbSize(rf, *d_cartanSet);
  }
  std::uint64_t exactBlockSize(unsigned rf, unsigned drf) const {
    return cartanset::exactBlockSize(rf, drf, *d_cartanSet);
  }
  // The twisted involutions of all classes found, or of those in cartans.
  ulong32 numInvolutions() const { return d_cartanSet->numInvolutions(); }
  ulong32 numInvolutions(const bitmap::BitMap& cartans) const {
    return d_cartanSet->numInvolutions(cartans);
  }

 private:
  std::unique_ptr<const rootdata::RootDatum> d_rootDatum;
  std::unique_ptr<tits::TitsGroup> d_titsGroup;
  std::unique_ptr<cartanset::CartanClassSet> d_cartanSet;
};

// lt := the Lie type of G's simple roots (one factor per component of the
// Dynkin diagram), followed by a torus factor T of rank rank - semisimple
// rank when that is positive.
void lieType(lietype::LieType& lt, const ComplexReductiveGroup& G);

}  // namespace complexredgp
}  // namespace kalvor
