/*
 * Computes the factors of the real Weyl group of a Cartan class, of its dual and of a block
 * stabilizer, then their generators and orders. The RealWeyl constructor does the root work by
 * running the same helpers twice, with x on the fiber and the root datum, and with y on the dual
 * fiber and the dual datum. RealWeylGenerators turns the stored root lists and bit vectors into
 * Weyl group elements, so it must get the same class and root datum. The size functions need just
 * the Lie types and the 2-group ranks.
 */
#include "realweyl.h"

#include <utility>

#include "latticetypes.h"
#include "tags.h"
#include "weylsize.h"

namespace kalvor {
namespace realweyl {

namespace {

using cartanclass::AdjointFiberElt;
using cartanclass::Fiber;
using rootdata::RootDatum;
using rootdata::RootList;

// The positive noncompact imaginary roots for x, increasing, whose coroots
// are orthogonal to 2rho_c, the sum of the positive compact imaginary roots.
RootList orthogonalMAlpha(AdjointFiberElt x, const Fiber& f,
                          const RootDatum& rd) {
  const latticetypes::LatticeElt twoRhoC = cartanclass::compactTwoRho(x, f, rd);
  const rootdata::RootSet nc = f.noncompactRoots(x);
  RootList result;
  // A root and its negative give the same reflection, so the positive one is enough. The order in
  // which roots are kept here fixes the bit positions used by rGenerators and subsetProducts.
  for (rootdata::RootSet::iterator it = nc.begin(); it != nc.end(); ++it)
    if (rd.isPosRoot(*it) &&
        latticetypes::scalarProduct(twoRhoC, rd.coroot(*it)) == 0)
      result.push_back(*it);
  return result;
}

// A basis of the null space of the map sending subsets of L to the sum of
// the images of their coroots in the fiber group of f.
bitvector::BitVectorList<RANK_MAX> rGenerators(const RootList& L,
                                               const Fiber& f,
                                               const RootDatum& rd) {
  bitvector::BitVectorList<RANK_MAX> result;
  // Without roots there is nothing to combine: the basis stays empty and the 2-group has rank 0.
  if (L.empty()) return result;
  bitvector::BitMatrix<RANK_MAX> m(f.fiberRank(), 0);
  // Column i is the image of the coroot of L[i], so bit i of a kernel vector stands for L[i]. If L
  // has two roots with the same nonzero image, neither root alone is in the kernel but the pair
  // is, and the one generator is the product of both reflections.
  for (rootdata::RootNbr r : L) m.addColumn(f.mAlpha(rd.coroot(r)).data());
  m.kernel(result);
  return result;
}

// The element built from the identity by the reflection words of rl, in
// order.
weyl::WeylElt reflectionProduct(const RootList& rl, const RootDatum& rd,
                                const weyl::WeylGroup& W) {
  weyl::WeylElt w;
  for (rootdata::RootNbr r : rl) W.mult(w, rd.reflectionWord(r));
  return w;
}

std::vector<weyl::WeylElt> reflections(const RootList& rl,
                                       const RootDatum& rd,
                                       const weyl::WeylGroup& W) {
  std::vector<weyl::WeylElt> result;
  result.reserve(rl.size());
  for (rootdata::RootNbr r : rl)
    result.push_back(reflectionProduct(RootList(1, r), rd, W));
  return result;
}

// Per vector v of gens, the product of the reflections of the roots of L
// whose bit is set in v, by increasing position.
std::vector<weyl::WeylElt> subsetProducts(
    const bitvector::BitVectorList<RANK_MAX>& gens, const RootList& L,
    const RootDatum& rd, const weyl::WeylGroup& W) {
  std::vector<weyl::WeylElt> result;
  result.reserve(gens.size());
  for (const bitvector::BitVector<RANK_MAX>& v : gens) {
    RootList subset;
    // The bits have a meaning only relative to the list L that rGenerators was given, so the same
    // list in the same order must be passed here. For L = {4,7,9} and bits 0 and 2 set, the subset
    // is {4,9} and the product s_4 s_9.
    for (unsigned i = 0; i < L.size(); ++i)
      if (v.test(i)) subset.push_back(L[i]);
    result.push_back(reflectionProduct(subset, rd, W));
  }
  return result;
}

// The order is kept in factored form, as exponents of primes, which lets the size functions
// multiply several orders without forming the full number.
size::SizeType<signed char> weylOrder(const lietype::LieType& lt) {
  size::SizeType<signed char> s;
  weylsize::weylSize(s, lt);
  return s;
}

}  // namespace

RealWeyl::RealWeyl(const cartanclass::CartanClass& cc, AdjointFiberElt x,
                   AdjointFiberElt y, const RootDatum& rd,
                   const weyl::WeylGroup& W)
    : d_W(&W),
      d_simpleImaginary(cc.simpleImaginary()),
      d_simpleReal(cc.simpleReal()),
      d_simpleComplex(cc.simpleComplex()) {
  // In the dual datum roots and coroots change places and the real roots play the part of the
  // imaginary ones, so the helpers serve both sides. It can be a local because only root numbers,
  // bit vectors and types are kept.
  const RootDatum dualRd(rd, tags::DualTag());

  rootdata::lieType(d_complexType, d_simpleComplex, rd);
  rootdata::lieType(d_imaginaryType, d_simpleImaginary, rd);
  rootdata::lieType(d_realType, d_simpleReal, dualRd);

  const Fiber& f = cc.fiber();
  rootdata::rootBasis(d_compact, f.compactRoots(x), rd);
  rootdata::lieType(d_imaginaryCompactType, d_compact, rd);
  d_imaginaryOrthogonal = orthogonalMAlpha(x, f, rd);
  // This needs the list stored just before, as the basis vectors index into it.
  d_imaginaryR = rGenerators(d_imaginaryOrthogonal, f, rd);

  const Fiber& df = cc.dualFiber();
  rootdata::rootBasis(d_compactReal, df.compactRoots(y), dualRd);
  rootdata::lieType(d_realCompactType, d_compactReal, dualRd);
  d_realOrthogonal = orthogonalMAlpha(y, df, dualRd);
  d_realR = rGenerators(d_realOrthogonal, df, dualRd);
}

// Each member has to be exchanged, the types included, since they describe the root lists; a new
// member must be added here too.
void RealWeyl::swap(RealWeyl& other) noexcept {
  std::swap(d_W, other.d_W);
  d_compact.swap(other.d_compact);
  d_imaginaryOrthogonal.swap(other.d_imaginaryOrthogonal);
  d_imaginaryR.swap(other.d_imaginaryR);
  d_simpleImaginary.swap(other.d_simpleImaginary);
  d_compactReal.swap(other.d_compactReal);
  d_realR.swap(other.d_realR);
  d_simpleReal.swap(other.d_simpleReal);
  d_simpleComplex.swap(other.d_simpleComplex);
  d_complexType.swap(other.d_complexType);
  d_imaginaryType.swap(other.d_imaginaryType);
  d_imaginaryCompactType.swap(other.d_imaginaryCompactType);
  d_realOrthogonal.swap(other.d_realOrthogonal);
  d_realType.swap(other.d_realType);
  d_realCompactType.swap(other.d_realCompactType);
}

RealWeylGenerators::RealWeylGenerators(const RealWeyl& rw,
                                       const cartanclass::CartanClass& cc,
                                       const RootDatum& rd)
    : d_W(&rw.weylGroup()) {
  const weyl::WeylGroup& W = *d_W;
  d_imaginaryCompact = reflections(rw.compactImaginary(), rd, W);
  d_imaginaryR =
      subsetProducts(rw.imaginaryR(), rw.imaginaryOrthogonal(), rd, W);
  d_imaginary = reflections(rw.simpleImaginary(), rd, W);
  // These roots were found in the dual datum, but the numbers are shared and a root and its coroot
  // define the same reflection, so the words can come from rd.
  d_realCompact = reflections(rw.compactReal(), rd, W);
  d_realR = subsetProducts(rw.realR(), rw.realOrthogonal(), rd, W);
  d_real = reflections(rw.simpleReal(), rd, W);

  const RootList& theta = cc.fiber().rootInvolution();
  d_complex.reserve(rw.simpleComplex().size());
  for (rootdata::RootNbr a : rw.simpleComplex()) {
    // theta maps a root number to that of its image, and the two reflections are multiplied into
    // one element, so d_complex has one entry per simple complex root and not two.
    RootList pair;
    pair.push_back(a);
    pair.push_back(theta[a]);
    d_complex.push_back(reflectionProduct(pair, rd, W));
  }
}

void RealWeylGenerators::swap(RealWeylGenerators& other) noexcept {
  std::swap(d_W, other.d_W);
  d_imaginaryCompact.swap(other.d_imaginaryCompact);
  d_imaginaryR.swap(other.d_imaginaryR);
  d_imaginary.swap(other.d_imaginary);
  d_realCompact.swap(other.d_realCompact);
  d_realR.swap(other.d_realR);
  d_real.swap(other.d_real);
  d_complex.swap(other.d_complex);
}

void realWeylSize(size::SizeType<signed char>& c, const RealWeyl& rw) {
  c.reset();
  c *= weylOrder(rw.complexType());
  c *= weylOrder(rw.imaginaryCompactType());
  c *= weylOrder(rw.realType());
  // Entry 0 is the exponent of 2, so adding the rank of A multiplies by 2^rank. With W^C trivial,
  // W_ic of type A1 (order 2), W^R of type A2 (order 6 = 2*3) and rank 1, the exponent is 1 + 1 +
  // 1 = 3 and the size 2^3 * 3 = 24. The sum must fit in a signed char.
  c[0] = static_cast<signed char>(c[0] + rw.numImaginaryR());
}

void dualRealWeylSize(size::SizeType<signed char>& c, const RealWeyl& rw) {
  c.reset();
  c *= weylOrder(rw.complexType());
  c *= weylOrder(rw.imaginaryType());
  c *= weylOrder(rw.realCompactType());
  c[0] = static_cast<signed char>(c[0] + rw.numRealR());
}

void blockStabilizerSize(size::SizeType<signed char>& c, const RealWeyl& rw) {
  c.reset();
  c *= weylOrder(rw.complexType());
  c *= weylOrder(rw.imaginaryCompactType());
  c *= weylOrder(rw.realCompactType());
  // Both 2-groups are factors of the stabilizer, so both ranks go into the exponent of 2.
  c[0] = static_cast<signed char>(c[0] + rw.numImaginaryR() + rw.numRealR());
}

}  // namespace realweyl
}  // namespace kalvor
