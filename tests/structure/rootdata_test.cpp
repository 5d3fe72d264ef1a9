/*
 * Checks root data and the operations on them in two ways: against numbers worked out for A2 and
 * B2, and against general facts for a long list of Lie types. A root is handled by its number, the
 * index into roots(); coroots, permutations and the simple and positive lists use the same
 * numbers. A datum built from a type and a lattice basis has its roots in increasing order, while
 * its dual keeps the numbers and so may list its roots unsorted. The checker for general facts is
 * therefore run on simply connected, adjoint and dual data alike.
 */
#include "rootdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arithmetic.h"
#include "basic_io.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::adjointBasis;
using fixtures::datum;
using fixtures::identity;
using fixtures::name;
using fixtures::rows;
using fixtures::standardBasis;
using latticetypes::LatticeElt;
using latticetypes::WeightList;
using lietype::LieType;
using rootdata::RootDatum;
using rootdata::RootList;
using rootdata::RootSet;
typedef std::vector<std::vector<int>> Rows;

// The capacity is a separate argument so that a set can be larger than the number of roots, as
// with 100 for the eight roots of B2.
RootSet setOf(const RootList& rl, unsigned capacity) {
  RootSet S(capacity);
  for (rootdata::RootNbr r : rl) S.insert(r);
  return S;
}

LatticeElt negative(LatticeElt v) {
  for (int& x : v) x = -x;
  return v;
}

// ---------------------------------------------------------------------------
// Construction and dual: the pinned rank 2 examples.

TEST(RootDatum, A2InTheBasisOfFundamentalWeights) {
  // In this basis the simple roots are the rows of the Cartan matrix, (2,-1) and (-1,2), and the
  // simple coroots are the unit vectors.
  const RootDatum rd = datum({{'A', 2}}, standardBasis(2));
  EXPECT_EQ(rd.rank(), 2u);
  EXPECT_EQ(rd.semisimpleRank(), 2u);
  EXPECT_EQ(rd.numRoots(), 6u);
  EXPECT_EQ(rd.numPosRoots(), 3u);
  EXPECT_EQ(rd.roots(),
            (WeightList{{-2, 1}, {-1, -1}, {-1, 2}, {1, -2}, {1, 1}, {2, -1}}));
  EXPECT_EQ(rd.coroots(),
            (WeightList{{-1, 0}, {-1, -1}, {0, 1}, {0, -1}, {1, 1}, {1, 0}}));
  // Simple roots come in diagram order, not by number: the first, (2,-1), has number 5 and the
  // second, (-1,2), number 2. The positive roots are listed by increasing number.
  EXPECT_EQ(rd.simpleRootList(), (RootList{5, 2}));
  EXPECT_EQ(rd.posRootList(), (RootList{2, 4, 5}));
  // Negation reverses the lexicographic order, so in a sorted list of six the negative of r sits
  // at 5 - r.
  for (rootdata::RootNbr r = 0; r < 6; ++r) EXPECT_EQ(rd.rootMinus(r), 5 - r);
  // The first reflection sends v to v - v[0] * (2,-1). Root 1, (-1,-1), goes to (1,-2), which is
  // root 3, and root 2, (-1,2), goes to (1,1), root 4.
  EXPECT_EQ(rd.simpleRootPermutation(0),
            (setutils::Permutation{5, 3, 4, 1, 2, 0}));
  EXPECT_EQ(rd.twoRho(), (LatticeElt{2, 2}));
  ASSERT_EQ(rd.fundamentalWeights().size(), 2u);
  // Numerators share one denominator and are not reduced: the first fundamental weight (1,0) is
  // stored as (3,0)/3. The coweight (2,1)/3 pairs to 1 with (2,-1) and to 0 with (-1,2).
  EXPECT_EQ(rd.fundamentalWeight(0).numerator, (LatticeElt{3, 0}));
  EXPECT_EQ(rd.fundamentalWeight(1).numerator, (LatticeElt{0, 3}));
  EXPECT_EQ(rd.fundamentalCoweight(0).numerator, (LatticeElt{2, 1}));
  EXPECT_EQ(rd.fundamentalCoweight(1).numerator, (LatticeElt{1, 2}));
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(rd.fundamentalWeight(k).denominator, 3);
    EXPECT_EQ(rd.fundamentalCoweight(k).denominator, 3);
  }
  // The roots span a sublattice of index 3, the determinant of the Cartan matrix, while the
  // coroots span the full lattice.
  EXPECT_FALSE(rd.isAdjoint());
  EXPECT_TRUE(rd.isSimplyConnected());
  EXPECT_TRUE(rd.radicalBasis().empty());
  EXPECT_TRUE(rd.coradicalBasis().empty());
  EXPECT_TRUE(rd.isPosRoot(4));
  EXPECT_FALSE(rd.isPosRoot(3));
  EXPECT_TRUE(rd.isSimpleRoot(2));
  EXPECT_FALSE(rd.isSimpleRoot(4));
  EXPECT_FALSE(rd.isPosRoot(6));  // beyond the roots: neither
  EXPECT_FALSE(rd.isSimpleRoot(100));
}

