// The conjugacy classes of Cartan subgroups of one inner class, found on
// demand, with the real forms and dual real forms that each carries.
//
// A class is known by its canonical twisted involution w (an element of the
// Weyl group W of the inner class, with twist d, such that d(w) = w^-1); the
// Cartan involution of the class is theta_w = toMatrix(word(w)) * tau, tau
// the distinguished involution. Class 0 is the fundamental (most compact)
// class, w = identity. extend(rf) adds every class reached from the classes
// of the weak real form rf by Cayley transforms through noncompact imaginary
// roots, in a fixed scan order: class numbers (CartanNbr) are the order of
// discovery, shown to users and used to index the K\G/B and block tables.
//
// Real forms (RealFormNbr) are the weak real form classes of the fundamental
// fiber (the fiber of class 0), 0 the quasisplit form; dual real forms those
// of the dual fundamental fiber. For every class the set keeps the
// RealFormNbr of each local weak real form of its fiber (its labels), the
// dual RealFormNbr of each local weak real form of its dual fiber, the
// classes of each real form and of each dual real form (supports), and the
// most split class of each real form once it has been found.
//
// Invariants after every public operation: the class, twisted involution,
// label and dual label lists and the Cartan order have one entry per class;
// every support has capacity the number of classes; a real form has a most
// split class exactly when it is in the status set; a class below class j
// in the Cartan order has a number smaller than j.
//
// Sizes (K\G/B, blocks, numbers of twisted involutions) are 32-bit numbers
// that size tables elsewhere; a size that does not fit in 32 bits throws
// std::length_error, whose message says what is too large and how large it
// is, instead of wrapping. The exact sizes, for the listings that only print
// them, are 64-bit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "cartanclass.h"
#include "constants.h"
#include "latticetypes.h"
#include "matrix.h"
#include "poset.h"
#include "rootdata.h"
#include "weyl.h"
#include "weyltypes.h"

namespace kalvor {

namespace complexredgp {
class ComplexReductiveGroup;
}

namespace cartanset {

// The most split class of a real form whose most split class is not known.
constexpr ulong32 UndefMostSplit = constants::ulongMax;

class CartanClassSet {
 public:
  // The set holding the fundamental class of G, whose distinguished
  // involution is tau. G's root datum and Tits group must exist already; G
  // must outlive the set.
  CartanClassSet(const complexredgp::ComplexReductiveGroup& G,
                 const matrix::Matrix<int>& tau);
  ~CartanClassSet();

  CartanClassSet(const CartanClassSet&) = delete;
  CartanClassSet& operator=(const CartanClassSet&) = delete;

  // Enumerates the classes of real form rf: does nothing when its most
  // split class is known; otherwise adds the classes reached by Cayley
  // transforms from the classes of rf (those added included) and the
  // relations found to the Cartan order. On any exception the set is
  // restored to its state before the call and the exception passed on.
  // Throws std::out_of_range when rf is not below numRealForms().
  void extend(unsigned rf);

  // Read access.

  // The number of classes found so far.
  ulong32 size() const { return static_cast<ulong32>(d_cartan.size()); }
  const cartanclass::CartanClass& cartan(unsigned c) const {
    return *d_cartan[c];
  }
  // The canonical twisted involution of class c (identity for class 0).
  const weyl::WeylElt& twistedInvolution(unsigned c) const {
    return d_twistedInvolution[c];
  }
  const poset::Poset& ordering() const { return d_ordering; }
  // The fiber of class 0, and the fundamental fiber of the dual inner class.
  const cartanclass::Fiber& fundamental() const { return d_fundamental; }
  const cartanclass::Fiber& dualFundamental() const {
    return d_dualFundamental;
  }
  ulong32 numRealForms() const { return d_fundamental.numRealForms(); }
  ulong32 numDualRealForms() const { return d_dualFundamental.numRealForms(); }
  // Entry i: the RealFormNbr of local weak real form i of class c's fiber.
  const std::vector<ulong32>& realFormLabels(unsigned c) const {
    return d_realFormLabels[c];
  }
  // Entry i: the dual RealFormNbr of local weak real form i of class c's
  // dual fiber.
  const std::vector<ulong32>& dualRealFormLabels(unsigned c) const {
    return d_dualRealFormLabels[c];
  }
  // The classes of real form rf (of dual real form drf) found so far.
  const bitmap::BitMap& support(unsigned rf) const { return d_support[rf]; }
  const bitmap::BitMap& dualSupport(unsigned drf) const {
    return d_dualSupport[drf];
  }
  // The CartanNbr of rf's most split class, or UndefMostSplit.
  ulong32 mostSplit(unsigned rf) const { return d_mostSplit[rf]; }

  // Twisted involutions.

