/*
 * Checks the Cartan matrices of Lie types and the simple roots and coroots that a pre-root datum
 * derives from a type and a lattice basis. The Cartan matrices are pinned by tables, then tested
 * by their determinants and by their invariance under diagram automorphisms. Entry (i, j) is the
 * pairing of simple root i with simple coroot j, and the datum tests rely on this order. Bad
 * factors, oversized types and unsuitable bases must be refused with a particular exception type,
 * so the kind of failure is part of what is tested.
 */
#include "prerootdata.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::rows;
using fixtures::standardBasis;
using latticetypes::WeightList;
using lietype::LieType;
// A plain nested vector, which can be written as a literal and compared with ==; rows() brings a
// matrix into this form.
typedef std::vector<std::vector<int>> Rows;

// The place of the -2 or -3 fixes the orientation: B2 has -2 at (0, 1) and C2 has it at (1, 0). B
// and C, F and f, G and g are transposes of each other. A torus has no roots and gives a zero
// block.
TEST(CartanMatrix, SimpleFactors) {
  struct Case {
    lietype::SimpleLieType type;
    Rows expected;
  } const cases[] = {
      {{'A', 1}, {{2}}},
      {{'A', 3}, {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}},
      {{'B', 2}, {{2, -2}, {-1, 2}}},
      {{'C', 2}, {{2, -1}, {-2, 2}}},
      {{'B', 3}, {{2, -1, 0}, {-1, 2, -2}, {0, -1, 2}}},
      {{'C', 3}, {{2, -1, 0}, {-1, 2, -1}, {0, -2, 2}}},
      {{'D', 4},
       {{2, -1, 0, 0}, {-1, 2, -1, -1}, {0, -1, 2, 0}, {0, -1, 0, 2}}},
      {{'F', 4},
       {{2, -1, 0, 0}, {-1, 2, -2, 0}, {0, -1, 2, -1}, {0, 0, -1, 2}}},
      {{'f', 4},
       {{2, -1, 0, 0}, {-1, 2, -1, 0}, {0, -2, 2, -1}, {0, 0, -1, 2}}},
      {{'G', 2}, {{2, -1}, {-3, 2}}},
      {{'g', 2}, {{2, -3}, {-1, 2}}},
      {{'T', 2}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    matrix::Matrix<int> M;
    prerootdata::cartanMatrix(M, c.type);
    EXPECT_EQ(rows(M), c.expected) << c.type.first << c.type.second;
  }
}

// Nodes 0, 2, 3, 4, 5 form a chain and node 1 hangs from node 3; E7 and E8 lengthen the chain at
// the end, with 6 and then 7.
TEST(CartanMatrix, E6E7E8Edges) {
  for (unsigned n = 6; n <= 8; ++n) {
    std::vector<std::pair<unsigned, unsigned>> edges = {
        {0, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}};
    if (n >= 7) edges.push_back({5, 6});
    if (n == 8) edges.push_back({6, 7});
    matrix::Matrix<int> expected(n, n);
    for (unsigned k = 0; k < n; ++k) expected(k, k) = 2;
    for (const auto& e : edges)
      expected(e.first, e.second) = expected(e.second, e.first) = -1;
    matrix::Matrix<int> M;
    prerootdata::cartanMatrix(M, lietype::SimpleLieType('E', n));
    EXPECT_EQ(rows(M), rows(expected)) << "E" << n;
  }
}

// det of the Cartan matrix = order of the centre of the simply connected
// group, an independent check of every table entry and rank.
TEST(CartanMatrix, DeterminantIsOrderOfCentre) {
  // Gaussian elimination: the determinant is the product of the pivots, with a sign change for
  // each row swap. For A3 the pivots are 2, 3/2 and 4/3, with product 4.
  auto det = [](matrix::Matrix<int> M) {  // exact for these small matrices
    const unsigned n = M.numRows();
    std::vector<std::vector<double>> a(n, std::vector<double>(n));
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j < n; ++j) a[i][j] = M(i, j);
    double d = 1;
    for (unsigned i = 0; i < n; ++i) {
      unsigned p = i;
      while (p < n && a[p][i] == 0) ++p;
      // No pivot is left in this column, so the matrix is singular. The literal must be a double,
      // since both returns of the lambda have to deduce the same type.
      if (p == n) return 0.0;
      if (p != i) {
        std::swap(a[p], a[i]);
        d = -d;
      }
      d *= a[i][i];
      for (unsigned r = i + 1; r < n; ++r) {
        const double f = a[r][i] / a[i][i];
        for (unsigned c = i; c < n; ++c) a[r][c] -= f * a[i][c];
      }
    }
    return d;
  };
  struct Case {
    char letter;
    unsigned rank;
    int centre;
  } const cases[] = {
      {'A', 1, 2}, {'A', 7, 8}, {'A', 16, 17}, {'B', 2, 2}, {'B', 9, 2},
      {'C', 16, 2}, {'D', 4, 4}, {'D', 13, 4}, {'E', 6, 3}, {'E', 7, 2},
      {'E', 8, 1}, {'F', 4, 1}, {'f', 4, 1}, {'G', 2, 1}, {'g', 2, 1},
  };
  // Transposing leaves the determinant alone, so this loop cannot tell B from C; SimpleFactors
  // pins that. The tolerance is far below 1, so two different integer orders cannot be confused.
  for (const Case& c : cases) {
    matrix::Matrix<int> M;
    prerootdata::cartanMatrix(M, lietype::SimpleLieType(c.letter, c.rank));
    EXPECT_NEAR(det(M), c.centre, 1e-6) << c.letter << c.rank;
  }
}