TEST(RootDatum, DualOfA2KeepsTheNumbering) {
  const RootDatum rd = datum({{'A', 2}}, standardBasis(2));
  const RootDatum dual(rd, tags::DualTag());
  EXPECT_EQ(dual.roots(),
            (WeightList{{-1, 0}, {-1, -1}, {0, 1}, {0, -1}, {1, 1}, {1, 0}}));
  // Taking the dual exchanges roots and coroots number by number without sorting again: here
  // (-1,0) stands before (-1,-1).
  EXPECT_FALSE(std::is_sorted(dual.roots().begin(), dual.roots().end()));
  EXPECT_EQ(dual.coroots(), rd.roots());
  EXPECT_EQ(dual.simpleRootList(), (RootList{5, 2}));
  EXPECT_EQ(dual.posRootList(), (RootList{2, 4, 5}));
  EXPECT_EQ(dual.twoRho(), (LatticeElt{2, 2}));
  EXPECT_TRUE(dual.isAdjoint());
  EXPECT_FALSE(dual.isSimplyConnected());
  // The weights of the dual are the coweights of the original and the other way round, hence (2,1)
  // and (0,3).
  EXPECT_EQ(dual.fundamentalWeight(0).numerator, (LatticeElt{2, 1}));
  EXPECT_EQ(dual.fundamentalCoweight(1).numerator, (LatticeElt{0, 3}));
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ(dual.simpleRootPermutation(k), rd.simpleRootPermutation(k));
}

TEST(RootDatum, TorusWithoutRoots) {
  for (unsigned n = 1; n <= 3; ++n) {
    const RootDatum rd = datum({{'T', n}}, standardBasis(n));
    EXPECT_EQ(rd.rank(), n);
    EXPECT_EQ(rd.semisimpleRank(), 0u);
    EXPECT_EQ(rd.numRoots(), 0u);
    // With no roots to pair with, radical and coradical are the whole lattice. The sets have
    // capacity 0, the ranges are empty, and both lattice flags hold because an empty span leaves
    // no torsion.
    EXPECT_EQ(rd.radicalBasis(), standardBasis(n));
    EXPECT_EQ(rd.coradicalBasis(), standardBasis(n));
    EXPECT_TRUE(rd.fundamentalWeights().empty());
    EXPECT_EQ(rd.posRootSet().capacity(), 0u);
    EXPECT_EQ(rd.simpleRootSet().capacity(), 0u);
    EXPECT_EQ(rd.twoRho(), LatticeElt(n, 0));
    EXPECT_TRUE(rd.isAdjoint());
    EXPECT_TRUE(rd.isSimplyConnected());
    EXPECT_EQ(rd.cartanMatrix().numRows(), 0u);
    EXPECT_TRUE(rd.beginSimpleRoot() == rd.endSimpleRoot());
    EXPECT_TRUE(rd.beginSimpleCoroot() == rd.endSimpleCoroot());
    EXPECT_TRUE(rd.beginPosRoot() == rd.endPosRoot());
    EXPECT_TRUE(rd.beginPosCoroot() == rd.endPosCoroot());
    matrix::Matrix<int> w0;
    rootdata::longest(w0, rd);
    EXPECT_EQ(rows(w0), rows(identity(n)));
  }
}

// GL(2)-like: simple root and coroot (1, -1); both flags at once.
TEST(RootDatum, AdjointAndSimplyConnectedAtOnce) {
  // In the standard coordinates the root is (2,0), which equals (1,1) - (-1,1), so it becomes
  // (1,-1) in this basis. The coroot (1,0) pairs with the basis vectors to 1 and -1. Both results
  // are primitive vectors, so neither quotient lattice has torsion and both flags hold.
  const RootDatum rd = datum({{'A', 1}, {'T', 1}}, {{1, 1}, {-1, 1}});
  ASSERT_EQ(rd.semisimpleRank(), 1u);
  EXPECT_EQ(rd.root(rd.simpleRootNbr(0)), (LatticeElt{1, -1}));
  EXPECT_EQ(rd.coroot(rd.simpleRootNbr(0)), (LatticeElt{1, -1}));
  EXPECT_TRUE(rd.isAdjoint());
  EXPECT_TRUE(rd.isSimplyConnected());
  ASSERT_EQ(rd.radicalBasis().size(), 1u);
  ASSERT_EQ(rd.coradicalBasis().size(), 1u);
  EXPECT_EQ(latticetypes::scalarProduct(rd.radicalBasis()[0], LatticeElt{1, -1}),
            0);
}

// B2 with simple roots (1,-1), (0,1) and simple coroots (1,-1), (0,2).
RootDatum b2() { return datum({{'B', 2}}, {{1, 0}, {-1, 2}}); }

TEST(RootDatum, B2Numbering) {
  // The second basis vector is (-1,2), the short simple root itself, so that root reads (0,1); the
  // long one, (2,-2), is the first vector minus the second.
  const RootDatum rd = b2();
  EXPECT_EQ(rd.roots(), (WeightList{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                    {0, 1}, {1, -1}, {1, 0}, {1, 1}}));
  // The order is again that of the diagram: the long simple root (1,-1) is number 5 and the short
  // one (0,1) number 4.
  EXPECT_EQ(rd.simpleRootList(), (RootList{5, 4}));
  EXPECT_EQ(rd.coroot(5), (LatticeElt{1, -1}));
  EXPECT_EQ(rd.coroot(4), (LatticeElt{0, 2}));
  EXPECT_EQ(rd.posRootList(), (RootList{4, 5, 6, 7}));
  // The sum of roots 4 to 7: (0,1) + (1,-1) + (1,0) + (1,1).
  EXPECT_EQ(rd.twoRho(), (LatticeElt{3, 1}));
}