  // Replaces the twisted involution w by the canonical representative of
  // its class and returns the conjugating element c: on return
  // w = c^-1 * w_in * d(c). Applied to a canonical w it returns the
  // identity and changes nothing.
  weyl::WeylElt canonicalize(weyl::WeylElt& w) const;
  // theta_w = toMatrix(word(w)) * tau.
  matrix::Matrix<int> involutionMatrix(const weyl::WeylElt& w) const;
  // The sum of the positive roots alpha with theta_w alpha = -alpha.
  latticetypes::LatticeElt posRealRootSum(const weyl::WeylElt& w) const;
  // The sum of the positive roots alpha with theta_w alpha = alpha.
  latticetypes::LatticeElt posImaginaryRootSum(const weyl::WeylElt& w) const;
  // s_r * w.
  weyl::WeylElt reflection(rootdata::RootNbr r, const weyl::WeylElt& w) const;
  // v := theta_w v.
  void twistedAct(const weyl::WeylElt& w, latticetypes::LatticeElt& v) const;

  // The class of the Cayley transform of class c through its j-th simple
  // imaginary root (size() when that class is not known); *conj, when conj
  // is not null, receives the conjugating element of the canonicalization.
  unsigned cayley(unsigned c, unsigned j, weyl::WeylElt* conj) const;
  // The CartanNbr of the class of the twisted involution w, or size().
  unsigned classNumber(weyl::WeylElt w) const;
  // Per class, every twisted involution of the class in increasing order.
  std::vector<std::vector<weyl::WeylElt>> expand() const;

  // Per-class queries. rf (drf) must be among the labels (dual labels) of
  // class c; otherwise std::invalid_argument is thrown. When a class carries
  // rf several times, the first local weak real form labelled rf is used.

  // The representative (smallest AdjointFiberElt) of rf in class c's fiber.
  ulong32 representative(unsigned rf, unsigned c) const;
  ulong32 dualRepresentative(unsigned drf, unsigned c) const;
  // The size of rf's strong real form in class c's fiber: the number of
  // K\G/B elements of rf over each twisted involution of class c.
  ulong32 fiberSize(unsigned rf, unsigned c) const;
  ulong32 dualFiberSize(unsigned drf, unsigned c) const;
  // The positive roots noncompact imaginary for rf in class c.
  rootdata::RootSet noncompactPosRootSet(unsigned rf, unsigned c) const;

  // Sizes, summed over the classes in increasing CartanNbr. Throw
  // std::length_error when the exact value does not fit in 32 bits.

  // The K\G/B elements of rf over the classes in cartans (all carrying rf).
  ulong32 KGB_size(unsigned rf, const bitmap::BitMap& cartans) const;
  // The block elements of (rf, drf) over the classes in cartans (all
  // carrying rf and drf).
  ulong32 block_size(unsigned rf, unsigned drf,
                     const bitmap::BitMap& cartans) const;
  // KGB_size and block_size exactly; error::NumericOverflow only beyond 64
  // bits.
  std::uint64_t exactKGBSize(unsigned rf, const bitmap::BitMap& cartans) const;
  std::uint64_t exactBlockSize(unsigned rf, unsigned drf,
                               const bitmap::BitMap& cartans) const;
  // The twisted involutions of all classes found, or of those in cartans.
  ulong32 numInvolutions() const;
  ulong32 numInvolutions(const bitmap::BitMap& cartans) const;

 private:
  // The constructor, with drd the dual of G's root datum.
  CartanClassSet(const complexredgp::ComplexReductiveGroup& G,
                 const matrix::Matrix<int>& tau,
                 const rootdata::RootDatum& drd);

  const rootdata::RootDatum& rootDatum() const;
  const weyl::WeylGroup& weylGroup() const;

  // canonicalize(w) for the twisted involution w whose involution matrix
  // is theta; theta follows w.
  weyl::WeylElt canonicalize(weyl::WeylElt& w,
                             matrix::Matrix<int>& theta) const;

  // Appends the real-form labels of the newest class.
  void correlateForms();
  // Appends the dual real-form labels of the newest class; drd and dW are
  // the dual root datum and the Weyl group with the dual twist.
  void correlateDualForms(const rootdata::RootDatum& drd,
                          const weyl::WeylGroup& dW);
  // Gives every support capacity c+1 and adds class c to the supports of
  // its labels and dual labels.
  void updateSupports(unsigned c);
  // Records the real forms for which one of the classes c, c+1, ... is
  // most split.
  void updateStatus(unsigned c);

  // The first local weak real form of class c labelled rf (of its dual
  // fiber labelled drf).
  unsigned localForm(unsigned rf, unsigned c) const;
  unsigned dualLocalForm(unsigned drf, unsigned c) const;

