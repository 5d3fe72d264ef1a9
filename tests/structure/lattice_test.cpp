/*
 * Checks the lattice helpers on small integer vectors: the orthogonal of a list, the numerator
 * matrix and common denominator of rational vectors, and the passage to coordinates in a basis and
 * back. Fixed examples pin the exact output, including the choice and order of the vectors
 * returned, so another basis of the same orthogonal lattice would fail them. The random tests use
 * fixed seeds, so a failing trial number can be reproduced, and check relations that hold
 * whichever basis is chosen.
 */
#include "lattice.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace kalvor {
namespace {

using latticetypes::LatticeElt;
using latticetypes::RatLatticeElt;
using latticetypes::WeightList;

RatLatticeElt rat(const LatticeElt& v, int d) {
  RatLatticeElt x;
  x.numerator = v;
  x.denominator = d;
  return x;
}

// With no vectors the orthogonal is the whole lattice, and two independent vectors in rank 2 leave
// nothing. For (2,4) the expected vector is the primitive (-2,1), as 2*(-2) + 4*1 = 0, and not a
// multiple of it.
TEST(Lattice, PerpExamples) {
  struct Case {
    WeightList vs;
    unsigned rank;
    WeightList expected;
  } const cases[] = {
      {{}, 2, {{1, 0}, {0, 1}}},
      {{{1, 1}}, 2, {{-1, 1}}},
      {{{2, 4}}, 2, {{-2, 1}}},
      {{{2, -1, 0}}, 3, {{1, 2, 0}, {0, 0, 1}}},
      {{{1, 0, 0}, {0, 1, 0}}, 3, {{0, 0, 1}}},
      {{{2, -1}, {-1, 2}}, 2, {}},
  };
  for (const Case& c : cases) {
    WeightList out;
    lattice::perp(out, c.vs, c.rank);
    EXPECT_EQ(out, c.expected) << c.vs.size() << " vectors in rank " << c.rank;
  }
}

// Random lists: the result pairs to 0 with every vector, and the orthogonal
// of the result has the rank of the list, so the two ranks add up to r.
TEST(Lattice, PerpProperties) {
  std::mt19937 gen(20240601);
  std::uniform_int_distribution<int> entry(-3, 3);
  // r runs over 1 to 4 and count over 0 to 2, so 12 successive trials meet each pair once,
  // including the empty list and two vectors in rank 1.
  for (int trial = 0; trial < 200; ++trial) {
    const unsigned r = 1 + trial % 4;
    const unsigned count = trial % 3;
    WeightList vs(count, LatticeElt(r));
    for (LatticeElt& v : vs)
      for (int& x : v) x = entry(gen);
    WeightList out;
    lattice::perp(out, vs, r);
    for (const LatticeElt& w : out) {
      ASSERT_EQ(w.size(), r);
      for (const LatticeElt& v : vs)
        EXPECT_EQ(latticetypes::scalarProduct(v, w), 0) << "trial " << trial;
    }
    // One nonzero vector in rank 3 gives two vectors in out and one in back, 2 + 1 = 3. A linearly
    // dependent out would make back larger and push the sum above r.
    WeightList back;
    lattice::perp(back, out, r);
    EXPECT_EQ(out.size() + back.size(), r) << "trial " << trial;
    for (const LatticeElt& v : vs) {
      // v lies in the span of back: adding it does not raise the rank
      WeightList more = back;
      more.push_back(v);
      WeightList rest;
      lattice::perp(rest, more, r);
      EXPECT_EQ(rest.size(), out.size()) << "trial " << trial;
    }
  }
}

TEST(Lattice, NumeratorMatrix) {
  matrix::Matrix<int> M;
  // Each numerator becomes a column, so M(0, 1) is the first coordinate of the second vector; the
  // denominators 2 and 5 do not enter.
  lattice::numeratorMatrix(M, {rat({1, 2}, 2), rat({3, 4}, 5)});
  ASSERT_EQ(M.numRows(), 2u);
  ASSERT_EQ(M.numColumns(), 2u);
  EXPECT_EQ(M(0, 0), 1);
  EXPECT_EQ(M(0, 1), 3);
  EXPECT_EQ(M(1, 0), 2);
  EXPECT_EQ(M(1, 1), 4);
  // M still has its 2 by 2 shape here, which an empty list has to reset.
  lattice::numeratorMatrix(M, {});
  EXPECT_EQ(M.numRows(), 0u);
  EXPECT_EQ(M.numColumns(), 0u);
}

TEST(Lattice, ToCommonDenominator) {
  std::vector<RatLatticeElt> out;
  // Over 6 the first vector is scaled by 3, (1,2) to (3,6), and the second by 2, (1,0) to (2,0).
  lattice::toCommonDenominator(out, {rat({1, 2}, 2), rat({1, 0}, 3)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].numerator, (LatticeElt{3, 6}));
  EXPECT_EQ(out[0].denominator, 6);
  EXPECT_EQ(out[1].numerator, (LatticeElt{2, 0}));
  EXPECT_EQ(out[1].denominator, 6);

  lattice::toCommonDenominator(out, out);  // in place: unchanged
  EXPECT_EQ(out[1].numerator, (LatticeElt{2, 0}));
  EXPECT_EQ(out[1].denominator, 6);

  lattice::toCommonDenominator(out, {});
  EXPECT_TRUE(out.empty());
}

TEST(Lattice, BaseChangeAndBack) {
  // (2,3) = 2*(1,1) + 1*(0,1), hence the coordinates (2,1).
  const WeightList basis = {{1, 1}, {0, 1}};
  const WeightList vs = {{2, 3}};
  WeightList coords;
  lattice::baseChange(vs.begin(), vs.end(), std::back_inserter(coords),
                      basis.begin(), basis.end());
  EXPECT_EQ(coords, (WeightList{{2, 1}}));

  // Sized beforehand because the results are written through a plain iterator, while coords grows
  // through back_inserter.
  WeightList back(1);
  lattice::inverseBaseChange(coords.begin(), coords.end(), back.begin(),
                             basis.begin(), basis.end());
  EXPECT_EQ(back, vs);

  const WeightList b2 = {{2, 0}, {0, 1}};
  const WeightList v2 = {{4, 3}};
  // back_inserter appends, so the earlier result has to go first.
  coords.clear();
  lattice::baseChange(v2.begin(), v2.end(), std::back_inserter(coords),
                      b2.begin(), b2.end());
  EXPECT_EQ(coords, (WeightList{{2, 3}}));
}

TEST(Lattice, BaseChangeRoundTrip) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> entry(-4, 4);
  // a unimodular basis: upper unitriangular times a permutation-free lower one
  const WeightList basis = {{1, 2, -1}, {0, 1, 3}, {0, 0, 1}};
  // The basis has determinant 1, so any integer vector has integer coordinates in it and the round
  // trip loses nothing.
  for (int trial = 0; trial < 50; ++trial) {
    WeightList vs(3, LatticeElt(3));
    for (LatticeElt& v : vs)
      for (int& x : v) x = entry(gen);
    WeightList coords;
    lattice::baseChange(vs.begin(), vs.end(), std::back_inserter(coords),
                        basis.begin(), basis.end());
    WeightList back(coords.size());
    lattice::inverseBaseChange(coords.begin(), coords.end(), back.begin(),
                               basis.begin(), basis.end());
    EXPECT_EQ(back, vs) << "trial " << trial;
  }
}

// The second basis vector is twice the first. The refusal must come before any output is written,
// so coords stays empty.
TEST(Lattice, BaseChangeRefusesSingularBasis) {
  const WeightList basis = {{1, 2}, {2, 4}};
  const WeightList vs = {{1, 0}};
  WeightList coords;
  EXPECT_THROW(lattice::baseChange(vs.begin(), vs.end(),
                                   std::back_inserter(coords), basis.begin(),
                                   basis.end()),
               std::domain_error);
  EXPECT_TRUE(coords.empty());
}

}  // namespace
}  // namespace kalvor