// ---------------------------------------------------------------------------
// Operations, pinned on A2 and B2.

TEST(RootDatumOperations, A2Words) {
  const RootDatum rd = datum({{'A', 2}}, standardBasis(2));
  EXPECT_EQ(rows(rd.cartanMatrix()), (Rows{{2, -1}, {-1, 2}}));

  weyl::WeylWord ww;
  rootdata::toPositive(ww, {-1, 0}, rd);
  // The word acts from right to left: s_0 takes (-1,0) to (1,-1), then s_1 takes that to (0,1),
  // which has no negative coordinate.
  EXPECT_EQ(ww, (weyl::WeylWord{1, 0}));

  const struct {
    rootdata::RootNbr root;
    weyl::WeylWord word;
  } reflections[] = {
      {4, {0, 1, 0}}, {5, {0}}, {3, {1}}, {1, {0, 1, 0}}, {2, {1}}, {0, {0}}};
  // A root and its negative have the same reflection, so 0 and 5, 1 and 4, and 2 and 3 share their
  // words.
  for (const auto& c : reflections) {
    EXPECT_EQ(rd.reflectionWord(c.root), c.word) << "root " << c.root;
    // The word still holds the result of the previous step, so toWeylWord has to replace its
    // contents rather than append.
    rootdata::toWeylWord(ww, c.root, rd);
    EXPECT_EQ(ww, c.word);
  }

  matrix::Matrix<int> w0;
  rootdata::longest(w0, rd);
  EXPECT_EQ(rows(w0), (Rows{{0, -1}, {-1, 0}}));
  // For the identity the result is minus the longest element, which here swaps the two
  // coordinates.
  EXPECT_EQ(rows(rootdata::dualBasedInvolution(identity(2), rd)),
            (Rows{{0, 1}, {1, 0}}));
  matrix::Matrix<int> out;
  rootdata::dualBasedInvolution(out, identity(2), rd);
  EXPECT_EQ(rows(out), (Rows{{0, 1}, {1, 0}}));

  EXPECT_EQ(rd.rootPermutation(identity(2)), (RootList{0, 1, 2, 3, 4, 5}));

  // Simple roots of A2 add up to a root but are not orthogonal: their
  // difference is no root, and the pair is kept rather than replaced by N.
  RootList rl = {5, 2};
  rootdata::strongOrthogonalize(rl, rd);
  EXPECT_EQ(rl, (RootList{5, 2}));
  // a matrix that maps no root to a root
  matrix::Matrix<int> twice = identity(2);
  twice(0, 0) = twice(1, 1) = 2;
  // An image that is no root is marked by the number of roots, here 6. Doubling turns root 0 into
  // (-4,2), for example, which is not in the list.
  EXPECT_EQ(rd.rootPermutation(twice), RootList(6, 6));
}

TEST(RootDatumOperations, B2Subsystems) {
  const RootDatum rd = b2();
  // Roots 6 and 4 are (1,0) and (0,1). They are orthogonal, but their sum (1,1) is root 7, so the
  // pair is replaced by sum and difference, 7 and 5.
  RootList rl = {6, 4};
  rootdata::strongOrthogonalize(rl, rd);
  EXPECT_EQ(rl, (RootList{7, 5}));

  // These are the short roots, the pairs (1,0) and (0,1) with their negatives. They form two
  // orthogonal systems of rank 1, whose basis is the two positive roots.
  rootdata::rootBasis(rl, setOf({1, 3, 4, 6}, 8), rd);
  EXPECT_EQ(rl, (RootList{4, 6}));
  rootdata::rootBasis(rl, setOf({1, 3, 4, 6}, 100), rd);  // larger capacity
  EXPECT_EQ(rl, (RootList{4, 6}));
  // The list form accepts the roots in arbitrary order and still returns the basis by increasing
  // number.
  rootdata::rootBasis(rl, RootList{6, 1, 4, 3}, rd);
  EXPECT_EQ(rl, (RootList{4, 6}));
  RootSet all(8);
  all.fill();
  // The basis of the full system holds the simple roots, but by number, {4, 5}, and not in the
  // diagram order {5, 4} of simpleRootList().
  EXPECT_EQ(rd.simpleBasis(all), (RootList{4, 5}));
  EXPECT_EQ(rd.simpleBasis(RootList{0, 1, 2, 3, 4, 5, 6, 7}), (RootList{4, 5}));

  // Out of all eight roots, just (0,-1) and (0,1) pair to zero with root 6, (1,0).
  rootdata::makeOrthogonal(rl, {6}, {0, 1, 2, 3, 4, 5, 6, 7}, rd);
  EXPECT_EQ(rl, (RootList{3, 4}));
  RootList b = {7, 6, 5};
  rootdata::makeOrthogonal(b, {7}, b, rd);  // output aliases input
  EXPECT_EQ(b, (RootList{5}));

  EXPECT_EQ(rd.twoRho(RootSet(8)), (LatticeElt{0, 0}));
  // The list starts out filled, so this also demands that old contents are dropped when the
  // subsystem is empty.
  rl = {1, 2};
  rootdata::rootBasis(rl, RootSet(8), rd);
  EXPECT_TRUE(rl.empty());

  // The list form counts repeated entries and skips negative roots and numbers past the end: root
  // 4, (0,1), is added twice, while 0 and 8 contribute nothing.
  EXPECT_EQ(rd.twoRho(RootList{4, 4, 0, 8}), (LatticeElt{0, 2}));
  // Roots 4 and 5 add up to (1,0), a root; 5 and 7 add up to (2,0), which is none.
  EXPECT_TRUE(rd.sumIsRoot(4, 5));
  EXPECT_FALSE(rd.sumIsRoot(5, 7));
  EXPECT_TRUE(rootdata::sumIsRoot({1, 0}, {0, 1}, rd));
}

