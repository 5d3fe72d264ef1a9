#include "cartanclass.h"

#include <cassert>
#include <iterator>
#include <new>
#include <stdexcept>

#include "bits.h"
#include "dynkin.h"
#include "error.h"
#include "gradings.h"
#include "lietype.h"
#include "tags.h"
#include "weylsize.h"

namespace kalvor {
namespace cartanclass {

namespace {

typedef bitvector::BitVector<RANK_MAX> Vector;
typedef bitvector::BitVectorList<RANK_MAX> VectorList;

// The action of the simple imaginary reflections on fiber elements:
// generator i moves x by moves[i] when bit i of base differs from the parity
// of (x AND rows[i]), that is when the i-th simple imaginary root is
// noncompact for x, and fixes x otherwise.
struct FiberAction {
  RankFlags base;
  std::vector<RankFlags> rows;
  std::vector<RankFlags> moves;

  ulong32 operator()(ulong32 i, ulong32 x) const {
    const bool parity = (bits::bitCount(x & rows[i].to_ulong()) & 1) != 0;
    return base.test(i) != parity ? x ^ moves[i].to_ulong() : x;
  }
};

// The word v as a vector of size s.
Vector toVector(ulong32 v, ulong32 s) {
  return Vector(RankFlags(v & constants::lMask[s]), s);
}

// The coordinates, in the canonical basis of g, of the vector v of g's
// space: its representative modulo the subspace, sliced by the support of
// the space, then by the relative support.
ulong32 coordinates(const FiberGroup& g, const Vector& v) {
  Vector w = v;
  g.subspace().representative(w, v);
  w.slice(g.space().support());
  w.slice(g.relSupport());
  return w.data().to_ulong();
}

// The canonical basis of g, in g's ambient space.
std::vector<Vector> canonicalBasis(const FiberGroup& g) {
  std::vector<Vector> result;
  result.reserve(g.dimension());
  for (unsigned k : g.relSupport()) result.push_back(g.space().basis(k));
  return result;
}

// The row words of a fiber action: bit u of row i is bit i of shifts[u].
std::vector<RankFlags> transposedRows(const std::vector<RankFlags>& shifts,
                                      ulong32 m) {
  std::vector<RankFlags> rows(m);
  for (ulong32 u = 0; u < shifts.size(); ++u)
    for (unsigned i : shifts[u])
      if (i < m) rows[i].set(u);
  return rows;
}

// The imaginary roots of d, increasing.
rootdata::RootList imaginaryList(const InvolutionData& d) {
  const rootdata::RootSet& S = d.imaginaryRootSet();
  return rootdata::RootList(S.begin(), S.end());
}

// The grading shifts of the canonical basis vectors of the adjoint fiber
// group g, and, when noncompactShift is not null, the imaginary roots each
// of them flips.
std::vector<RankFlags> shiftsOf(std::vector<rootdata::RootSet>* noncompactShift,
                                const FiberGroup& g, const InvolutionData& d,
                                const rootdata::RootDatum& rd) {
  const rootdata::RootList imaginary = imaginaryList(d);
  const rootdata::RootList& simple = d.simpleImaginary();
  std::vector<Vector> A;  // imaginary roots in simple roots, mod 2
  A.reserve(imaginary.size());
  for (rootdata::RootNbr r : imaginary) A.push_back(Vector(rd.inSimpleRoots(r)));
  std::vector<Vector> B;  // simple imaginary roots likewise
  B.reserve(simple.size());
  for (rootdata::RootNbr r : simple) B.push_back(Vector(rd.inSimpleRoots(r)));

  const std::vector<Vector> basis = canonicalBasis(g);
  std::vector<RankFlags> result;
  result.reserve(basis.size());
  if (noncompactShift != nullptr) {
    noncompactShift->clear();
    noncompactShift->reserve(basis.size());
  }
  for (const Vector& e : basis) {
    if (noncompactShift != nullptr) {
      rootdata::RootSet flips(rd.numRoots());
      for (std::size_t k = 0; k < A.size(); ++k)
        if (bitvector::scalarProduct(e, A[k])) flips.insert(imaginary[k]);
      noncompactShift->push_back(flips);
    }
    RankFlags shift;
    for (std::size_t j = 0; j < B.size(); ++j)
      if (bitvector::scalarProduct(e, B[j])) shift.set(j);
    result.push_back(shift);
  }
  return result;
}

// -M^t, M the matrix of tau on the root lattice in the basis of the simple
// roots: column j of M is the image of simple root j.
matrix::Matrix<int> adjointInvolution(const rootdata::RootDatum& rd,
                                      const InvolutionData& d) {
  const ulong32 s = rd.semisimpleRank();
  const rootdata::RootList& ri = d.rootInvolution();
  matrix::Matrix<int> result(s, s);
  for (ulong32 j = 0; j < s; ++j) {
    const rootdata::RootNbr t = ri[rd.simpleRootNbr(j)];
    assert(t < rd.numRoots());  // tau maps roots to roots
    const latticetypes::LatticeElt c = rd.inSimpleRoots(t);
    for (ulong32 i = 0; i < s; ++i) result(j, i) = -c[i];
  }
  return result;
}

// The moves of the simple imaginary roots beta_i on the adjoint fiber group
// g: the parities of <alpha_j, beta_i^vee> over the simple roots alpha_j, in
// the coordinates of g.
std::vector<RankFlags> adjointMAlphas(const FiberGroup& g,
                                      const InvolutionData& d,
                                      const rootdata::RootDatum& rd) {
  const rootdata::RootList& simple = d.simpleImaginary();
  const ulong32 s = rd.semisimpleRank();
  std::vector<RankFlags> result;
  result.reserve(simple.size());
  for (const rootdata::RootNbr beta : simple) {
    const latticetypes::LatticeElt& coroot = rd.coroot(beta);
    Vector u(s);
    for (ulong32 j = 0; j < s; ++j)
      u.set(j, (latticetypes::scalarProduct(rd.root(rd.simpleRootNbr(j)),
                                            coroot) &
                1) != 0);
    result.push_back(RankFlags(coordinates(g, u)));
  }
  return result;
}

// The moves of the simple imaginary roots on the fiber group of f: mAlpha of
// their coroots. Reads only the fiber group and the involution data of f,
// so it may run while f is being built.
std::vector<RankFlags> mAlphas(const Fiber& f, const rootdata::RootDatum& rd) {
  const rootdata::RootList& simple = f.simpleImaginary();
  std::vector<RankFlags> result;
  result.reserve(simple.size());
  for (const rootdata::RootNbr beta : simple)
    result.push_back(f.mAlpha(rd.coroot(beta)).data());
  return result;
}

}  // namespace

// InvolutionData.

InvolutionData::InvolutionData(const rootdata::RootDatum& rd,
                               const matrix::Matrix<int>& tau)
    : d_rootInvolution(rd.rootPermutation(tau)),
      d_imaginary(rd.numRoots()),
      d_real(rd.numRoots()),
      d_complex(rd.numRoots()) {
  for (rootdata::RootNbr r = 0; r < d_rootInvolution.size(); ++r) {
    if (d_rootInvolution[r] == r)
      d_imaginary.insert(r);
    else if (d_rootInvolution[r] == rd.rootMinus(r))
      d_real.insert(r);
    else
      d_complex.insert(r);
  }
  d_simpleImaginary = rd.simpleBasis(d_imaginary);
}

void InvolutionData::swap(InvolutionData& other) noexcept {
  d_rootInvolution.swap(other.d_rootInvolution);
  d_imaginary.swap(other.d_imaginary);
  d_real.swap(other.d_real);
  d_complex.swap(other.d_complex);
  d_simpleImaginary.swap(other.d_simpleImaginary);
}

// Fiber: construction.

Fiber::Fiber(const rootdata::RootDatum& rd,
             const matrix::Matrix<int>& tau) try
    : d_torus(new tori::RealTorus(tau)),
      d_involutionData(rd, tau),
      d_fiberGroup(makeFiberGroup()),
      d_adjointFiberGroup(makeAdjointFiberGroup(rd)) {
  d_baseGrading = makeBaseGrading(d_baseNoncompact, rd);
  d_gradingShift = makeGradingShifts(d_noncompactShift, rd);
  d_toAdjoint = makeFiberMap(rd);
  d_weakReal = makeWeakReal(rd);
  d_realFormPartition = makeRealFormPartition();
  d_strongReal = makeStrongReal(rd);
  d_strongRealFormReps = makeStrongRepresentatives();
} catch (const std::bad_alloc&) {
  throw error::MemoryOverflow();
}

Fiber::Fiber(const Fiber& other) try
    : d_torus(other.d_torus ? new tori::RealTorus(*other.d_torus) : nullptr),
      d_involutionData(other.d_involutionData),
      d_fiberGroup(other.d_fiberGroup),
      d_adjointFiberGroup(other.d_adjointFiberGroup),
      d_baseNoncompact(other.d_baseNoncompact),
      d_baseGrading(other.d_baseGrading),
      d_noncompactShift(other.d_noncompactShift),
      d_gradingShift(other.d_gradingShift),
      d_toAdjoint(other.d_toAdjoint),
      d_weakReal(other.d_weakReal),
      d_realFormPartition(other.d_realFormPartition),
      d_strongReal(other.d_strongReal),
      d_strongRealFormReps(other.d_strongRealFormReps) {
} catch (const std::bad_alloc&) {
  throw error::MemoryOverflow();
}

Fiber& Fiber::operator=(const Fiber& other) {
  if (this != &other) {
    Fiber copy(other);
    swap(copy);
  }
  return *this;
}

Fiber::~Fiber() = default;

void Fiber::swap(Fiber& other) noexcept {
  d_torus.swap(other.d_torus);
  d_involutionData.swap(other.d_involutionData);
  d_fiberGroup.swap(other.d_fiberGroup);
  d_adjointFiberGroup.swap(other.d_adjointFiberGroup);
  d_baseNoncompact.swap(other.d_baseNoncompact);
  d_baseGrading.swap(other.d_baseGrading);
  d_noncompactShift.swap(other.d_noncompactShift);
  d_gradingShift.swap(other.d_gradingShift);
  d_toAdjoint.swap(other.d_toAdjoint);
  d_weakReal.swap(other.d_weakReal);
  d_realFormPartition.swap(other.d_realFormPartition);
  d_strongReal.swap(other.d_strongReal);
  d_strongRealFormReps.swap(other.d_strongRealFormReps);
}

// The component group of -tau^t.
FiberGroup Fiber::makeFiberGroup() const {
  matrix::Matrix<int> q(d_torus->involution());
  q.negate();
  q.transpose();
  FiberGroup result;
  tori::dualPi0(result, q);
  return result;
}

// The component group of adjointInvolution.
FiberGroup Fiber::makeAdjointFiberGroup(const rootdata::RootDatum& rd) const {
  FiberGroup result;
  tori::dualPi0(result, adjointInvolution(rd, d_involutionData));
  return result;
}

// AdjointFiberElt 0 makes every simple imaginary root noncompact, hence an
// imaginary root noncompact exactly when its coordinate sum over the simple
// imaginary roots is odd.
RankFlags Fiber::makeBaseGrading(rootdata::RootSet& baseNoncompact,
                                 const rootdata::RootDatum& rd) const {
  const rootdata::RootList imaginary = imaginaryList(d_involutionData);
  const rootdata::RootList& simple = d_involutionData.simpleImaginary();
  rootdata::RootSet result(rd.numRoots());
  if (!imaginary.empty()) {
    latticetypes::WeightList coords;
    coords.reserve(imaginary.size());
    rd.toRootBasis(imaginary.begin(), imaginary.end(),
                   std::back_inserter(coords), simple);
    for (std::size_t k = 0; k < imaginary.size(); ++k) {
      unsigned sum = 0;
      for (int c : coords[k]) sum += static_cast<unsigned>(c);
      if (sum & 1) result.insert(imaginary[k]);
    }
  }
  baseNoncompact.swap(result);
  return RankFlags(constants::lMask[simple.size()]);
}

std::vector<RankFlags> Fiber::makeGradingShifts(
    std::vector<rootdata::RootSet>& noncompactShift,
    const rootdata::RootDatum& rd) const {
  return shiftsOf(&noncompactShift, d_adjointFiberGroup, d_involutionData, rd);
}

// Column k: the pairings of canonical basis vector k of the fiber group with
// the simple roots mod 2, in the coordinates of the adjoint fiber group.
bitvector::BitMatrix<RANK_MAX> Fiber::makeFiberMap(
    const rootdata::RootDatum& rd) const {
  const ulong32 s = rd.semisimpleRank();
  std::vector<Vector> S;
  S.reserve(s);
  for (ulong32 j = 0; j < s; ++j) S.push_back(Vector(rd.root(rd.simpleRootNbr(j))));
  const ulong32 a = d_adjointFiberGroup.dimension();
  std::vector<Vector> columns;
  columns.reserve(d_fiberGroup.dimension());
  for (const Vector& v : canonicalBasis(d_fiberGroup)) {
    Vector u(s);
    for (ulong32 j = 0; j < s; ++j) u.set(j, bitvector::scalarProduct(v, S[j]));
    columns.push_back(toVector(coordinates(d_adjointFiberGroup, u), a));
  }
  return bitvector::BitMatrix<RANK_MAX>(columns);
}

// The orbits of the simple imaginary reflections on the AdjointFiberElt.
partition::Partition Fiber::makeWeakReal(const rootdata::RootDatum& rd) const {
  const ulong32 m = static_cast<ulong32>(simpleImaginary().size());
  FiberAction action;
  action.base = d_baseGrading;
  action.rows = transposedRows(d_gradingShift, m);
  action.moves = adjointMAlphas(d_adjointFiberGroup, d_involutionData, rd);
  partition::Partition result;
  partition::makeOrbits(result, action, m, adjointFiberSize());
  return result;
}

// The class of a local weak real form is the coset of its representative
// modulo the image of the fiber map, numbered by its coordinates.
partition::Partition Fiber::makeRealFormPartition() const {
  const ulong32 a = d_adjointFiberGroup.dimension();
  VectorList whole;
  bitvector::initBasis(whole, a);
  const FiberGroup quotient(whole, d_toAdjoint.image(), a);
  std::vector<ulong32> g(numRealForms());
  for (ulong32 w = 0; w < g.size(); ++w)
    g[w] = coordinates(quotient, toVector(d_weakReal.classRep(w), a));
  return partition::Partition(g, tags::UnnormalizedTag());
}

// Over square class c, simple imaginary root i moves y by mAlpha of its
// coroot when it is noncompact for x0 XOR toAdjoint(y), x0 the
// representative of the first local weak real form of c.
std::vector<partition::Partition> Fiber::makeStrongReal(
    const rootdata::RootDatum& rd) const {
  const ulong32 m = static_cast<ulong32>(simpleImaginary().size());
  const ulong32 f = d_fiberGroup.dimension();
  std::vector<RankFlags> T;  // the change of grading of fiber generator k
  T.reserve(f);
  for (ulong32 k = 0; k < f; ++k)
    T.push_back(bitvector::combination(d_gradingShift, d_toAdjoint.column(k).data()));

  FiberAction action;
  action.rows = transposedRows(T, m);
  action.moves = mAlphas(*this, rd);

  std::vector<partition::Partition> result(numSquareClasses());
  for (ulong32 c = 0; c < result.size(); ++c) {
    action.base = grading(d_weakReal.classRep(d_realFormPartition.classRep(c)));
    partition::makeOrbits(result[c], action, m, fiberSize());
  }
  return result;
}

std::vector<StrongRealFormRep> Fiber::makeStrongRepresentatives() const {
  const ulong32 a = d_adjointFiberGroup.dimension();
  std::vector<Vector> columns;
  columns.reserve(d_toAdjoint.numColumns());
  for (ulong32 k = 0; k < d_toAdjoint.numColumns(); ++k)
    columns.push_back(d_toAdjoint.column(k));

  std::vector<StrongRealFormRep> result;
  result.reserve(numRealForms());
  for (ulong32 w = 0; w < numRealForms(); ++w) {
    const unsigned short c = d_realFormPartition(w) & 0xFFFFu;
    const ulong32 first = d_weakReal.classRep(d_realFormPartition.classRep(c));
    const Vector t = toVector(d_weakReal.classRep(w) ^ first, a);
    RankFlags y;
    // Both representatives lie in the coset of c, so t is in the image of
    // the fiber map; a miss means tau was no involution of the datum.
    if (!bitvector::firstSolution(y, columns, t))
      throw std::logic_error("strong representative outside the fiber map");
    result.push_back(
        StrongRealFormRep(static_cast<unsigned short>(y.to_ulong() & 0xFFFFu), c));
  }
  return result;
}

// Fiber: queries.

RankFlags Fiber::grading(AdjointFiberElt x) const {
  const RankFlags c(x & constants::lMask[adjointFiberRank()]);
  return d_baseGrading ^ bitvector::combination(d_gradingShift, c);
}

rootdata::RootSet Fiber::noncompactRoots(AdjointFiberElt x) const {
  rootdata::RootSet result(d_baseNoncompact);
  for (ulong32 i = 0; i < d_noncompactShift.size(); ++i)
    if (x & constants::bitMask[i]) result ^= d_noncompactShift[i];
  return result;
}

rootdata::RootSet Fiber::compactRoots(AdjointFiberElt x) const {
  rootdata::RootSet result(imaginaryRootSet());
  result.andnot(noncompactRoots(x));
  return result;
}

AdjointFiberElt Fiber::gradingRep(RankFlags gr) const {
  const ulong32 m = static_cast<ulong32>(simpleImaginary().size());
  if ((gr.to_ulong() & ~constants::lMask[m]) == 0) {
    std::vector<Vector> shifts;
    shifts.reserve(d_gradingShift.size());
    for (const RankFlags& s : d_gradingShift) shifts.push_back(Vector(s, m));
    RankFlags x;
    if (bitvector::firstSolution(x, shifts, Vector(gr ^ d_baseGrading, m)))
      return x.to_ulong();
  }
  throw std::runtime_error("Representative of impossible grading requested");
}

subquotient::Subspace<RANK_MAX> Fiber::gradingGroup(
    const rootdata::RootDatum& rd) const {
  const ulong32 m = static_cast<ulong32>(simpleImaginary().size());
  const std::vector<RankFlags> shifts =
      shiftsOf(nullptr, d_adjointFiberGroup, d_involutionData, rd);
  std::vector<Vector> columns;
  columns.reserve(shifts.size());
  for (const RankFlags& s : shifts) columns.push_back(Vector(s, m));
  std::vector<Vector> kernel;
  bitvector::BitMatrix<RANK_MAX>(columns).kernel(kernel);
  return subquotient::Subspace<RANK_MAX>(VectorList(kernel),
                                         adjointFiberRank());
}

AdjointFiberElt Fiber::toAdjoint(FiberElt y) const {
  Vector w;
  d_toAdjoint.apply(w, toVector(y, fiberRank()));
  return w.data().to_ulong();
}

bitvector::BitVector<RANK_MAX> Fiber::mAlpha(
    const latticetypes::LatticeElt& v) const {
  return toVector(coordinates(d_fiberGroup, Vector(v)), fiberRank());
}

unsigned short Fiber::toWeakReal(unsigned short c, SquareClass d) const {
  const AdjointFiberElt x0 = d_weakReal.classRep(d_realFormPartition.classRep(d));
  const FiberElt r = d_strongReal[d].classRep(c);
  return static_cast<unsigned short>(d_weakReal(x0 ^ toAdjoint(r)) & 0xFFFFu);
}

// CartanClass.

CartanClass::CartanClass(const rootdata::RootDatum& rd,
                         const matrix::Matrix<int>& tau)
    : d_fiber(rd, tau),
      d_dualFiber(cartanclass::dualFiber(rd, tau)),
      d_simpleComplex(makeSimpleComplex(rd)),
      d_orbitSize(makeOrbitSize(rd)) {}

void CartanClass::swap(CartanClass& other) noexcept {
  d_fiber.swap(other.d_fiber);
  d_dualFiber.swap(other.d_dualFiber);
  d_simpleComplex.swap(other.d_simpleComplex);
  d_orbitSize.swap(other.d_orbitSize);
}

bool CartanClass::isMostSplit(unsigned short w) const {
  return d_fiber.grading(d_fiber.weakReal().classRep(w)).none();
}

// The roots orthogonal to the imaginary and the real root sums form the
// complex root subsystem; of each pair of its components exchanged by tau
// the one met first (lowest node) is kept.
rootdata::RootList CartanClass::makeSimpleComplex(
    const rootdata::RootDatum& rd) const {
  const latticetypes::LatticeElt p = rd.twoRho(d_fiber.imaginaryRootSet());
  const latticetypes::LatticeElt q = rd.twoRho(d_fiber.realRootSet());
  rootdata::RootList L;
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r)
    if (latticetypes::scalarProduct(p, rd.coroot(r)) == 0 &&
        latticetypes::scalarProduct(q, rd.coroot(r)) == 0)
      L.push_back(r);
  const rootdata::RootList B = rd.simpleBasis(L);
  const dynkin::DynkinDiagram d(rd.cartanMatrix(B));
  const rootdata::RootList& ri = d_fiber.rootInvolution();