// The factors fill the diagonal in order: A2 takes indices 0 and 1, the torus a zero row and
// column at 2, and G2 indices 3 and 4.
TEST(CartanMatrix, LieTypeIsBlockDiagonal) {
  matrix::Matrix<int> M;
  prerootdata::cartanMatrix(M, LieType{{'A', 2}, {'T', 1}, {'G', 2}});
  const Rows expected = {{2, -1, 0, 0, 0},
                         {-1, 2, 0, 0, 0},
                         {0, 0, 0, 0, 0},
                         {0, 0, 0, 2, -1},
                         {0, 0, 0, -3, 2}};
  EXPECT_EQ(rows(M), expected);
  // The empty type has to shrink the 5 by 5 matrix left in M.
  prerootdata::cartanMatrix(M, LieType());
  EXPECT_EQ(M.numRows(), 0u);
}

// A factor whose rank is not allowed for its letter, an unknown letter, or a
// total rank above 16 is refused instead of writing outside the matrix.
TEST(CartanMatrix, RefusesBadFactors) {
  const lietype::SimpleLieType bad[] = {
      {'A', 0}, {'A', 17}, {'B', 1}, {'C', 1}, {'D', 3}, {'D', 2},
      {'E', 5}, {'E', 9},  {'F', 3}, {'f', 5}, {'G', 3}, {'g', 1},
      {'T', 0}, {'X', 3},  {'a', 2},
  };
  for (const lietype::SimpleLieType& t : bad) {
    matrix::Matrix<int> M;
    EXPECT_THROW(prerootdata::cartanMatrix(M, t), std::invalid_argument)
        << t.first << t.second;
    // The basis has as many vectors as the factor has rank, so the refusal is due to the factor
    // and not to a size mismatch.
    EXPECT_THROW(prerootdata::PreRootDatum(LieType{t}, standardBasis(t.second)),
                 std::invalid_argument)
        << t.first << t.second;
  }
  // Each factor here is allowed by itself; the sum decides. 9 + 8 and 8 + 9 are 17 and refused,
  // while 8 + 8 = 16 is just accepted.
  matrix::Matrix<int> M;
  EXPECT_THROW(prerootdata::cartanMatrix(M, LieType{{'A', 9}, {'A', 8}}),
               std::invalid_argument);
  EXPECT_THROW(prerootdata::cartanMatrix(M, LieType{{'E', 8}, {'T', 9}}),
               std::invalid_argument);
  EXPECT_NO_THROW(prerootdata::cartanMatrix(M, LieType{{'E', 8}, {'D', 8}}));
}

// Roots are written in coordinates of the basis, coroots by their pairings with the basis vectors.
// For A1 with basis (2), the root 2 becomes 1 and the coroot becomes 2, so the pairing is still 1
// * 2 = 2. A torus adds to the rank but gives no root, though it shifts the coordinates of later
// factors, as in T1.A1.
TEST(PreRootDatum, Examples) {
  struct Case {
    const char* name;
    LieType type;
    WeightList basis;
    WeightList roots, coroots;
  } const cases[] = {
      {"A1 sc", {{'A', 1}}, {{1}}, {{2}}, {{1}}},
      {"A1 ad", {{'A', 1}}, {{2}}, {{1}}, {{2}}},
      {"A2", {{'A', 2}}, standardBasis(2), {{2, -1}, {-1, 2}}, {{1, 0}, {0, 1}}},
      {"B2", {{'B', 2}}, standardBasis(2), {{2, -2}, {-1, 2}}, {{1, 0}, {0, 1}}},
      {"A1.T1", {{'A', 1}, {'T', 1}}, standardBasis(2), {{2, 0}}, {{1, 0}}},
      {"T1", {{'T', 1}}, standardBasis(1), {}, {}},
      {"A1.A1",
       {{'A', 1}, {'A', 1}},
       standardBasis(2),
       {{2, 0}, {0, 2}},
       {{1, 0}, {0, 1}}},
      // the adjoint lattice of A2: basis = the simple roots
      {"A2 ad", {{'A', 2}}, {{2, -1}, {-1, 2}}, {{1, 0}, {0, 1}},
       {{2, -1}, {-1, 2}}},
      {"T1.A1", {{'T', 1}, {'A', 1}}, standardBasis(2), {{0, 2}}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    const prerootdata::PreRootDatum P(c.type, c.basis);
    EXPECT_EQ(P.rank(), lietype::rank(c.type)) << c.name;
    EXPECT_EQ(P.simpleRoots(), c.roots) << c.name;
    EXPECT_EQ(P.simpleCoroots(), c.coroots) << c.name;
  }
}

TEST(PreRootDatum, SimpleRootsPairToTheCartanMatrix) {
  // B2 in the standard basis: root 0 pairs with coroot 1 to -2.
  const LieType lt = {{'B', 2}, {'T', 1}, {'G', 2}};
  // a sublattice basis of index 2 in the torus coordinate
  WeightList b = standardBasis(5);
  // The roots vanish in the torus coordinate, so they still lie in the sublattice and the datum is
  // accepted.
  b[2][2] = 2;
  const prerootdata::PreRootDatum P(lt, b);
  matrix::Matrix<int> C;
  // The torus is left out because it contributes no simple roots: the four roots are those of B2
  // followed by those of G2.
  prerootdata::cartanMatrix(C, LieType{{'B', 2}, {'G', 2}});
  ASSERT_EQ(P.simpleRoots().size(), 4u);
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = 0; j < 4; ++j)
      EXPECT_EQ(latticetypes::scalarProduct(P.simpleRoots()[i],
                                            P.simpleCoroots()[j]),
                C(i, j))
          << i << "," << j;
}