// The dual of B2 lists its roots (the coroots of B2) out of order; every
// look-up must still find them.
TEST(RootDatumOperations, LookUpsInTheUnsortedDual) {
  const RootDatum rd = b2();
  const RootDatum dual(rd, tags::DualTag());
  // This is the premise of the test: on a sorted list a plain binary search would succeed and the
  // checks below would prove little.
  ASSERT_FALSE(std::is_sorted(dual.roots().begin(), dual.roots().end()));

  // The vectors are (1,1) and (1,-1). Their sum (2,0) is root 6 of the dual and their difference
  // (0,2) is root 4.
  RootList rl = {7, 5};  // orthogonal short roots of the dual
  rootdata::strongOrthogonalize(rl, dual);
  EXPECT_EQ(rl, (RootList{6, 4}));
  rl = {6, 4};  // orthogonal long roots: their sum is not a root
  rootdata::strongOrthogonalize(rl, dual);
  EXPECT_EQ(rl, (RootList{6, 4}));

  // B2 and C2 are isomorphic root systems: as many pairs add up to a root.
  unsigned sums = 0, dualSums = 0;
  // Ordered pairs are counted. In B2 there are 8 of a long and a short root, 8 in the opposite
  // order and 8 of two orthogonal short roots. A look-up that missed a root in the unsorted list
  // would lower the second count.
  for (rootdata::RootNbr a = 0; a < 8; ++a)
    for (rootdata::RootNbr b = 0; b < 8; ++b) {
      sums += rd.sumIsRoot(a, b);
      dualSums += dual.sumIsRoot(a, b);
    }
  EXPECT_EQ(sums, 24u);
  EXPECT_EQ(dualSums, 24u);
  EXPECT_EQ(dual.rootPermutation(identity(2)),
            (RootList{0, 1, 2, 3, 4, 5, 6, 7}));
}

// ---------------------------------------------------------------------------
// Access and conversions, pinned on A2.

TEST(RootDatumAccess, A2RangesAndCoordinates) {
  const RootDatum rd = datum({{'A', 2}}, standardBasis(2));
  // The simple ranges run in diagram order, roots 5 and 2, while the positive ranges run by
  // number, 2, 4 and 5. Dereferencing yields the vector and not the number.
  EXPECT_EQ(WeightList(rd.beginSimpleRoot(), rd.endSimpleRoot()),
            (WeightList{{2, -1}, {-1, 2}}));
  EXPECT_EQ(WeightList(rd.beginSimpleCoroot(), rd.endSimpleCoroot()),
            (WeightList{{1, 0}, {0, 1}}));
  EXPECT_EQ(WeightList(rd.beginPosRoot(), rd.endPosRoot()),
            (WeightList{{-1, 2}, {1, 1}, {2, -1}}));
  EXPECT_EQ(WeightList(rd.beginPosCoroot(), rd.endPosCoroot()),
            (WeightList{{0, 1}, {1, 1}, {1, 0}}));
  EXPECT_EQ(rd.endPosRoot() - rd.beginPosRoot(), 3);
  std::ostringstream text;
  basic_io::seqPrint(text, rd.beginPosCoroot(), rd.endPosCoroot(), ",", "{",
                     "}");
  EXPECT_EQ(text.str(), "{[0,1],[1,1],[1,0]}");

  const matrix::Matrix<int> S(rd.beginSimpleRoot(), rd.endSimpleRoot(),
                              tags::IteratorTag());
  EXPECT_EQ(rows(S), (Rows{{2, -1}, {-1, 2}}));

  // Root 4, (1,1), is the sum of both simple roots; root 0 is the negative of the first.
  EXPECT_EQ(rd.inSimpleRoots(4), (LatticeElt{1, 1}));
  EXPECT_EQ(rd.inSimpleRoots(0), (LatticeElt{-1, 0}));

  WeightList coords;
  rd.toRootBasis(rd.posRootList().begin(), rd.posRootList().end(),
                 std::back_inserter(coords));
  EXPECT_EQ(coords, (WeightList{{0, 1}, {1, 1}, {1, 0}}));

  RootList some = {5, 4};  // modifiable positions work as well
  // The results are appended through back_inserter, so the list must be emptied between calls.
  coords.clear();
  // The last argument names the basis whose coroots are paired with the roots: root 4, (1,1),
  // gives 1 with both of them.
  rd.toSimpleWeights(some.begin(), some.end(), std::back_inserter(coords),
                     RootList{5, 2});
  EXPECT_EQ(coords, (WeightList{{2, -1}, {1, 1}}));

  const RootList pair = {4, 1};
  coords.clear();
  // With a basis of one root the coordinate vectors have length 1. Root 4 is the basis itself and
  // root 1 its negative.
  rd.toRootBasis(pair.begin(), pair.end(), std::back_inserter(coords),
                 RootList{4});
  EXPECT_EQ(coords, (WeightList{{1}, {-1}}));
}

