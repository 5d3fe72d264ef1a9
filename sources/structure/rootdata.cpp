/*
 * Builds the full set of roots and coroots from the simple ones by repeated reflection, then
 * derives from those lists the positive roots, fundamental weights, negatives and sum of positive
 * roots. The constructors do this work once; the later queries read the stored lists. Roots travel
 * as numbers into parallel lists, and a vector is turned back into a number by search, with the
 * list size meaning "not a root". Weyl group questions go through one routine, toPositive, which
 * moves a vector into the dominant chamber and records the reflections used; words, the longest
 * element and distinguished involutions all come from it.
 */
#include "rootdata.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <map>
#include <utility>

#include "dynkin.h"
#include "smithnormal.h"

namespace kalvor {
namespace rootdata {

namespace {

using latticetypes::LatticeElt;
using latticetypes::WeightList;

// The position of v in the list, by linear search from the start (root
// lists of dual data are not sorted); the size of the list when absent.
RootNbr findVector(const WeightList& list, const LatticeElt& v) {
  return std::find(list.begin(), list.end(), v) - list.begin();
}

// v := v - <v, w> * a.
void reflect(LatticeElt& v, const LatticeElt& w, const LatticeElt& a) {
  // The pairing is taken before the loop because v changes in place. With v = a = (2) and w = (1),
  // c is 2 and v becomes 2 - 2 * 2 = -2.
  const int c = latticetypes::scalarProduct(v, w);
  for (size_t i = 0; i < v.size(); ++i) v[i] -= c * a[i];
}

LatticeElt sum(const LatticeElt& a, const LatticeElt& b) {
  LatticeElt v = a;
  for (size_t i = 0; i < v.size(); ++i) v[i] += b[i];
  return v;
}

LatticeElt difference(const LatticeElt& a, const LatticeElt& b) {
  LatticeElt v = a;
  for (size_t i = 0; i < v.size(); ++i) v[i] -= b[i];
  return v;
}

// Closes the simple roots (the first s entries of roots) and their coroots
// under the simple reflections; afterwards roots is sorted
// lexicographically, coroots follows it, and simple[k] is the new number of
// simple root k.
void fillRoots(WeightList& roots, WeightList& coroots, RootList& simple) {
  const size_t s = roots.size();
  // Copies are needed: the reflections below use the simple vectors throughout, and they are
  // looked up again after roots has been replaced by the full list.
  const WeightList simpleRoots = roots;
  const WeightList simpleCoroots = coroots;

  // std::vector<int> compares lexicographically as signed numbers.
  std::map<LatticeElt, LatticeElt> found;
  // Holds the pairs already in found whose images under the simple reflections are still to be
  // computed.
  std::deque<std::pair<LatticeElt, LatticeElt>> work;
  for (size_t k = 0; k < s; ++k) {
    found.insert(std::make_pair(simpleRoots[k], simpleCoroots[k]));
    work.push_back(std::make_pair(simpleRoots[k], simpleCoroots[k]));
  }

  while (!work.empty()) {
    const std::pair<LatticeElt, LatticeElt> current = work.front();
    for (size_t k = 0; k < s; ++k) {
      LatticeElt v = current.first;
      // Root and coroot are reflected together with the two roles exchanged, so w stays the coroot
      // of v. For root (2) with coroot (1), the pair becomes (-2) with (-1).
      reflect(v, simpleCoroots[k], simpleRoots[k]);
      LatticeElt w = current.second;
      reflect(w, simpleRoots[k], simpleCoroots[k]);
      // Only a new root is queued, so the loop ends once the finite root system is exhausted; a
      // root reached by several paths is expanded once.
      if (found.insert(std::make_pair(v, w)).second)
        work.push_back(std::make_pair(std::move(v), std::move(w)));
    }
    work.pop_front();
  }

  WeightList newRoots;
  WeightList newCoroots;
  newRoots.reserve(found.size());
  newCoroots.reserve(found.size());
  // The map runs in increasing key order, which gives the sorted numbering and keeps both lists
  // parallel.
  for (const auto& entry : found) {
    newRoots.push_back(entry.first);
    newCoroots.push_back(entry.second);
  }
  roots.swap(newRoots);
  coroots.swap(newCoroots);

  // The vectors are known to be in the list, so lower_bound lands exactly on them. simple must
  // already have s entries. For root (2) the list is (-2), (2), and simple[0] becomes 1.
  for (size_t k = 0; k < s; ++k)
    simple[k] = std::lower_bound(roots.begin(), roots.end(), simpleRoots[k]) -
                roots.begin();
}

// The numbers of the positive roots, increasing: the roots whose
// coordinates in the basis of the simple roots (completed by the radical
// basis, which contributes zero coordinates) are all >= 0.
RootList fillPositiveRoots(const WeightList& roots, const RootList& simple,
                           const WeightList& radical) {
  // The radical vectors bring the simple roots up to a full basis when the semisimple rank is
  // below the rank; without them the coordinates would not be determined by a square system.
  WeightList basis;
  basis.reserve(simple.size() + radical.size());
  for (RootNbr r : simple) basis.push_back(roots[r]);
  basis.insert(basis.end(), radical.begin(), radical.end());

  WeightList coordinates;
  coordinates.reserve(roots.size());
  lattice::baseChange(roots.begin(), roots.end(),
                      std::back_inserter(coordinates), basis.begin(),
                      basis.end());

  RootList positive;
  positive.reserve(roots.size() / 2);
  // A root has coordinates of one sign: in type A2 the sum of both simple roots gives (1, 1) and
  // is kept, while the negative of the first gives (-1, 0) and is dropped.
  for (RootNbr r = 0; r < coordinates.size(); ++r) {
    const LatticeElt& c = coordinates[r];
    if (std::all_of(c.begin(), c.end(), [](int x) { return x >= 0; }))
      positive.push_back(r);
  }
  return positive;
}

// Whether every invariant factor of the lattice spanned by the vectors of
// gens (of length rank) is 1.
bool isSaturated(const WeightList& gens, ulong32 rank) {
  WeightList b;
  matrix::initBasis(b, rank);
  std::vector<int> invf;
  // With no generators invf stays empty and the test below holds, so a datum without roots gets
  // both status flags. The single generator (2) in rank 1 has invariant factor 2 and fails.
  if (!gens.empty()) smithnormal::smithNormal(invf, b.begin(), gens);
  return std::all_of(invf.begin(), invf.end(), [](int c) { return c == 1; });
}

// The permutations of the root list by the reflections of the simple roots,
// each image found by linear search. reflect(v, coroots[r], roots[r]) is the
// reflection of the list's own datum.
std::vector<setutils::Permutation> simplePermutations(
    const WeightList& roots, const WeightList& coroots,
    const RootList& simple) {
  std::vector<setutils::Permutation> result;
  result.reserve(simple.size());
  for (RootNbr k : simple) {
    setutils::Permutation p(roots.size(), 0);
    for (RootNbr j = 0; j < roots.size(); ++j) {
      LatticeElt v = roots[j];
      reflect(v, coroots[k], roots[k]);
      // The search is linear because this also runs on dual data, whose lists keep a foreign
      // order. For the list (-2), (2) the permutation is (1, 0).
      p[j] = findVector(roots, v);
    }
    result.push_back(std::move(p));
  }
  return result;
}

LatticeElt sumOfRoots(const WeightList& roots, const RootList& rl,
                      ulong32 rank) {
  LatticeElt v(rank, 0);
  for (RootNbr r : rl)
    for (size_t i = 0; i < rank; ++i) v[i] += roots[r][i];
  return v;
}

RootSet setOf(const RootList& rl, ulong32 capacity) {
  RootSet S(capacity);
  for (RootNbr r : rl) S.insert(r);
  return S;
}

}  // namespace

// The order of the steps matters: d_roots starts with just the simple roots, fillRoots extends it
// and renumbers d_simpleRoots, and everything after that relies on the final numbers.
RootDatum::RootDatum(const prerootdata::PreRootDatum& P)
    : d_rank(P.rank()),
      d_semisimpleRank(P.simpleRoots().size()),
      d_roots(P.simpleRoots()),
      d_coroots(P.simpleCoroots()),
      d_posRootSet(0),
      d_simpleRootSet(0),
      d_twoRho(P.rank(), 0),
      d_status(0) {
  const ulong32 s = d_semisimpleRank;
  for (RootNbr k = 0; k < s; ++k) d_simpleRoots.push_back(k);

  // Must come before fillPositiveRoots, which uses d_radical to complete its basis. When the ranks
  // agree both lists stay empty.
  if (s < d_rank) {
    lattice::perp(d_radical, P.simpleCoroots(), d_rank);
    lattice::perp(d_coradical, P.simpleRoots(), d_rank);
  }

  fillRoots(d_roots, d_coroots, d_simpleRoots);
  d_posRoots = fillPositiveRoots(d_roots, d_simpleRoots, d_radical);

  const ulong32 N = d_roots.size();
  // The sets were created with capacity 0, as the number of roots is known only now.
  setOf(d_posRoots, N).swap(d_posRootSet);
  setOf(d_simpleRoots, N).swap(d_simpleRootSet);

  // Fundamental weights and coweights from the inverse of the transposed
  // Cartan matrix K(i, j) = <alpha_j, alpha_i^vee>.
  matrix::Matrix<int> K(s, s);
  // The indices are the other way round from cartanMatrix(), which pairs root i with coroot j.
  for (ulong32 i = 0; i < s; ++i)
    for (ulong32 j = 0; j < s; ++j)
      K(i, j) = latticetypes::scalarProduct(root(d_simpleRoots[j]),
                                            coroot(d_simpleRoots[i]));
  int d;
  // K now holds the numerators of the inverse and d their common denominator. For root (2) and
  // coroot (1), K is (2) with inverse 1/2, so the weight is 2/2 = 1, which pairs to 1 with the
  // coroot.
  K.invert(d);
  const matrix::Matrix<int> W =
      matrix::Matrix<int>(beginSimpleRoot(), endSimpleRoot(),
                          tags::IteratorTag()) * K;
  // Coweights are combinations of coroots, where the roles of rows and columns are exchanged, so
  // they need the transposed inverse.
  K.transpose();
  const matrix::Matrix<int> CW =
      matrix::Matrix<int>(beginSimpleCoroot(), endSimpleCoroot(),
                          tags::IteratorTag()) * K;
  for (ulong32 k = 0; k < s; ++k) {
    latticetypes::RatLatticeElt omega;
    W.column(omega.numerator, k);
    omega.denominator = d;
    d_weights.push_back(omega);
    CW.column(omega.numerator, k);
    d_coweights.push_back(omega);
  }

  d_permutations = simplePermutations(d_roots, d_coroots, d_simpleRoots);

  // The list is sorted here, so the negatives are found by ordered search.
  d_negatives.reserve(N);
  // The search assumes that the negative is present, which holds because a root system is closed
  // under negation.
  for (RootNbr i = 0; i < N; ++i) {
    LatticeElt minus = d_roots[i];
    for (int& c : minus) c = -c;
    d_negatives.push_back(
        std::lower_bound(d_roots.begin(), d_roots.end(), minus) -
        d_roots.begin());
  }

  d_twoRho = sumOfRoots(d_roots, d_posRoots, d_rank);
  fillStatus();
}

// Numbers that describe positions, such as negatives and positive roots, carry over unchanged,
// since coroot r takes the place of root r. The sum of positive roots and the status flags depend
// on which side is the root side and are computed anew.
RootDatum::RootDatum(const RootDatum& rd, tags::DualTag)
    : d_rank(rd.d_rank),
      d_semisimpleRank(rd.d_semisimpleRank),
      d_radical(rd.d_coradical),
      d_coradical(rd.d_radical),
      d_roots(rd.d_coroots),
      d_coroots(rd.d_roots),
      d_negatives(rd.d_negatives),
      d_posRoots(rd.d_posRoots),
      d_simpleRoots(rd.d_simpleRoots),
      d_weights(rd.d_coweights),
      d_coweights(rd.d_weights),
      d_posRootSet(rd.d_posRootSet),
      d_simpleRootSet(rd.d_simpleRootSet),
      d_twoRho(rd.d_rank, 0),
      d_status(0) {
  d_twoRho = sumOfRoots(d_roots, d_posRoots, d_rank);
  d_permutations = simplePermutations(d_roots, d_coroots, d_simpleRoots);
  fillStatus();
}

// A member added to the class must be exchanged here too, or two swapped data would each keep a
// part of the other.
void RootDatum::swap(RootDatum& other) noexcept {
  std::swap(d_rank, other.d_rank);
  std::swap(d_semisimpleRank, other.d_semisimpleRank);
  d_radical.swap(other.d_radical);
  d_coradical.swap(other.d_coradical);
  d_roots.swap(other.d_roots);
  d_coroots.swap(other.d_coroots);
  d_negatives.swap(other.d_negatives);
  d_posRoots.swap(other.d_posRoots);
  d_simpleRoots.swap(other.d_simpleRoots);
  d_weights.swap(other.d_weights);
  d_coweights.swap(other.d_coweights);
  d_permutations.swap(other.d_permutations);
  d_posRootSet.swap(other.d_posRootSet);
  d_simpleRootSet.swap(other.d_simpleRootSet);
  d_twoRho.swap(other.d_twoRho);
  std::swap(d_status, other.d_status);
}

// Reads the simple vectors through the stored numbers, so the lists must be final. Root (2) with
// coroot (1) gives simply connected but not adjoint; the dual datum gives the reverse.
void RootDatum::fillStatus() {
  WeightList simpleRoots(beginSimpleRoot(), endSimpleRoot());
  WeightList simpleCoroots(beginSimpleCoroot(), endSimpleCoroot());
  d_status = 0;
  if (isSaturated(simpleRoots, d_rank)) d_status |= IsAdjoint;
  if (isSaturated(simpleCoroots, d_rank)) d_status |= IsSimplyConnected;
}

void RootDatum::reflection(LatticeElt& v, RootNbr r) const {
  reflect(v, d_coroots[r], d_roots[r]);
}

void RootDatum::coreflection(LatticeElt& w, RootNbr r) const {
  reflect(w, d_roots[r], d_coroots[r]);
}

matrix::Matrix<int> RootDatum::cartanMatrix() const {
  return cartanMatrix(d_simpleRoots);
}

matrix::Matrix<int> RootDatum::cartanMatrix(const RootList& rl) const {
  const size_t n = rl.size();
  matrix::Matrix<int> M(n, n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      M(i, j) = latticetypes::scalarProduct(root(rl[i]), coroot(rl[j]));
  return M;
}

LatticeElt RootDatum::twoRho(const RootSet& S) const {
  LatticeElt v(d_rank, 0);
  for (RootSet::iterator it = S.begin(); it != S.end(); ++it)
    if (isPosRoot(*it))
      for (size_t i = 0; i < d_rank; ++i) v[i] += d_roots[*it][i];
  return v;
}

LatticeElt RootDatum::twoRho(const RootList& rl) const {
  LatticeElt v(d_rank, 0);
  for (RootNbr r : rl)
    if (isPosRoot(r))
      for (size_t i = 0; i < d_rank; ++i) v[i] += d_roots[r][i];
  return v;
}

bool RootDatum::sumIsRoot(RootNbr a, RootNbr b) const {
  return rootdata::sumIsRoot(root(a), root(b), *this);
}

RootList RootDatum::rootPermutation(const matrix::Matrix<int>& q) const {
  RootList p;
  p.reserve(numRoots());
  for (const LatticeElt& alpha : d_roots) {
    LatticeElt v(d_rank, 0);
    q.apply(v, alpha);
    p.push_back(findVector(d_roots, v));
  }
  return p;
}

// In a positive system a simple root pairs to 2 with the sum of the positive roots and any other
// positive root to more: in type A2 the values are 2, 2 and 4. Negative members do not enter the
// sum.
RootList RootDatum::simpleBasis(RootSet S) const {
  const LatticeElt v = twoRho(S);
  RootList result;
  for (RootSet::iterator it = S.begin(); it != S.end(); ++it)
    if (latticetypes::scalarProduct(v, coroot(*it)) == 2)
      result.push_back(*it);
  return result;
}

// Going through a set drops repeated entries, which would otherwise be counted twice in the sum
// and spoil the comparison with 2.
RootList RootDatum::simpleBasis(const RootList& l) const {
  return simpleBasis(setOf(l, numRoots()));
}

// For a Weyl group element q, toPositive finds x with x * q * 2rho = 2rho. No element but the
// identity fixes 2rho, so x is the inverse of q.
weyl::WeylWord RootDatum::word_of_inverse_matrix(
    const matrix::Matrix<int>& q) const {
  LatticeElt v(d_rank, 0);
  q.apply(v, d_twoRho);
  weyl::WeylWord ww;
  toPositive(ww, v, *this);
  return ww;
}

// The word found belongs to the inverse of the reflection, which is the reflection itself.
weyl::WeylWord RootDatum::reflectionWord(RootNbr r) const {
  LatticeElt v = d_twoRho;
  reflection(v, r);
  weyl::WeylWord ww;
  toPositive(ww, v, *this);
  return ww;
}

void RootDatum::rootReflection(matrix::Matrix<int>& M, RootNbr r) const {
  matrix::Matrix<int> R(d_rank, d_rank);
  const LatticeElt& alpha = d_roots[r];
  const LatticeElt& alphaV = d_coroots[r];
  for (size_t j = 0; j < d_rank; ++j)
    for (size_t i = 0; i < d_rank; ++i)
      R(j, i) = (i == j ? 1 : 0) - alpha[j] * alphaV[i];
  M.swap(R);
}

matrix::Matrix<int> RootDatum::rootReflection(RootNbr r) const {
  matrix::Matrix<int> M;
  rootReflection(M, r);
  return M;
}

// Fundamental coweight k pairs to 1 with simple root k and to 0 with the other simple roots, so
// each pairing reads off one coordinate.
LatticeElt RootDatum::inSimpleRoots(RootNbr r) const {
  LatticeElt v;
  v.reserve(d_semisimpleRank);
  for (const latticetypes::RatLatticeElt& omega : d_coweights)
    v.push_back(latticetypes::scalarProduct(omega, root(r)));
  return v;
}

void cartanMatrix(matrix::Matrix<int>& M, const RootList& rl,
                  const RootDatum& rd) {
  rd.cartanMatrix(rl).swap(M);
}

void cartanMatrix(matrix::Matrix<int>& M, const RootDatum& rd) {
  rd.cartanMatrix().swap(M);
}

void lieType(lietype::LieType& lt, const RootList& rl, const RootDatum& rd) {
  dynkin::lieType(lt, rd.cartanMatrix(rl));
}

bool sumIsRoot(const LatticeElt& a, const LatticeElt& b, const RootDatum& rd) {
  return findVector(rd.roots(), sum(a, b)) < rd.numRoots();
}

void rootBasis(RootList& rl, RootSet S, const RootDatum& rd) {
  // The capacity is matched to that of the positive root set before the two are intersected.
  S.set_capacity(rd.numRoots());
  S &= rd.posRootSet();
  rd.simpleBasis(std::move(S)).swap(rl);
}

void rootBasis(RootList& rl, const RootList& l, const RootDatum& rd) {
  rootBasis(rl, setOf(l, rd.numRoots()), rd);
}

void makeOrthogonal(RootList& out, const RootList& a, const RootList& b,
                    const RootDatum& rd) {
  // Collecting in a local list keeps a and b intact while they are read, even if out is one of
  // them. An empty a lets all of b through.
  RootList result;
  for (RootNbr r : b) {
    bool orthogonal = true;
    for (RootNbr x : a)
      if (latticetypes::scalarProduct(rd.root(r), rd.coroot(x)) != 0) {
        orthogonal = false;
        break;
      }
    if (orthogonal) result.push_back(r);
  }
  out.swap(result);
}

void strongOrthogonalize(RootList& rl, const RootDatum& rd) {
  for (size_t i = 0; i < rl.size(); ++i)
    for (size_t j = 0; j < i; ++j) {
      // Both roots are read again on each pass because an earlier pass may have replaced rl[i].
      // For (1, 0) and (0, 1) in type B2 the pair becomes (1, 1) and (1, -1).
      const LatticeElt a = rd.root(rl[j]);
      const LatticeElt b = rd.root(rl[i]);
      if (!sumIsRoot(a, b, rd)) continue;
      const RootNbr minus = findVector(rd.roots(), difference(a, b));
      if (minus == rd.numRoots()) continue;  // not a B2 pair: keep it
      rl[j] = findVector(rd.roots(), sum(a, b));
      rl[i] = minus;
    }
}

void toPositive(weyl::WeylWord& ww, const LatticeElt& v, const RootDatum& rd) {
  ww.clear();
  LatticeElt u = v;
  const ulong32 s = rd.semisimpleRank();
  // The loop ends only after a full scan finds no negative pairing; a reflection can turn an
  // earlier pairing negative, hence the restart. In type A2, pairings (-4, 2) become (4, -2) by
  // letter 0, then (2, 2) by letter 1.
  for (ulong32 k = 0; k < s;) {
    const RootNbr alpha = rd.simpleRootNbr(k);
    if (latticetypes::scalarProduct(u, rd.coroot(alpha)) < 0) {
      ww.push_back(static_cast<weyl::Generator>(k));
      rd.reflection(u, alpha);
      k = 0;  // scan again from the lowest index
    } else {
      ++k;
    }
  }
  // The letter applied last must stand leftmost in the product, so letters 0, 1 give the word (1,
  // 0).
  std::reverse(ww.begin(), ww.end());
}

void toWeylWord(weyl::WeylWord& ww, RootNbr r, const RootDatum& rd) {
  ww = rd.reflectionWord(r);
}

void reflectionMatrix(matrix::Matrix<int>& M, RootNbr r, const RootDatum& rd) {
  rd.rootReflection(M, r);
}

void toMatrix(matrix::Matrix<int>& M, const RootList& rl,
              const RootDatum& rd) {
  matrix::Matrix<int> result;
  matrix::identityMatrix(result, rd.rank());
  // Factors are multiplied on the right, so the last root in the list acts first on a vector.
  for (RootNbr r : rl) result *= rd.rootReflection(r);
  M.swap(result);
}

void toMatrix(matrix::Matrix<int>& M, const weyl::WeylWord& ww,
              const RootDatum& rd) {
  matrix::Matrix<int> result;
  matrix::identityMatrix(result, rd.rank());
  for (weyl::Generator k : ww) {
    assert(k < rd.semisimpleRank());
    result *= rd.rootReflection(rd.simpleRootNbr(k));
  }
  M.swap(result);
}

// The longest element is the one that takes -2rho to the dominant 2rho, so the word that makes
// -2rho dominant is its word.
void longest(matrix::Matrix<int>& M, const RootDatum& rd) {
  LatticeElt v = rd.twoRho();
  for (int& c : v) c = -c;
  weyl::WeylWord ww;
  toPositive(ww, v, rd);
  toMatrix(M, ww, rd);
}

matrix::Matrix<int> dualBasedInvolution(const matrix::Matrix<int>& q,
                                        const RootDatum& rd) {
  matrix::Matrix<int> w0;
  longest(w0, rd);
  matrix::Matrix<int> result = q;
  result *= w0;
  result.negate();
  result.transpose();
  return result;
}

void dualBasedInvolution(matrix::Matrix<int>& out,
                         const matrix::Matrix<int>& q, const RootDatum& rd) {
  dualBasedInvolution(q, rd).swap(out);
}

// If q permutes the roots, q * 2rho is the sum of another positive system, and x carries it back
// to 2rho. The new q then preserves the positive roots and so permutes the simple ones.
void toDistinguished(matrix::Matrix<int>& q, const RootDatum& rd) {
  LatticeElt v(rd.rank(), 0);
  q.apply(v, rd.twoRho());
  weyl::WeylWord ww;
  toPositive(ww, v, rd);
  matrix::Matrix<int> x;
  toMatrix(x, ww, rd);
  matrix::Matrix<int> result = x * q;
  q.swap(result);
}

}  // namespace rootdata
}  // namespace kalvor
