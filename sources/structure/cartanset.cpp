/*
 * Enumerates the Cartan classes of an inner class and counts the objects lying over them. extend
 * runs a worklist over the classes of one real form: each noncompact positive root gives a
 * reflected twisted involution, canonicalize reduces it to a normal form, and a linear lookup
 * tells whether its class is new. A new class is labelled by carrying the gradings of its fiber
 * and dual fiber back to the two fundamental fibers; the labels feed the supports, and the
 * supports steer the rest of the scan. The size functions then combine orbit sizes with the fiber
 * sizes found through those labels.
 */
#include "cartanset.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>
#include <utility>

#include "bitvector.h"
#include "complexredgp.h"
#include "error.h"
#include "partition.h"
#include "size.h"
#include "tags.h"

namespace kalvor {
namespace cartanset {

namespace {

typedef std::uint64_t ulong64;
// A GNU extension type; __extension__ keeps pedantic builds from warning about it. It holds the
// product of a 64-bit and a 32-bit number plus a 64-bit sum without wrapping, so fit64 can test
// the true result afterwards.
__extension__ typedef unsigned __int128 ulong128;

// n, the size of a table of what; throws std::length_error when n elements
// cannot be numbered in 32 bits.
ulong32 tableSize(ulong64 n, const char* what) {
  // The bound itself is accepted; only larger values throw.
  if (n > constants::ulongMax)
    throw std::length_error(std::string(what) + " too large (" +
                            std::to_string(n) + " elements; at most " +
                            std::to_string(constants::ulongMax) + ")");
  return static_cast<ulong32>(n);
}

// v itself; throws error::NumericOverflow when v does not fit in 64 bits.
ulong64 fit64(ulong128 v) {
  if (v > ~ulong64(0)) throw error::NumericOverflow();
  return static_cast<ulong64>(v);
}

// The exact value of an integer size.
ulong64 exactValue(const size::SizeType<signed char>& s) {
  // Multiplies in one prime at a time and checks after each step, so an overflow is caught before
  // v can wrap. Exponents 3 for the prime 2 and 1 for the prime 3 give 1, 2, 4, 8, 24.
  ulong64 v = 1;
  for (unsigned i = 0; i < size::PRIMES_MAX; ++i) {
    // A negative exponent would mean a fraction, and the loop below would silently pass over it.
    assert(s[i] >= 0);
    for (int e = 0; e < s[i]; ++e) v = fit64(ulong128(v) * size::prime(i));
  }
  return v;
}

// Used by the sums below as the number of twisted involutions in the class.
ulong64 orbitSize(const cartanclass::CartanClass& cc) {
  return exactValue(cc.orbitSize());
}

// <v, alpha_j^vee> for simple root j.
int simplePairing(const latticetypes::LatticeElt& v, unsigned j,
                  const rootdata::RootDatum& rd) {
  return latticetypes::scalarProduct(v, rd.coroot(rd.simpleRootNbr(j)));
}

// The smallest j < n in S with <v, alpha_j^vee> < 0, or n.
unsigned firstNegative(const latticetypes::LatticeElt& v, RankFlags S,
                       unsigned n, const rootdata::RootDatum& rd) {
  // Scanning upward fixes which descent is taken when several are possible, so canonicalize
  // returns a reproducible conjugating element.
  for (unsigned j = 0; j < n; ++j)
    if (S.test(j) && simplePairing(v, j, rd) < 0) return j;
  return n;
}

// m := R m, R = I - a ac^t the reflection of the root a with coroot ac.
void reflectLeft(matrix::Matrix<int>& m, const latticetypes::LatticeElt& a,
                 const latticetypes::LatticeElt& ac) {
  const ulong32 n = m.numRows();
  for (ulong32 k = 0; k < m.numColumns(); ++k) {
    // c is the pairing of column k with the coroot, completed before any entry of the column
    // changes, because the update overwrites the entries it is computed from. With a = (2), ac =
    // (1) and the column (3), c is 3 and the entry becomes 3 - 2*3 = -3. Updating by column costs
    // on the order of n^2 operations, against n^3 for a full matrix product.
    int c = 0;
    for (ulong32 i = 0; i < n; ++i) c += ac[i] * m(i, k);
    if (c != 0)
      for (ulong32 i = 0; i < n; ++i) m(i, k) -= a[i] * c;
  }
}

// m := m R, R as above.
void reflectRight(matrix::Matrix<int>& m, const latticetypes::LatticeElt& a,
                  const latticetypes::LatticeElt& ac) {
  const ulong32 n = m.numColumns();
  for (ulong32 i = 0; i < m.numRows(); ++i) {
    // The roles of root and coroot are swapped compared with reflectLeft: the row is paired with
    // a, and a multiple of ac is subtracted. As there, u must be complete before the row is
    // changed.
    int u = 0;
    for (ulong32 k = 0; k < n; ++k) u += m(i, k) * a[k];
    if (u != 0)
      for (ulong32 k = 0; k < n; ++k) m(i, k) -= u * ac[k];
  }
}

// The sum of the positive roots alpha with theta alpha = sign * alpha.
latticetypes::LatticeElt positiveRootSum(const matrix::Matrix<int>& theta,
                                         int sign,
                                         const rootdata::RootDatum& rd) {
  const ulong32 n = rd.rank();
  latticetypes::LatticeElt sum(n, 0);
  latticetypes::LatticeElt image(n);
  for (const rootdata::RootNbr r : rd.posRootList()) {
    const latticetypes::LatticeElt& a = rd.root(r);
    theta.apply(image, a);
    // With sign -1 this picks the real roots, with sign +1 the imaginary ones. For a = (2, -1) and
    // sign -1, the image must be (-2, 1). Roots that are neither contribute nothing, so the sum is
    // zero when no root qualifies.
    bool equal = true;
    for (ulong32 i = 0; i < n && equal; ++i) equal = image[i] == sign * a[i];
    if (equal)
      for (ulong32 i = 0; i < n; ++i) sum[i] += a[i];
  }
  return sum;
}

// The position of w in list, or the length of the list.
ulong32 position(const std::vector<weyl::WeylElt>& list,
                 const weyl::WeylElt& w) {
  // The length of the list serves as the "not found" value; extend relies on it being the number
  // the new class will receive.
  ulong32 i = 0;
  while (i < list.size() && list[i] != w) ++i;
  return i;
}

// The first position of v in list; throws std::invalid_argument when absent.
unsigned firstPosition(const std::vector<ulong32>& list, unsigned v) {
  for (unsigned i = 0; i < list.size(); ++i)
    if (list[i] == v) return i;
  throw std::invalid_argument("cartanset: real form not carried by the class");
}

// The number of elements of the strong real form of local weak real form i
// of f.
ulong32 strongRealFormSize(const cartanclass::Fiber& f, unsigned i) {
  // The representative is a pair: second selects one of the strong real partitions of the fiber,
  // and first is an element whose class in that partition is measured.
  const cartanclass::StrongRealFormRep& rep = f.strongRepresentative(i);
  const partition::Partition& pi = f.strongReal(rep.second);
  return pi.classSize(pi(rep.first));
}

// The labels of the local weak real forms of the fiber F of the twisted
// involution w (of W, the Weyl group of rd): for each, the weak real form of
// the fundamental fiber Phi with the grading carried back from F.
std::vector<ulong32> weakRealFormLabels(const cartanclass::Fiber& F,
                                        const weyl::WeylElt& w,
                                        const rootdata::RootDatum& rd,
                                        const weyl::WeylGroup& W,
                                        const cartanclass::Fiber& Phi) {
  // cross must start empty, since cayley_and_cross_part appends to it without clearing it.
  rootdata::RootList cayley;
  weyl::WeylWord cross;
  cayley_and_cross_part(cayley, cross, w, rd, W);

  const rootdata::RootList& si = F.simpleImaginary();
  const unsigned s = static_cast<unsigned>(si.size());
  const unsigned k = static_cast<unsigned>(cayley.size());
  assert(s + k <= RANK_MAX);

  // The same for every local form: the flips of the simple imaginary roots
  // whose sum with a Cayley root is a root (taken in the frame of w), and
  // the Cayley roots, always noncompact.
  RankFlags adjust;
  // flip rather than set, because contributions add modulo 2: a simple imaginary root whose sum
  // with two of the Cayley roots is a root ends up unchanged.
  for (unsigned j = 0; j < s; ++j)
    for (unsigned t = 0; t < k; ++t)
      if (rd.sumIsRoot(si[j], cayley[t])) adjust.flip(j);
  RankFlags cayleyBits;
  // Bits 0 to s-1 stand for the simple imaginary roots and bits s to s+k-1 for the Cayley roots,
  // the same order in which rl is filled below. The two must stay in step, or the grading would be
  // read against the wrong roots.
  for (unsigned t = 0; t < k; ++t) cayleyBits.set(s + t);

  rootdata::RootList rl(si);
  rl.insert(rl.end(), cayley.begin(), cayley.end());
  // Undoes the cross actions, so that the roots are expressed in the frame of the fundamental
  // fiber, where makeRepresentative evaluates gradings. The tests with sumIsRoot above need both
  // sets of roots in the same frame, so they come before this step.
  crossTransform(rl, cross, rd);

  const partition::Partition& weak = F.weakReal();
  std::vector<ulong32> labels;
  labels.reserve(weak.classCount());
  for (ulong32 i = 0; i < weak.classCount(); ++i) {
    // With s = 2 and k = 1, a grading 01 and adjust 10 give 11, and cayleyBits 100 makes it 111:
    // all three roots are asked to be noncompact in Phi. The element of Phi found for that grading
    // then names the real form by its weak real class.
    const RankFlags g = (F.grading(weak.classRep(i)) ^ adjust) | cayleyBits;
    labels.push_back(Phi.weakReal()(makeRepresentative(g, rl, Phi)));
  }
  return labels;
}

std::vector<ulong32> identityList(ulong32 n) {
  std::vector<ulong32> l(n);
  for (ulong32 i = 0; i < n; ++i) l[i] = i;
  return l;
}

std::vector<std::unique_ptr<cartanclass::CartanClass>> fundamentalClass(
    const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau) {
  // Built with push_back because a braced initializer list would have to copy its elements, which
  // unique_ptr forbids.
  std::vector<std::unique_ptr<cartanclass::CartanClass>> v;
  v.push_back(std::make_unique<cartanclass::CartanClass>(rd, tau));
  return v;
}

}  // namespace

// Construction.

CartanClassSet::CartanClassSet(const complexredgp::ComplexReductiveGroup& G,
                               const matrix::Matrix<int>& tau)
    : CartanClassSet(G, tau,
                     rootdata::RootDatum(G.rootDatum(), tags::DualTag())) {}

// Members are initialized in the order of their declaration, and the list depends on it:
// d_fundamental reads d_cartan[0], and the labels, supports and status set take their sizes from
// the two fibers. Class 0 labels its own real forms with the identity list because real forms are
// numbered by the weak classes of that very fiber.
CartanClassSet::CartanClassSet(const complexredgp::ComplexReductiveGroup& G,
                               const matrix::Matrix<int>& tau,
                               const rootdata::RootDatum& drd)
    : d_parent(G),
      d_cartan(fundamentalClass(G.rootDatum(), tau)),
      d_twistedInvolution(1, weyl::Identity),
      d_ordering(1),
      d_fundamental(d_cartan[0]->fiber()),
      d_dualFundamental(
          drd, rootdata::dualBasedInvolution(tau, G.rootDatum())),
      d_realFormLabels(1, identityList(d_fundamental.numRealForms())),
      d_support(d_fundamental.numRealForms(), bitmap::BitMap(1)),
      d_dualSupport(d_dualFundamental.numRealForms(), bitmap::BitMap(1)),
      d_status(d_fundamental.numRealForms()),
      d_mostSplit(d_fundamental.numRealForms(), UndefMostSplit) {
  const weyl::WeylGroup dW(weylGroup(), tags::DualTag());
  // The dual labels of class 0 must be computed, as its dual fiber is in general not the dual
  // fundamental fiber. updateSupports reads them, so it has to follow.
  correlateDualForms(drd, dW);
  updateSupports(0);
  updateStatus(0);
}

CartanClassSet::~CartanClassSet() {
  for (std::unique_ptr<cartanclass::CartanClass>& p : d_cartan) p.reset();
}

const rootdata::RootDatum& CartanClassSet::rootDatum() const {
  return d_parent.rootDatum();
}

const weyl::WeylGroup& CartanClassSet::weylGroup() const {
  return d_parent.weylGroup();
}

// Enumeration.

void CartanClassSet::extend(unsigned rf) {
  if (rf >= numRealForms())
    throw std::out_of_range("cartanset: real form number out of range");
  if (d_status.isElement(rf)) return;

  // K separates the old classes from those this call adds; rollback and updateStatus both work
  // from it.
  const ulong32 K = size();
  bitmap::BitMap savedStatus(d_status);
  try {
    const rootdata::RootDatum& rd = rootDatum();
    const weyl::WeylGroup& W = weylGroup();
    const rootdata::RootDatum drd(rd, tags::DualTag());
    const weyl::WeylGroup dW(W, tags::DualTag());
    // Every Cayley transform found, as (source, target).
    std::vector<poset::Link> links;

    matrix::Matrix<int> theta;
    // New classes are appended at the end and enter the support of each real form they carry, so
    // the same loop reaches them later. The scan ends when no class of rf leads to an unknown one.
    for (ulong32 i = 0; i < size(); ++i) {  // size() grows in the loop
      if (!d_support[rf].isElement(i)) continue;
      const rootdata::RootSet N = noncompactPosRootSet(rf, i);
      for (bitmap::BitMap::iterator it = N.begin(); it != N.end(); ++it) {
        const rootdata::RootNbr a = *it;
        weyl::WeylElt w = reflection(a, d_twistedInvolution[i]);
        // Copied afresh for each root, because the reflection and canonicalize both change theta.
        // The matrix stored with class i belongs to d_twistedInvolution[i], so reflecting it on
        // the left matches the multiplication done on w.
        theta = d_cartan[i]->fiber().involution();
        reflectLeft(theta, rd.root(a), rd.coroot(a));  // theta of s_a * w_i
        // theta follows w: it is the involution matrix of the canonical w.
        canonicalize(w, theta);
        const ulong32 j = position(d_twistedInvolution, w);
        // Recorded for known targets too: the order needs the relation even when the class was
        // found by another route. For a new class, j is the index it receives just below.
        links.push_back(poset::Link(i, j));
        if (j == size()) {
          // The order of these steps matters: the correlate functions read the last class and the
          // last twisted involution, and updateSupports reads both label lists at j. The twisted
          // involution goes in first, so a failure part way can leave the lists with different
          // lengths, which rollback allows for.
          d_twistedInvolution.push_back(w);
          d_cartan.push_back(std::make_unique<cartanclass::CartanClass>(rd, theta));
          correlateForms();
          correlateDualForms(drd, dW);
          updateSupports(j);
        }
      }
    }

    // Each link once, by source, then target: so the below-set of a source
    // is complete when it is passed on.
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    // The relations are added to a copy that is swapped in as the last step, which is why rollback
    // has no need to touch d_ordering.
    poset::Poset ordering(d_ordering);
    ordering.resize(size());
    ordering.extend(links);
    // Starting at K is enough, since older classes were examined when they were added.
    updateStatus(K);
    d_ordering.swap(ordering);
  } catch (...) {
    rollback(K, savedStatus);
    throw;
  }
}

// May be entered with the lists at different lengths, depending on which step of adding a class
// threw. It is noexcept because it runs inside a catch block; an exception leaving it would
// terminate the program.
void CartanClassSet::rollback(ulong32 K, bitmap::BitMap& savedStatus) noexcept {
  while (d_cartan.size() > K) d_cartan.pop_back();
  d_twistedInvolution.erase(d_twistedInvolution.begin() + K,
                            d_twistedInvolution.end());
  if (d_realFormLabels.size() > K)
    d_realFormLabels.erase(d_realFormLabels.begin() + K,
                           d_realFormLabels.end());
  if (d_dualRealFormLabels.size() > K)
    d_dualRealFormLabels.erase(d_dualRealFormLabels.begin() + K,
                               d_dualRealFormLabels.end());
  // Shrinking releases nothing and allocates nothing.
  for (bitmap::BitMap& b : d_support) b.set_capacity(K);
  for (bitmap::BitMap& b : d_dualSupport) b.set_capacity(K);
  // Only the real forms settled during the failed call lose their most split class. This loop
  // needs the new status set and must run before the swap replaces it.
  for (bitmap::BitMap::iterator it = d_status.begin(); it != d_status.end();
       ++it)
    if (!savedStatus.isElement(*it)) d_mostSplit[*it] = UndefMostSplit;
  d_status.swap(savedStatus);
}

// Twisted involutions.

weyl::WeylElt CartanClassSet::canonicalize(weyl::WeylElt& w) const {
  matrix::Matrix<int> theta = involutionMatrix(w);
  return canonicalize(w, theta);
}

// Normalizes in three stages, each using only the simple reflections that keep the earlier results
// fixed. A reflection is applied only where a pairing is negative, which adds a positive multiple
// of a simple root to the vector; its orbit is finite, so the first two loops end at a dominant
// vector. A canonical w has no negative pairing in any stage, so c stays the identity.
weyl::WeylElt CartanClassSet::canonicalize(weyl::WeylElt& w,
                                           matrix::Matrix<int>& theta) const {
  const rootdata::RootDatum& rd = rootDatum();
  const weyl::WeylGroup& W = weylGroup();
  const unsigned n = rd.semisimpleRank();
  weyl::WeylElt c;

  // w := s_j w s_d(j), so that theta becomes s_j theta s_j; c := c s_j.
  auto conjugate = [&](unsigned j) {
    const weyl::Generator s = static_cast<weyl::Generator>(j);
    // theta is w followed by tau, and tau s_j = s_d(j) tau. Conjugating theta by s_j therefore
    // puts s_j on the left of w and the twisted generator on its right. Both updates must be made
    // together, or theta would no longer be the matrix of w.
    W.leftMult(w, s);
    W.mult(w, W.twist()[s]);
    W.mult(c, s);
    const rootdata::RootNbr a = rd.simpleRootNbr(j);
    reflectLeft(theta, rd.root(a), rd.coroot(a));
    reflectRight(theta, rd.root(a), rd.coroot(a));
  };

  RankFlags all;
  all.set();

  // Make the sum of the positive real roots dominant.
  latticetypes::LatticeElt x = positiveRootSum(theta, -1, rd);
  for (;;) {
    const unsigned j = firstNegative(x, all, n, rd);
    if (j == n) break;
    // x need not be recomputed from theta. A simple root that is itself real pairs to 2 with x, so
    // it is never chosen here; any other simple reflection permutes the remaining positive roots
    // and carries the old positive real roots onto the new ones.
    rd.reflection(x, rd.simpleRootNbr(j));
    conjugate(j);
  }

  // Then the sum of the positive imaginary roots, for the simple roots
  // orthogonal to x.
  RankFlags S;
  for (unsigned j = 0; j < n; ++j)
    if (simplePairing(x, j, rd) == 0) S.set(j);
  latticetypes::LatticeElt y = positiveRootSum(theta, 1, rd);
  for (;;) {
    const unsigned j = firstNegative(y, S, n, rd);
    if (j == n) break;
    // The same argument holds for y, as a simple imaginary root also pairs to 2 with it. The
    // reflections in S fix x, so the first stage is not disturbed.
    rd.reflection(y, rd.simpleRootNbr(j));
    conjugate(j);
  }
  // y is now dominant for S, so each remaining pairing is zero or positive. Dropping the positive
  // ones leaves just the reflections that fix both x and y.
  for (unsigned j = 0; j < n; ++j)
    if (S.test(j) && simplePairing(y, j, rd) > 0) S.reset(j);

  // Finally theta(2rho), for the simple roots orthogonal to x and y.
  latticetypes::LatticeElt v(rd.rank());
  for (;;) {
    // Recomputed on each pass, because v does not simply reflect along with theta: s_j also moves
    // 2rho, to 2rho - 2 alpha_j.
    theta.apply(v, rd.twoRho());
    const unsigned j = firstNegative(v, S, n, rd);
    if (j == n) break;
    conjugate(j);
  }
  return c;
}

matrix::Matrix<int> CartanClassSet::involutionMatrix(
    const weyl::WeylElt& w) const {
  matrix::Matrix<int> m;
  rootdata::toMatrix(m, weylGroup().word(w), rootDatum());
  // The Weyl group matrix stands on the left, so the distinguished involution acts first; the
  // conjugation rule in canonicalize assumes this order.
  m *= d_fundamental.involution();
  return m;
}

latticetypes::LatticeElt CartanClassSet::posRealRootSum(
    const weyl::WeylElt& w) const {
  return positiveRootSum(involutionMatrix(w), -1, rootDatum());
}

latticetypes::LatticeElt CartanClassSet::posImaginaryRootSum(
    const weyl::WeylElt& w) const {
  return positiveRootSum(involutionMatrix(w), 1, rootDatum());
}

weyl::WeylElt CartanClassSet::reflection(rootdata::RootNbr r,
                                         const weyl::WeylElt& w) const {
  const weyl::WeylWord ww = rootDatum().reflectionWord(r);
  weyl::WeylElt result = w;
  // Left multiplications pile up in reverse, so the word is read from its end: for s1 s2 s3 the
  // factors go on as s3, s2, s1, giving s1 s2 s3 w.
  for (auto it = ww.rbegin(); it != ww.rend(); ++it)
    weylGroup().leftMult(result, *it);
  return result;
}

void CartanClassSet::twistedAct(const weyl::WeylElt& w,
                                latticetypes::LatticeElt& v) const {
  d_fundamental.involution().apply(v, v);
  weylGroup().act(rootDatum(), w, v);
}

unsigned CartanClassSet::cayley(unsigned c, unsigned j,
                                weyl::WeylElt* conj) const {
  const rootdata::RootNbr r = d_cartan[c]->simpleImaginary()[j];
  weyl::WeylElt e = reflection(r, d_twistedInvolution[c]);
  // The lookup compares with canonical representatives, so e has to be reduced first. The answer
  // depends on the classes found so far and may change after a later extend.
  const weyl::WeylElt k = canonicalize(e);
  if (conj != nullptr) *conj = k;
  return position(d_twistedInvolution, e);
}

// w is taken by value, so reducing it leaves the caller's element alone.
unsigned CartanClassSet::classNumber(weyl::WeylElt w) const {
  canonicalize(w);
  return position(d_twistedInvolution, w);
}

std::vector<std::vector<weyl::WeylElt>> CartanClassSet::expand() const {
  std::vector<std::vector<weyl::WeylElt>> result(size());
  for (ulong32 c = 0; c < size(); ++c)
    weylGroup().twistedConjugacyClass(result[c], d_twistedInvolution[c]);
  return result;
}

void CartanClassSet::addCartan(rootdata::RootNbr r, unsigned c) {
  matrix::Matrix<int> m = rootDatum().rootReflection(r);
  m *= d_cartan[c]->fiber().involution();
  d_cartan.push_back(std::make_unique<cartanclass::CartanClass>(rootDatum(), m));
}

void CartanClassSet::updateTwistedInvolutions(
    std::vector<std::vector<weyl::WeylElt>>& tiv, const weyl::WeylElt& w) {
  std::vector<weyl::WeylElt> twistedClass;
  weylGroup().twistedConjugacyClass(twistedClass, w);
  d_twistedInvolution.push_back(w);
  tiv.push_back(std::move(twistedClass));
}

// Labels, supports and most split classes.

void CartanClassSet::correlateForms() {
  d_realFormLabels.push_back(weakRealFormLabels(
      d_cartan.back()->fiber(), d_twistedInvolution.back(), rootDatum(),
      weylGroup(), d_fundamental));
}

void CartanClassSet::correlateDualForms(const rootdata::RootDatum& drd,
                                        const weyl::WeylGroup& dW) {
  const cartanclass::Fiber& dualFiber = d_cartan.back()->dualFiber();
  // The dual fiber's involution is w times the distinguished dual involution. Both are their own
  // inverses, so the product formed here, distinguished involution first, is the inverse of w;
  // that is why the word is asked for from the inverse matrix.
  matrix::Matrix<int> m = d_dualFundamental.involution();
  m *= dualFiber.involution();
  const weyl::WeylElt w(drd.word_of_inverse_matrix(m), dW);
  d_dualRealFormLabels.push_back(
      weakRealFormLabels(dualFiber, w, drd, dW, d_dualFundamental));
}

void CartanClassSet::updateSupports(unsigned c) {
  // All supports grow, including those of forms the class does not carry, so that they keep a
  // common capacity and can be intersected. Growing comes before inserting, as bit c does not
  // exist until then.
  for (bitmap::BitMap& b : d_support) b.set_capacity(c + 1);
  for (bitmap::BitMap& b : d_dualSupport) b.set_capacity(c + 1);
  for (const ulong32 rf : d_realFormLabels[c]) d_support[rf].insert(c);
  for (const ulong32 drf : d_dualRealFormLabels[c]) d_dualSupport[drf].insert(c);
}

void CartanClassSet::updateStatus(unsigned c) {
  for (ulong32 k = c; k < size(); ++k) {
    const cartanclass::CartanClass& cc = *d_cartan[k];
    // Looks at every local form, not just the one being enumerated, so one call of extend can
    // settle several real forms; a later extend for any of those returns at once.
    for (ulong32 i = 0; i < cc.numRealForms(); ++i)
      if (cc.isMostSplit(static_cast<unsigned short>(i))) {
        const ulong32 rf = d_realFormLabels[k][i];
        d_status.insert(rf);
        d_mostSplit[rf] = k;
      }
  }
}

// Per-class queries.

unsigned CartanClassSet::localForm(unsigned rf, unsigned c) const {
  return firstPosition(d_realFormLabels[c], rf);
}

unsigned CartanClassSet::dualLocalForm(unsigned drf, unsigned c) const {
  return firstPosition(d_dualRealFormLabels[c], drf);
}

ulong32 CartanClassSet::representative(unsigned rf, unsigned c) const {
  return d_cartan[c]->fiber().weakReal().classRep(localForm(rf, c));
}

ulong32 CartanClassSet::dualRepresentative(unsigned drf, unsigned c) const {
  return d_cartan[c]->dualFiber().weakReal().classRep(dualLocalForm(drf, c));
}

ulong32 CartanClassSet::fiberSize(unsigned rf, unsigned c) const {
  return strongRealFormSize(d_cartan[c]->fiber(), localForm(rf, c));
}

ulong32 CartanClassSet::dualFiberSize(unsigned drf, unsigned c) const {
  return strongRealFormSize(d_cartan[c]->dualFiber(), dualLocalForm(drf, c));
}

// A root and its negative give the same reflection, so keeping the positive roots spares extend
// from trying each Cayley transform twice.
rootdata::RootSet CartanClassSet::noncompactPosRootSet(unsigned rf,
                                                       unsigned c) const {
  rootdata::RootSet N =
      d_cartan[c]->fiber().noncompactRoots(representative(rf, c));
  N &= rootDatum().posRootSet();
  return N;
}

// Sizes, computed exactly in 64 bits (fiber sizes are below 2^17, orbit
// sizes below the order of the Weyl group).

ulong64 CartanClassSet::exactKGBSize(unsigned rf,
                                     const bitmap::BitMap& cartans) const {
  // Each class contributes its number of twisted involutions times the fiber size of rf. Orbits of
  // 1 and 3 with fibers of 4 and 2 give 1*4 + 3*2 = 10. A class in cartans that does not carry rf
  // makes fiberSize throw.
  ulong64 sum = 0;
  for (bitmap::BitMap::iterator it = cartans.begin(); it != cartans.end();
       ++it)
    sum = fit64(sum + ulong128(orbitSize(*d_cartan[*it])) * fiberSize(rf, *it));
  return sum;
}

ulong64 CartanClassSet::exactBlockSize(unsigned rf, unsigned drf,
                                       const bitmap::BitMap& cartans) const {
  ulong64 sum = 0;
  for (bitmap::BitMap::iterator it = cartans.begin(); it != cartans.end();
       ++it) {
    // Checked before the dual factor is applied: a 64-bit term times a 32-bit fiber size stays
    // below 2^96, leaving ample room to add sum in 128 bits.
    const ulong64 term =
        fit64(ulong128(orbitSize(*d_cartan[*it])) * fiberSize(rf, *it));
    sum = fit64(sum + ulong128(term) * dualFiberSize(drf, *it));
  }
  return sum;
}

ulong32 CartanClassSet::KGB_size(unsigned rf,
                                 const bitmap::BitMap& cartans) const {
  return tableSize(exactKGBSize(rf, cartans), "K\\G/B");
}

ulong32 CartanClassSet::block_size(unsigned rf, unsigned drf,
                                   const bitmap::BitMap& cartans) const {
  return tableSize(exactBlockSize(rf, drf, cartans), "block");
}

ulong32 CartanClassSet::numInvolutions() const {
  ulong64 sum = 0;
  for (const std::unique_ptr<cartanclass::CartanClass>& p : d_cartan)
    sum = fit64(ulong128(sum) + orbitSize(*p));
  return tableSize(sum, "set of twisted involutions");
}

ulong32 CartanClassSet::numInvolutions(const bitmap::BitMap& cartans) const {
  ulong64 sum = 0;
  for (bitmap::BitMap::iterator it = cartans.begin(); it != cartans.end();
       ++it)
    sum = fit64(ulong128(sum) + orbitSize(*d_cartan[*it]));
  return tableSize(sum, "set of twisted involutions");
}

namespace {

// The classes that carry both rf and drf.
bitmap::BitMap blockSupport(unsigned rf, unsigned drf,
                            const CartanClassSet& cs) {
  // Restricting to the common classes matters, because fiberSize and dualFiberSize throw for a
  // form the class does not carry.
  bitmap::BitMap b(cs.support(rf));
  b &= cs.dualSupport(drf);
  return b;
}

}  // namespace

ulong32 kgbSize(unsigned rf, const CartanClassSet& cs) {
  return cs.KGB_size(rf, cs.support(rf));
}

ulong32 blockSize(unsigned rf, unsigned drf, const CartanClassSet& cs) {
  return cs.block_size(rf, drf, blockSupport(rf, drf, cs));
}

std::uint64_t exactKgbSize(unsigned rf, const CartanClassSet& cs) {
  return cs.exactKGBSize(rf, cs.support(rf));
}

std::uint64_t exactBlockSize(unsigned rf, unsigned drf,
                             const CartanClassSet& cs) {
  return cs.exactBlockSize(rf, drf, blockSupport(rf, drf, cs));
}

// Decompositions of twisted involutions.

void cayley_and_cross_part(rootdata::RootList& cayley, weyl::WeylWord& cross,
                           const weyl::WeylElt& w, const rootdata::RootDatum& rd,
                           const weyl::WeylGroup& W) {
  const std::vector<signed char> steps = W.involution_expr(w);
  cayley.clear();
  // Read backwards, the steps build w up from the identity.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (*it < 0) {
      // A cross action by generator s is stored as ~s, which keeps generator 0 apart from the
      // Cayley step 0: -1 means cross by 0, and -3 means cross by 2.
      const weyl::Generator s = static_cast<weyl::Generator>(~*it);
      cross.push_back(s);
      const setutils::Permutation& p = rd.simpleRootPermutation(s);
      // Roots collected earlier belong to the frame before this cross action, so they are moved
      // along with it; roots added later already fit the new frame.
      for (rootdata::RootNbr& r : cayley) r = p[r];
    } else {
      cayley.push_back(rd.simpleRootNbr(static_cast<unsigned>(*it)));
    }
  }
  rootdata::strongOrthogonalize(cayley, rd);
}

