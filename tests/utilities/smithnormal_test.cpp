/*
 * Tests the reduction of an integer matrix whose columns generate a sublattice. smithNormal
 * appends the nonzero invariant factors c_i to a list and rewrites, through an iterator, a given
 * basis into vectors b'_i such that the multiples c_i b'_i span that sublattice. Small cases fix
 * exact results, and random matrices are checked against factors computed independently from
 * minors.
 */
#include "smithnormal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>

#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using fixtures::fromRows;
using fixtures::show;
using latticetypes::LatticeElt;
using latticetypes::WeightList;
typedef matrix::Matrix<int> IntMatrix;
typedef std::vector<int> Factors;

WeightList standardBasis(ulong32 n) {
  WeightList b;
  matrix::initBasis(b, n);
  return b;
}

TEST(SmithNormal, InvariantFactorsAndAdaptedBases) {
  struct Case {
    IntMatrix m;
    Factors invf;
    WeightList basis;
  };
  // In the first case the columns are (2, 0) and (0, 3). Their sum is 1 * (2, 3), and 6 * (1, 1)
  // is 3 times the first plus 2 times the second, which gives the factors 1, 6. Adapted bases are
  // not unique, so a change in the reduction steps could yield another valid basis and still fail
  // here. A zero matrix adds no factor and leaves the basis as it was.
  const Case cases[] = {
      {fromRows({{2, 0}, {0, 3}}), {1, 6}, {{2, 3}, {1, 1}}},
      // The transposed Cartan matrix of A2: a centre of order 3.
      {fromRows({{2, -1}, {-1, 2}}), {1, 3}, {{1, -2}, {0, 1}}},
      {fromRows({{4, 6}, {6, 4}}), {2, 10}, {{1, -1}, {0, 1}}},
      {fromRows({{2}, {0}}), {2}, {{1, 0}, {0, 1}}},
      {fromRows({{0, 1}, {1, 0}}), {1, 1}, {{1, 0}, {0, 1}}},
      {fromRows({{0, 0}, {0, 0}}), {}, {{1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    Factors invf;
    WeightList b = standardBasis(c.m.numRows());
    const IntMatrix before = c.m;
    smithnormal::smithNormal(invf, b.begin(), c.m);
    EXPECT_EQ(invf, c.invf) << show(c.m);
    EXPECT_EQ(b, c.basis) << show(c.m);
    EXPECT_EQ(c.m, before);
  }
  Factors invf;
  WeightList b = standardBasis(2);
  // The gcd of the entries is 2 and the determinant is -8, so the factors are 2 and 8 / 2 = 4.
  smithnormal::smithNormal(invf, b.begin(), fromRows({{2, 4}, {6, 8}}));
  EXPECT_EQ(invf, (Factors{2, 4}));
}

TEST(SmithNormal, EmptyMatricesAndAppending) {
  // The 7 must survive each call, since factors are appended and the list is not cleared.
  Factors invf{7};
  WeightList b{{5, 5}, {1, 2}};
  const WeightList original = b;
  smithnormal::smithNormal(invf, b.begin(), IntMatrix());
  smithnormal::smithNormal(invf, b.begin(), IntMatrix(2, 0));
  smithnormal::smithNormal(invf, b.begin(), WeightList());
  EXPECT_EQ(invf, (Factors{7}));
  EXPECT_EQ(b, original);

  // From a list of generators (the columns), appending after the 7, and
  // with basis vectors longer than the number of rows.
  b = {{1, 0, 0}, {0, 1, 0}};
  // The rows of the generators refer to basis vectors, not to coordinates, so the vectors may be
  // longer: the new first vector is 2 b_0 + 3 b_1 = (2, 3, 0).
  smithnormal::smithNormal(invf, b.begin(), WeightList{{2, 0}, {0, 3}});
  EXPECT_EQ(invf, (Factors{7, 1, 6}));
  EXPECT_EQ(b, (WeightList{{2, 3, 0}, {1, 1, 0}}));
}

// The gcd of the k x k minors (the k-th determinantal divisor), by Laplace
// expansion on small matrices.
std::int64_t minor(const IntMatrix& m, const std::vector<ulong32>& rows,
                   const std::vector<ulong32>& cols) {
  // The empty determinant is 1, which ends the recursion.
  if (rows.empty()) return 1;
  std::int64_t det = 0;
  const std::vector<ulong32> rest(rows.begin() + 1, rows.end());
  for (std::size_t k = 0; k < cols.size(); ++k) {
    std::vector<ulong32> others = cols;
    others.erase(others.begin() + k);
    const std::int64_t term = m(rows[0], cols[k]) * minor(m, rest, others);
    // The sign follows the position k within the chosen columns, not the column's number in the
    // matrix.
    det += k % 2 ? -term : term;
  }
  return det;
}

// Walks through the bit masks of n positions and appends those with k bits, indices increasing.
// For n = 3 and k = 2 the masks 3, 5 and 6 give {0, 1}, {0, 2} and {1, 2}. The shift needs n below
// 32.
void subsets(ulong32 n, ulong32 k, std::vector<std::vector<ulong32>>& out) {
  for (ulong32 mask = 0; mask < (1u << n); ++mask) {
    std::vector<ulong32> s;
    for (ulong32 i = 0; i < n; ++i)
      if (mask >> i & 1) s.push_back(i);
    if (s.size() == k) out.push_back(s);
  }
}

// The k-th factor is the gcd of the k x k minors divided by that of the (k - 1) x (k - 1) minors,
// with 1 for k = 1. For the diagonal matrix 2, 3 the gcds are 1 and 6, giving factors 1 and 6.
Factors factorsFromMinors(const IntMatrix& m) {
  Factors invf;
  std::int64_t previous = 1;
  for (ulong32 k = 1; k <= m.numRows() && k <= m.numColumns(); ++k) {
    std::vector<std::vector<ulong32>> rs, cs;
    subsets(m.numRows(), k, rs);
    subsets(m.numColumns(), k, cs);
    std::int64_t g = 0;
    for (const auto& r : rs)
      for (const auto& c : cs) g = std::gcd(g, std::abs(minor(m, r, c)));
    // When the k x k minors all vanish, so do the larger ones. Stopping here also keeps previous
    // from becoming a zero divisor.
    if (g == 0) break;
    invf.push_back(static_cast<int>(g / previous));
    previous = g;
  }
  return invf;
}

// The invariant factors agree with the determinantal divisors, the new basis
// is unimodular, and every generator lies in the span of the c_i b'_i: with
// equal invariant factors the two lattices are then equal.
TEST(SmithNormal, RandomMatricesAgainstDeterminantalDivisors) {
  std::mt19937 gen(2024);
  for (int round = 0; round < 300; ++round) {
    // Twenty consecutive rounds go through the 20 shapes from 1 x 1 to 4 x 5. Doubled entries in
    // every third round give factors with a common divisor of 2.
    const ulong32 rows = 1 + round % 4, cols = 1 + (round / 4) % 5;
    std::uniform_int_distribution<int> entry(-6, 6);
    IntMatrix m(rows, cols);
    for (ulong32 i = 0; i < rows; ++i)
      for (ulong32 j = 0; j < cols; ++j)
        m(i, j) = round % 3 == 0 ? 2 * entry(gen) : entry(gen);
    if (round % 7 == 0) m.resize(rows, cols, 0);

    Factors invf;
    WeightList b = standardBasis(rows);
    smithnormal::smithNormal(invf, b.begin(), m);
    ASSERT_EQ(invf, factorsFromMinors(m)) << show(m);

    IntMatrix p(b);
    IntMatrix inverse = p;
    int d;
    inverse.invert(d);
    // A common denominator of 1 means that the inverse is integral, so the new vectors still form
    // a basis of the whole lattice.
    ASSERT_EQ(d, 1) << show(m);
    const IntMatrix coordinates = inverse * m;
    for (ulong32 i = 0; i < rows; ++i)
      for (ulong32 j = 0; j < cols; ++j) {
        // Beyond the last factor c is 0: the generators may have no component there. That case is
        // tested first because a remainder by 0 is undefined.
        const int c = i < invf.size() ? invf[i] : 0;
        ASSERT_TRUE(c == 0 ? coordinates(i, j) == 0
                           : coordinates(i, j) % c == 0)
            << show(m) << " basis matrix " << show(p);
      }
  }
}

}  // namespace
}  // namespace kalvor