// ---------------------------------------------------------------------------
// Every simple type of rank 1 to 8 and some products, against known facts.

struct TypeFacts {
  unsigned posRoots;  // number of positive roots
  unsigned centre;    // order of the centre of the simply connected group
  unsigned exponent;  // exponent of that centre
};

TypeFacts factsOf(const lietype::SimpleLieType& t) {
  const unsigned n = t.second;
  switch (t.first) {
    case 'A': return {n * (n + 1) / 2, n + 1, n + 1};
    case 'B':
    case 'C': return {n * n, 2, 2};
    // The centre has order 4 in both cases but is (Z/2)^2 for even n and cyclic for odd n, which
    // is why the exponent depends on parity.
    case 'D': return {n * (n - 1), 4, n % 2 == 0 ? 2u : 4u};
    // The order of the centre falls from 3 for E6 to 2 for E7 and 1 for E8, which 9 - n
    // reproduces.
    case 'E': return {n == 6 ? 36u : n == 7 ? 63u : 120u, 9 - n, 9 - n};
    case 'F':
    case 'f': return {24, 1, 1};
    case 'G':
    case 'g': return {6, 1, 1};
    // Neutral values: a torus adds no roots and leaves the product of the orders and the lcm of
    // the exponents unchanged.
    default: return {0, 1, 1};  // torus
  }
}

std::vector<LieType> allTypes() {
  std::vector<LieType> types;
  for (unsigned n = 1; n <= 8; ++n) types.push_back({{'A', n}});
  // The series start where they stop repeating earlier diagrams: C2 has the diagram of B2 and D3
  // that of A3.
  for (unsigned n = 2; n <= 8; ++n) types.push_back({{'B', n}});
  for (unsigned n = 3; n <= 8; ++n) types.push_back({{'C', n}});
  for (unsigned n = 4; n <= 8; ++n) types.push_back({{'D', n}});
  for (unsigned n = 6; n <= 8; ++n) types.push_back({{'E', n}});
  types.push_back({{'F', 4}});
  types.push_back({{'G', 2}});
  types.push_back({{'A', 1}, {'T', 1}});
  types.push_back({{'B', 2}, {'T', 1}});
  // Torus factors stand last, first and in the middle among these products, so the coordinates of
  // the simple roots do not always begin at 0.
  types.push_back({{'T', 1}, {'G', 2}});
  types.push_back({{'A', 2}, {'A', 1}, {'T', 2}});
  types.push_back({{'D', 4}, {'T', 1}, {'C', 2}});
  types.push_back({{'T', 3}});
  return types;
}

// The order of the remaining factors is kept, so the Cartan matrix built from the result lines up
// with the simple roots of the datum.
LieType semisimplePart(const LieType& lt) {
  LieType ss;
  for (const lietype::SimpleLieType& t : lt)
    if (t.first != 'T') ss.push_back(t);
  return ss;
}