// The exception type tells the causes apart: domain_error for a singular basis, invalid_argument
// for a wrong shape or a lattice that misses a root, overflow_error for entries out of reach.
TEST(PreRootDatum, RefusesBadBases) {
  const LieType A2 = {{'A', 2}};
  // singular
  EXPECT_THROW(prerootdata::PreRootDatum(A2, {{1, 1}, {2, 2}}),
               std::domain_error);
  EXPECT_THROW(prerootdata::PreRootDatum(A2, {{0, 0}, {0, 1}}),
               std::domain_error);
  // wrong sizes
  EXPECT_THROW(prerootdata::PreRootDatum(A2, {{1, 0}}), std::invalid_argument);
  // The number of vectors is right here, but each has three coordinates where the rank is 2.
  EXPECT_THROW(prerootdata::PreRootDatum(A2, {{1, 0, 0}, {0, 1, 0}}),
               std::invalid_argument);
  // a lattice that does not contain the root lattice
  EXPECT_THROW(prerootdata::PreRootDatum({{'A', 1}}, {{4}}),
               std::invalid_argument);
  // The first simple root (2,-1) would need the coordinate 2/3 along (3,0).
  EXPECT_THROW(prerootdata::PreRootDatum(A2, {{3, 0}, {0, 1}}),
               std::invalid_argument);
  // entries too large to invert (the lattice dialogue reports this)
  EXPECT_THROW(prerootdata::PreRootDatum({{'T', 1}}, {{INT_MIN}}),
               std::overflow_error);
}

// A default-constructed datum has rank 0 and no roots. After the swap a must be in that state and
// b must hold the A2 data.
TEST(PreRootDatum, SwapAndEmpty) {
  prerootdata::PreRootDatum a({{'A', 2}}, standardBasis(2));
  prerootdata::PreRootDatum b;
  EXPECT_EQ(b.rank(), 0u);
  b.swap(a);
  EXPECT_EQ(a.rank(), 0u);
  EXPECT_TRUE(a.simpleRoots().empty());
  EXPECT_EQ(b.rank(), 2u);
  EXPECT_EQ(b.simpleCoroots().size(), 2u);
}

// For a split inner class the based involution permutes the nodes by a
// diagram automorphism, so it preserves the Cartan matrix: P C P^t = C.
TEST(PreRootDatum, SplitInvolutionIsADiagramAutomorphism) {
  const LieType types[] = {{{'A', 5}}, {{'D', 5}}, {{'D', 4}}, {{'E', 6}},
                           {{'A', 2}, {'A', 2}}, {{'B', 3}, {'A', 4}}};
  for (const LieType& lt : types) {
    // One s per factor, except for two equal factors, where a single C takes both and exchanges
    // them; the string then has length one.
    lietype::InnerClassType ict(lt.size(), 's');
    if (lt.size() == 2 && lt[0] == lt[1]) ict = {'C'};
    matrix::Matrix<int> P;
    lietype::involution(P, lt, ict);
    matrix::Matrix<int> C;
    prerootdata::cartanMatrix(C, lt);
    // transpose works in place, so it is applied to a copy and P stays usable for the products
    // below.
    matrix::Matrix<int> Pt = P;
    Pt.transpose();
    // Conjugating by a permutation matrix renumbers rows and columns alike. On A5 node 0 goes to 4
    // and 1 to 3, so the entry at (0, 1) is compared with the one at (4, 3).
    EXPECT_EQ(rows(P * C * Pt), rows(C)) << lt[0].first << lt[0].second;
    EXPECT_EQ(rows(P * P), rows(P * Pt));  // an involution: P^2 = P P^t = 1
  }
}

}  // namespace
}  // namespace kalvor