void crossTransform(rootdata::RootList& rl, const weyl::WeylWord& cross,
                    const rootdata::RootDatum& rd) {
  for (auto it = cross.rbegin(); it != cross.rend(); ++it) {
    const setutils::Permutation& p = rd.simpleRootPermutation(*it);
    for (rootdata::RootNbr& r : rl) r = p[r];
  }
}

// A grading depends on x affinely over the two-element field: it is g0 plus the sum of the columns
// whose bit is set in x. With g0 = 01, columns 11 and 10 and target 10, the equation is target ^
// g0 = 11, solved by the first column alone, so x = 1.
ulong32 makeRepresentative(const RankFlags& g, const rootdata::RootList& rl,
                           const cartanclass::Fiber& f) {
  const ulong32 s = static_cast<ulong32>(rl.size());
  assert(s <= RANK_MAX);
  typedef bitvector::BitVector<RANK_MAX> Vector;
  const RankFlags g0 = cartanclass::restrictGrading(f.noncompactRoots(0), rl);
  std::vector<Vector> columns;
  columns.reserve(f.adjointFiberRank());
  // Column i is the change that coordinate i alone makes to the grading, hence the xor with g0.
  for (ulong32 i = 0; i < f.adjointFiberRank(); ++i)
    columns.push_back(Vector(
        cartanclass::restrictGrading(f.noncompactRoots(ulong32(1) << i), rl) ^ g0,
        s));
  const RankFlags target(g.to_ulong() & constants::lMask[s]);
  RankFlags x;
  if (!bitvector::firstSolution(x, columns, Vector(target ^ g0, s)))
    throw std::logic_error(
        "cartanset: no fiber element has the requested grading");
  // Bit i of x is coordinate i, matching the elements 1 << i used for the columns, so the bit
  // pattern is itself the element number.
  return x.to_ulong();
}