// Takes the expected numbers from the type alone, so it applies to a datum of that type in
// different lattices and to a dual when given the dual type. A fatal assertion leaves just this
// function; the caller carries on with its own checks.
void checkCommonFacts(const RootDatum& rd, const LieType& lt,
                      const std::string& what) {
  SCOPED_TRACE(what);
  unsigned posRoots = 0, exponent = 1;
  for (const lietype::SimpleLieType& t : lt) {
    posRoots += factsOf(t).posRoots;
    // For a product the exponents combine by lcm: A2 with A1 gives lcm(3,2) = 6. This is the
    // denominator expected of the fundamental weights further down.
    exponent = arithmetic::lcm(exponent, factsOf(t).exponent);
  }
  const unsigned N = 2 * posRoots;
  const unsigned s = lietype::semisimpleRank(lt);
  // These checks are fatal because the loops below use N and s as bounds for root numbers and
  // simple indices.
  ASSERT_EQ(rd.numRoots(), N);
  ASSERT_EQ(rd.numPosRoots(), posRoots);
  ASSERT_EQ(rd.posRootList().size(), posRoots);
  ASSERT_EQ(rd.semisimpleRank(), s);
  EXPECT_EQ(rd.posRootSet().size(), posRoots);
  EXPECT_EQ(rd.simpleRootSet().size(), s);

  // Cartan matrix: <alpha_i, alpha_j^vee> of the simple roots.
  matrix::Matrix<int> C;
  prerootdata::cartanMatrix(C, semisimplePart(lt));
  EXPECT_EQ(rows(rd.cartanMatrix()), rows(C));
  matrix::Matrix<int> M;
  rootdata::cartanMatrix(M, rd);
  EXPECT_EQ(rows(M), rows(C));
  for (unsigned i = 0; i < s; ++i)
    for (unsigned j = 0; j < s; ++j)
      ASSERT_EQ(latticetypes::scalarProduct(rd.root(rd.simpleRootNbr(i)),
                                            rd.coroot(rd.simpleRootNbr(j))),
                C(i, j));

  // Negatives, positivity and 2rho.
  for (rootdata::RootNbr r = 0; r < N; ++r) {
    const rootdata::RootNbr m = rd.rootMinus(r);
    ASSERT_NE(m, r);
    ASSERT_EQ(rd.rootMinus(m), r);
    ASSERT_EQ(rd.root(m), negative(rd.root(r)));
    ASSERT_EQ(rd.coroot(m), negative(rd.coroot(r)));
    // Exactly one of a root and its negative is positive.
    ASSERT_NE(rd.isPosRoot(r), rd.isPosRoot(m));
    ASSERT_EQ(latticetypes::scalarProduct(rd.root(r), rd.coroot(r)), 2);
    const LatticeElt c = rd.inSimpleRoots(r);
    LatticeElt back(rd.rank(), 0);
    for (unsigned k = 0; k < s; ++k) {
      // The coordinates in the simple roots have no mixed signs. Adding up the simple roots with
      // these coefficients must then give back the root, which ties inSimpleRoots() to the stored
      // vectors.
      ASSERT_TRUE(rd.isPosRoot(r) ? c[k] >= 0 : c[k] <= 0) << "root " << r;
      for (unsigned i = 0; i < rd.rank(); ++i)
        back[i] += c[k] * rd.root(rd.simpleRootNbr(k))[i];
    }
    ASSERT_EQ(back, rd.root(r));
  }
  // The k-th simple reflection changes the sign of its own root and permutes the other positive
  // ones, so it lowers 2rho by twice that root; hence the pairing is 2.
  for (unsigned k = 0; k < s; ++k)
    EXPECT_EQ(latticetypes::scalarProduct(rd.twoRho(),
                                          rd.coroot(rd.simpleRootNbr(k))),
              2);

  // Fundamental weights and coweights: numerators pair to d on the diagonal.
  ASSERT_EQ(rd.fundamentalWeights().size(), s);
  for (unsigned k = 0; k < s; ++k) {
    const latticetypes::RatLatticeElt& w = rd.fundamentalWeight(k);
    const latticetypes::RatLatticeElt& cw = rd.fundamentalCoweight(k);
    // One denominator serves all factors of a product: the A1 coweight in A2 x A1 is written over
    // 6, not over 2.
    EXPECT_EQ(w.denominator, static_cast<int>(exponent));
    EXPECT_EQ(cw.denominator, static_cast<int>(exponent));
    for (unsigned j = 0; j < s; ++j) {
      const int delta = j == k ? w.denominator : 0;
      EXPECT_EQ(latticetypes::scalarProduct(w.numerator,
                                            rd.coroot(rd.simpleRootNbr(j))),
                delta);
      EXPECT_EQ(latticetypes::scalarProduct(rd.root(rd.simpleRootNbr(j)),
                                            cw.numerator),
                delta);
    }
  }

  // Radical and coradical.
  ASSERT_EQ(rd.radicalBasis().size(), rd.rank() - s);
  ASSERT_EQ(rd.coradicalBasis().size(), rd.rank() - s);
  // Radical vectors are orthogonal to all coroots and coradical vectors to all roots; the sizes
  // above make up the rank that the simple roots leave over.
  for (rootdata::RootNbr r = 0; r < N; ++r) {
    for (const LatticeElt& v : rd.radicalBasis())
      ASSERT_EQ(latticetypes::scalarProduct(v, rd.coroot(r)), 0);
    for (const LatticeElt& v : rd.coradicalBasis())
      ASSERT_EQ(latticetypes::scalarProduct(rd.root(r), v), 0);
  }

  // Simple reflections: s_k sends alpha_k to its negative and permutes the
  // other positive roots; the matrix of s_k permutes the roots the same way.
  for (unsigned k = 0; k < s; ++k) {
    const rootdata::RootNbr a = rd.simpleRootNbr(k);
    const setutils::Permutation& p = rd.simpleRootPermutation(k);
    ASSERT_EQ(p.size(), N);
    EXPECT_EQ(p[a], rd.rootMinus(a));
    for (rootdata::RootNbr r = 0; r < N; ++r) {
      ASSERT_EQ(p[p[r]], r);
      if (r != a && rd.isPosRoot(r)) {
        ASSERT_TRUE(rd.isPosRoot(p[r]));
      }
    }
    // Computes the permutation a second way, from the matrix of the reflection, and compares it
    // with the stored one.
    EXPECT_EQ(rd.rootPermutation(rd.rootReflection(a)),
              RootList(p.begin(), p.end()));
  }

  // The longest element: a word of length N/2 sending 2rho to -2rho.
  matrix::Matrix<int> w0;
  rootdata::longest(w0, rd);
  LatticeElt v(rd.rank(), 0);
  w0.apply(v, rd.twoRho());
  EXPECT_EQ(v, negative(rd.twoRho()));
  EXPECT_EQ(rows(w0 * w0), rows(identity(rd.rank())));
  // The longest element is its own inverse, as just checked, so the word of the inverse is a word
  // for it as well.
  EXPECT_EQ(rd.word_of_inverse_matrix(w0).size(), posRoots);
}