  rootdata::RootList result;
  RankFlags remaining(constants::lMask[B.size()]);
  while (remaining.any()) {
    const RankFlags c = d.component(bits::firstBit(remaining.to_ulong()));
    remaining &= ~c;
    for (unsigned j : c) {
      result.push_back(B[j]);
      const latticetypes::LatticeElt& t = rd.coroot(ri[B[j]]);
      for (unsigned k : RankFlags(remaining))
        if (latticetypes::scalarProduct(rd.root(B[k]), t) != 0)
          remaining.reset(k);
    }
  }
  return result;
}

size::SizeType<signed char> CartanClass::makeOrbitSize(
    const rootdata::RootDatum& rd) const {
  size::SizeType<signed char> result;
  weylsize::weylSize(result, dynkin::lieType(rd.cartanMatrix()));
  const rootdata::RootList* parts[] = {&simpleImaginary(), &simpleReal(),
                                       &d_simpleComplex};
  for (const rootdata::RootList* rl : parts) {
    size::SizeType<signed char> w;
    weylsize::weylSize(w, dynkin::lieType(rd.cartanMatrix(*rl)));
    result /= w;
  }
  return result;
}

// Free functions.

Fiber dualFiber(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau) {
  matrix::Matrix<int> q(tau);
  q.transpose();
  q.negate();
  const rootdata::RootDatum drd(rd, tags::DualTag());
  return Fiber(drd, q);
}

RankFlags restrictGrading(const rootdata::RootSet& S,
                          const rootdata::RootList& rl) {
  assert(rl.size() <= RANK_MAX);
  RankFlags result;
  for (ulong32 i = 0; i < rl.size(); ++i)
    if (rl[i] < S.capacity() && S.isElement(rl[i])) result.set(i);
  return result;
}

RankFlags specialGrading(const Fiber& f, ulong32 rf,
                         const rootdata::RootDatum& rd) {
  // The first of the candidates in GradingCompare order, kept as a running
  // minimum: the order is strict and total.
  const gradings::GradingCompare less;
  RankFlags best;
  bool found = false;
  for (AdjointFiberElt x = 0; x < f.adjointFiberSize(); ++x) {
    if (f.weakReal()(x) != rf) continue;
    const RankFlags g = restrictGrading(f.noncompactRoots(x), rd.simpleRootList());
    if (!found || less(g, best)) {
      best = g;
      found = true;
    }
  }
  return best;
}

// A Cayley transform through the noncompact root a leaves as imaginary roots
// those orthogonal to a; such a root b changes compactness exactly when
// a + b is a root.
rootdata::RootList toMostSplit(const Fiber& f, ulong32 rf,
                               const rootdata::RootDatum& rd) {
  rootdata::RootSet I(f.imaginaryRootSet());
  rootdata::RootSet NC = f.noncompactRoots(f.weakReal().classRep(rf));
  rootdata::RootList result;
  while (!NC.empty()) {
    const rootdata::RootNbr a = NC.front();
    // Only the member under consideration is removed, so the walk goes on.
    for (rootdata::RootSet::iterator it = I.begin(); it != I.end(); ++it) {
      const rootdata::RootNbr b = *it;
      if (latticetypes::scalarProduct(rd.root(a), rd.coroot(b)) != 0) {
        I.erase(b);
        NC.erase(b);
      } else if (rd.sumIsRoot(a, b)) {
        if (NC.isElement(b))
          NC.erase(b);
        else
          NC.insert(b);
      }
    }
    result.push_back(a);
  }
  rootdata::strongOrthogonalize(result, rd);
  return result;
}

latticetypes::LatticeElt compactTwoRho(AdjointFiberElt x, const Fiber& f,
                                       const rootdata::RootDatum& rd) {
  return rd.twoRho(f.compactRoots(x));
}

}  // namespace cartanclass
}  // namespace kalvor