  // Steps of adding a class that nothing uses. Each changes one list only,
  // so a caller must bring the others in step before the set is used again:
  // a class appended by addCartan needs its twisted involution, its labels
  // and dual labels (correlateForms, correlateDualForms), its supports
  // (updateSupports), an element of the Cartan order and updateStatus; a
  // twisted involution appended by updateTwistedInvolutions needs its class
  // and the rest likewise.

  // Appends the class of the involution R_r * theta_c, R_r the reflection
  // of root r and theta_c the involution of class c's fiber.
  void addCartan(rootdata::RootNbr r, unsigned c);
  // Appends w to the twisted involutions, and the twisted involutions of
  // its class, in increasing order, to tiv.
  void updateTwistedInvolutions(std::vector<std::vector<weyl::WeylElt>>& tiv,
                                const weyl::WeylElt& w);

  // Puts the set back to its first K classes, with the status set saved.
  // savedStatus is consumed.
  void rollback(ulong32 K, bitmap::BitMap& savedStatus) noexcept;

  const complexredgp::ComplexReductiveGroup& d_parent;  // not owned
  std::vector<std::unique_ptr<cartanclass::CartanClass>> d_cartan;
  std::vector<weyl::WeylElt> d_twistedInvolution;
  poset::Poset d_ordering;
  cartanclass::Fiber d_fundamental;
  cartanclass::Fiber d_dualFundamental;
  std::vector<std::vector<ulong32>> d_realFormLabels;
  std::vector<std::vector<ulong32>> d_dualRealFormLabels;
  std::vector<bitmap::BitMap> d_support;
  std::vector<bitmap::BitMap> d_dualSupport;
  bitmap::BitMap d_status;
  std::vector<ulong32> d_mostSplit;
};

// KGB_size(rf, support of rf): the K\G/B size of rf over the classes found
// so far, the full size once rf has been enumerated.
ulong32 kgbSize(unsigned rf, const CartanClassSet& cs);

// block_size(rf, drf, support of rf intersected with the dual support of
// drf): 0 when no class carries both.
ulong32 blockSize(unsigned rf, unsigned drf, const CartanClassSet& cs);

// kgbSize and blockSize exactly, for listings.
std::uint64_t exactKgbSize(unsigned rf, const CartanClassSet& cs);
std::uint64_t exactBlockSize(unsigned rf, unsigned drf,
                             const CartanClassSet& cs);

// Splits the twisted involution w of W (the Weyl group of rd) into Cayley
// transforms and cross actions that build it from the identity: cayley :=
// strongly orthogonal roots in the frame of w; the generators of the cross
// actions are appended to cross in the order they were applied.
void cayley_and_cross_part(rootdata::RootList& cayley, weyl::WeylWord& cross,
                           const weyl::WeylElt& w, const rootdata::RootDatum& rd,
                           const weyl::WeylGroup& W);

// Carries the roots of rl back through the cross actions, the last one
// undone first.
void crossTransform(rootdata::RootList& rl, const weyl::WeylWord& cross,
                    const rootdata::RootDatum& rd);

// An AdjointFiberElt x of f whose noncompact imaginary roots, restricted to
// rl (at most 16 roots), are those marked in g (free coordinates 0). Throws
// std::logic_error when no element of f has that grading on rl.
ulong32 makeRepresentative(const RankFlags& g, const rootdata::RootList& rl,
                           const cartanclass::Fiber& f);

// Flips bit i of g for each root of cayley whose sum with rl[i] is a root.
void transformGrading(RankFlags& g, const rootdata::RootList& rl,
                      const rootdata::RootList& cayley,
                      const rootdata::RootDatum& rd);

// The Cayley roots, resp. the cross actions, met when ww is read letter by
// letter from the identity (a letter that commutes with the element up to
// the twist is a Cayley transform, any other a cross action).
void cayleyPart(rootdata::RootList& cayley, const weyl::WeylWord& ww,
                const rootdata::RootDatum& rd, const weyl::WeylGroup& W);
void crossPart(weyl::WeylWord& cross, const weyl::WeylWord& ww,
               const weyl::WeylGroup& W);

// Whether the cross actions of cross followed by the Cayley transforms of
// cayley, applied to the identity, give w. m is not used.
bool checkDecomposition(const weyl::WeylElt& w, const weyl::WeylWord& cross,
                        const rootdata::RootList& cayley,
                        const weyl::WeylGroup& W, const rootdata::RootDatum& rd,
                        const matrix::Matrix<int>& m);

// Whether w(tau v) = v.
bool isImaginary(const latticetypes::LatticeElt& v, const weyl::WeylElt& w,
                 const weyl::WeylGroup& W, const rootdata::RootDatum& rd,
                 const matrix::Matrix<int>& tau);

}  // namespace cartanset
}  // namespace kalvor