TEST(RootDatumTypes, KnownFacts) {
  for (const LieType& lt : allTypes()) {
    // The product of the orders decides whether both flags can hold together: it is 1 for G2 x T1,
    // but 2 for A1 x T1.
    unsigned centre = 1;
    for (const lietype::SimpleLieType& t : lt) centre *= factsOf(t).centre;
    const unsigned r = lietype::rank(lt);

    const RootDatum sc = datum(lt, standardBasis(r));
    checkCommonFacts(sc, lt, name(lt) + " sc");
    EXPECT_TRUE(sc.isSimplyConnected()) << name(lt);
    EXPECT_EQ(sc.isAdjoint(), centre == 1) << name(lt);
    // Searches for the first neighbours that are not strictly increasing, so reaching the end
    // rules out duplicates as well as disorder.
    EXPECT_TRUE(std::adjacent_find(sc.roots().begin(), sc.roots().end(),
                                   [](const LatticeElt& a,
                                      const LatticeElt& b) { return !(a < b); }) ==
                sc.roots().end())
        << name(lt) << ": roots not in increasing order";

    const RootDatum ad = datum(lt, adjointBasis(lt));
    checkCommonFacts(ad, lt, name(lt) + " ad");
    EXPECT_TRUE(ad.isAdjoint()) << name(lt);
    EXPECT_EQ(ad.isSimplyConnected(), centre == 1) << name(lt);

    // The dual: the dual Lie type's Cartan matrix, flags exchanged, the same
    // permutations; its dual is the datum again.
    LieType dualType;
    lietype::dualLieType(dualType, lt);
    // Both lattices are dualised, so the exchange of the two flags is tested in either direction.
    for (const RootDatum* rd : {&sc, &ad}) {
      const RootDatum dual(*rd, tags::DualTag());
      checkCommonFacts(dual, dualType, name(lt) + " dual");
      EXPECT_EQ(dual.isAdjoint(), rd->isSimplyConnected()) << name(lt);
      EXPECT_EQ(dual.isSimplyConnected(), rd->isAdjoint()) << name(lt);
      for (unsigned k = 0; k < rd->semisimpleRank(); ++k)
        EXPECT_EQ(dual.simpleRootPermutation(k), rd->simpleRootPermutation(k));
      // The numbering survives both steps, so the lists can be compared entry by entry without
      // sorting.
      const RootDatum back(dual, tags::DualTag());
      EXPECT_EQ(back.roots(), rd->roots()) << name(lt);
      EXPECT_EQ(back.coroots(), rd->coroots()) << name(lt);
      EXPECT_EQ(back.simpleRootList(), rd->simpleRootList());
      EXPECT_EQ(back.posRootList(), rd->posRootList());
      EXPECT_EQ(back.twoRho(), rd->twoRho());
      EXPECT_EQ(back.radicalBasis(), rd->radicalBasis());
      EXPECT_EQ(back.isAdjoint(), rd->isAdjoint());
    }
  }
}

// For every root, reflectionWord is a word of odd length whose matrix is the
// reflection, of length 1 exactly for the simple roots.
TEST(RootDatumTypes, ReflectionWords) {
  for (const LieType& lt : allTypes()) {
    const RootDatum rd = datum(lt, standardBasis(lietype::rank(lt)));
    for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r) {
      const weyl::WeylWord ww = rd.reflectionWord(r);
      // A reflection has determinant -1 and so has each generator, which forces an odd number of
      // letters.
      ASSERT_EQ(ww.size() % 2, 1u) << name(lt) << " root " << r;
      matrix::Matrix<int> M;
      rootdata::toMatrix(M, ww, rd);
      ASSERT_EQ(rows(M), rows(rd.rootReflection(r))) << name(lt) << " root " << r;
      // The negative of a simple root counts as simple here because it has the same reflection.
      const bool simple = rd.isSimpleRoot(r) || rd.isSimpleRoot(rd.rootMinus(r));
      ASSERT_EQ(ww.size() == 1, simple) << name(lt) << " root " << r;
    }
  }
}

// Random words: word_of_inverse_matrix gives a word of the inverse that is
// no longer than the word, and toDistinguished turns a Weyl group element
// into the identity.
TEST(RootDatumTypes, WordsOfRandomElements) {
  // The fixed seed makes the words the same on each run, so a failure can be repeated.
  std::mt19937 gen(1931);
  for (const LieType& lt : allTypes()) {
    const RootDatum rd = datum(lt, standardBasis(lietype::rank(lt)));
    const unsigned s = rd.semisimpleRank();
    // Without simple roots there are no generators to draw, and the remainder by s below would
    // divide by zero.
    if (s == 0) continue;
    for (int trial = 0; trial < 20; ++trial) {
      // Lengths run from 0 to 11, so the empty word is included.
      weyl::WeylWord ww(gen() % 12);
      for (weyl::Generator& g : ww) g = gen() % s;
      std::ostringstream in;
      for (weyl::Generator g : ww) in << int(g) << ' ';
      matrix::Matrix<int> q;
      rootdata::toMatrix(q, ww, rd);
      const weyl::WeylWord inv = rd.word_of_inverse_matrix(q);
      // A random word need not be reduced: 0 0 is the identity, whose shortest word is empty.
      // Hence the bound instead of an equality.
      EXPECT_LE(inv.size(), ww.size()) << name(lt) << " word " << in.str();
      matrix::Matrix<int> x;
      rootdata::toMatrix(x, inv, rd);
      EXPECT_EQ(rows(x * q), rows(identity(rd.rank())))
          << name(lt) << " word " << in.str();
      // Works in place on q, so it has to follow the product check above, which needs the original
      // matrix.
      rootdata::toDistinguished(q, rd);
      EXPECT_EQ(rows(q), rows(identity(rd.rank())))
          << name(lt) << " word " << in.str();
    }
  }
}