void transformGrading(RankFlags& g, const rootdata::RootList& rl,
                      const rootdata::RootList& cayley,
                      const rootdata::RootDatum& rd) {
  for (unsigned i = 0; i < rl.size(); ++i)
    for (const rootdata::RootNbr k : cayley)
      if (rd.sumIsRoot(rl[i], k)) g.flip(i);
}

void cayleyPart(rootdata::RootList& cayley, const weyl::WeylWord& ww,
                const rootdata::RootDatum& rd, const weyl::WeylGroup& W) {
  cayley.clear();
  weyl::WeylElt e;
  for (const weyl::Generator s : ww) {
    // Twisted commutation means s e = e d(s), so the two-sided product s e d(s) would give e back.
    // The step therefore multiplies on one side only and counts as a Cayley transform.
    if (W.hasTwistedCommutation(s, e)) {
      cayley.push_back(rd.simpleRootNbr(s));
      W.leftMult(e, s);
    } else {
      const setutils::Permutation& p = rd.simpleRootPermutation(s);
      for (rootdata::RootNbr& r : cayley) r = p[r];
      W.leftMult(e, s);
      W.mult(e, W.twist()[s]);
    }
  }
  rootdata::strongOrthogonalize(cayley, rd);
}

void crossPart(weyl::WeylWord& cross, const weyl::WeylWord& ww,
               const weyl::WeylGroup& W) {
  cross.clear();
  // e has to follow the whole word, Cayley letters included, because whether a later letter is a
  // cross action depends on the element reached so far.
  weyl::WeylElt e;
  for (const weyl::Generator s : ww) {
    if (W.hasTwistedCommutation(s, e)) {
      W.leftMult(e, s);
    } else {
      cross.push_back(s);
      W.leftMult(e, s);
      W.mult(e, W.twist()[s]);
    }
  }
}

bool checkDecomposition(const weyl::WeylElt& w, const weyl::WeylWord& cross,
                        const rootdata::RootList& cayley,
                        const weyl::WeylGroup& W, const rootdata::RootDatum& rd,
                        const matrix::Matrix<int>&) {
  weyl::WeylElt e;
  // The cross actions go first because the Cayley roots are given in the frame reached after them.
  for (const weyl::Generator s : cross) {
    W.leftMult(e, s);
    W.mult(e, W.twist()[s]);
  }
  for (const rootdata::RootNbr r : cayley) {
    const weyl::WeylWord ww = rd.reflectionWord(r);
    for (auto it = ww.rbegin(); it != ww.rend(); ++it) W.leftMult(e, *it);
  }
  return e == w;
}

bool isImaginary(const latticetypes::LatticeElt& v, const weyl::WeylElt& w,
                 const weyl::WeylGroup& W, const rootdata::RootDatum& rd,
                 const matrix::Matrix<int>& tau) {
  // tau is applied into a separate vector, so v is still unchanged for the final comparison.
  latticetypes::LatticeElt u(tau.numRows());
  tau.apply(u, v);
  W.act(rd, w, u);
  return u == v;
}

}  // namespace cartanset
}  // namespace kalvor