// The dual based involution of a split inner class is an involution that
// permutes the simple roots of the dual datum.
TEST(RootDatumTypes, DualBasedInvolution) {
  for (const LieType& lt : allTypes()) {
    const RootDatum rd = datum(lt, standardBasis(lietype::rank(lt)));
    matrix::Matrix<int> tau;
    lietype::involution(tau, lt, lietype::InnerClassType(lt.size(), 's'));
    const matrix::Matrix<int> dtau = rootdata::dualBasedInvolution(tau, rd);
    EXPECT_EQ(rows(dtau * dtau), rows(identity(rd.rank()))) << name(lt);
    const RootDatum dual(rd, tags::DualTag());
    // The involution acts on the dual lattice, so its permutation is taken among the roots of the
    // dual datum. An image that were no root would get the number of roots, for which
    // isSimpleRoot() is false.
    const RootList p = dual.rootPermutation(dtau);
    for (unsigned k = 0; k < dual.semisimpleRank(); ++k)
      EXPECT_TRUE(dual.isSimpleRoot(p[dual.simpleRootNbr(k)])) << name(lt);
  }
}

// The W-orbit of simple root k, by the simple reflection permutations.
RootList orbit(const RootDatum& rd, unsigned k) {
  RootSet seen(rd.numRoots());
  RootList list = {rd.simpleRootNbr(k)};
  seen.insert(list[0]);
  // The list grows while it is being scanned, so it is walked by index; iterators could be
  // invalidated by push_back. The set admits a root once, which bounds the list by the number of
  // roots and ends the loop.
  for (size_t i = 0; i < list.size(); ++i)
    for (unsigned j = 0; j < rd.semisimpleRank(); ++j) {
      const rootdata::RootNbr r = rd.simpleRootPermutation(j)[list[i]];
      if (!seen.isElement(r)) {
        seen.insert(r);
        list.push_back(r);
      }
    }
  return list;
}

// The roots of one length form a root system of a known type.
TEST(RootDatumTypes, RootSubsystemsOfOneLength) {
  // The chosen node decides the length. In B4 node 3 is short, and its orbit of 8 roots splits
  // into four orthogonal pairs, so four A1. In B5 node 0 is long, and its orbit has 40 roots, as
  // many as D5.
  const struct {
    LieType type;
    unsigned node;  // a simple root of the chosen length
    LieType subsystem;
  } cases[] = {
      {{{'G', 2}}, 1, {{'A', 2}}},
      {{{'G', 2}}, 0, {{'A', 2}}},
      {{{'F', 4}}, 0, {{'D', 4}}},
      {{{'F', 4}}, 3, {{'D', 4}}},
      {{{'B', 5}}, 0, {{'D', 5}}},
      {{{'B', 4}}, 3, {{'A', 1}, {'A', 1}, {'A', 1}, {'A', 1}}},
      {{{'C', 4}}, 3, {{'A', 1}, {'A', 1}, {'A', 1}, {'A', 1}}},
      {{{'C', 5}}, 0, {{'D', 5}}},
      {{{'E', 6}}, 2, {{'E', 6}}},
      {{{'A', 2}, {'B', 2}}, 0, {{'A', 2}}},
  };
  for (const auto& c : cases) {
    const RootDatum rd = datum(c.type, standardBasis(lietype::rank(c.type)));
    RootList rl;
    // The orbit holds positive and negative roots in the order of discovery; rootBasis reduces it
    // to simple roots, from which lieType recognises the type.
    rootdata::rootBasis(rl, orbit(rd, c.node), rd);
    LieType lt;
    rootdata::lieType(lt, rl, rd);
    EXPECT_EQ(lt, c.subsystem) << name(c.type) << " node " << c.node;
  }
}

TEST(RootDatumTypes, LieTypeOfTheSimpleRoots) {
  for (const LieType& lt : allTypes()) {
    const RootDatum rd = datum(lt, standardBasis(lietype::rank(lt)));
    LieType found;
    rootdata::lieType(found, rd.simpleRootList(), rd);
    // Torus factors leave no trace in the simple roots, so they are dropped from the expected
    // type.
    LieType expected = semisimplePart(lt);
    for (lietype::SimpleLieType& t : expected)  // the diagram of C2 is B2
      if (t == lietype::SimpleLieType('C', 2)) t.first = 'B';
    EXPECT_EQ(found, expected) << name(lt);
  }
  const RootDatum rd = b2();
  // Starts with a type in it, so the check below also shows that an empty list of roots clears the
  // old result.
  LieType found = {{'A', 3}};
  rootdata::lieType(found, RootList(), rd);
  EXPECT_TRUE(found.empty());
}

TEST(RootDatum, SwapAndCopy) {
  RootDatum a = datum({{'A', 2}}, standardBasis(2));
  RootDatum b = b2();
  // The copy is taken before the first swap and serves as the reference afterwards, so it must not
  // change along with the original.
  const RootDatum a0 = a;
  a.swap(b);
  EXPECT_EQ(b.roots(), a0.roots());
  EXPECT_EQ(a.numRoots(), 8u);
  // The bit sets have to travel with the roots: capacity 8 belongs to B2, where A2 has 6.
  EXPECT_EQ(a.posRootSet().capacity(), 8u);
  // The free function undoes the member swap, so both forms are exercised and A2 is back in its
  // first place.
  swap(a, b);
  EXPECT_EQ(a.roots(), a0.roots());
  EXPECT_EQ(a.simpleRootPermutation(1), a0.simpleRootPermutation(1));
  EXPECT_EQ(a.isSimplyConnected(), a0.isSimplyConnected());
}

}  // namespace
}  // namespace kalvor
