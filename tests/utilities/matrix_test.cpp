/*
 * Checks a matrix class over int and, briefly, over unsigned entries: inversion, reshaping, row
 * and column steps, products and change of basis. An inverse is held as an integer matrix plus a
 * positive denominator d, with d = 0 reporting a singular matrix. Fixed tables pin exact results,
 * and random matrices are tested against the defining equation M * result = d * I. Several cases
 * pass a matrix, or one of its own entries, as an argument to an operation that changes it.
 */
#include "matrix.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <stdexcept>

#include "arithmetic.h"
#include "intutils.h"
#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using fixtures::fromRows;
using fixtures::show;
using latticetypes::LatticeElt;
using latticetypes::WeightList;
typedef matrix::Matrix<int> IntMatrix;

// Sets the diagonal and relies on a sized matrix starting out filled with zeros.
IntMatrix scalar(ulong32 n, int d) {
  IntMatrix m(n, n);
  for (ulong32 i = 0; i < n; ++i) m(i, i) = d;
  return m;
}

IntMatrix randomMatrix(std::mt19937& gen, ulong32 r, ulong32 c, int bound) {
  std::uniform_int_distribution<int> entry(-bound, bound);
  IntMatrix m(r, c);
  for (ulong32 i = 0; i < r; ++i)
    for (ulong32 j = 0; j < c; ++j) m(i, j) = entry(gen);
  return m;
}

TEST(Matrix, InvertTable) {
  struct Case {
    IntMatrix m;
    int d;
    IntMatrix result;
  };
  // The entry {4, 6}, {6, 4} has determinant -20 and adjugate {4, -6}, {-6, 4}. Cancelling the
  // common factor 2 and moving the sign into the matrix leaves {-2, 3}, {3, -2} over 10.
  const Case cases[] = {
      {IntMatrix(), 1, IntMatrix()},
      {fromRows({{2, 0}, {0, 3}}), 6, fromRows({{3, 0}, {0, 2}})},
      {fromRows({{2, 0}, {0, 2}}), 2, fromRows({{1, 0}, {0, 1}})},
      {fromRows({{4, 6}, {6, 4}}), 10, fromRows({{-2, 3}, {3, -2}})},
      {fromRows({{2, 1}, {1, 1}}), 1, fromRows({{1, -1}, {-1, 2}})},
      {fromRows({{-3}}), 3, fromRows({{-1}})},
      {fromRows({{2, -1}, {-1, 2}}), 3, fromRows({{2, 1}, {1, 2}})},
  };
  for (const Case& c : cases) {
    IntMatrix m = c.m;
    // The start value -7 is no expected denominator, so it shows whether invert wrote d.
    int d = -7;
    m.invert(d);
    EXPECT_EQ(d, c.d) << show(c.m);
    EXPECT_EQ(m, c.result) << show(c.m) << " gave " << show(m);
  }
  IntMatrix singular = fromRows({{1, 2}, {2, 4}});
  int d = -7;
  singular.invert(d);
  EXPECT_EQ(d, 0);
}

// M * result = d * I, and d is least: no common factor with all entries.
TEST(Matrix, InvertGivesTheLeastIntegralMultipleOfTheInverse) {
  std::mt19937 gen(1234);
  int nonsingular = 0;
  for (int round = 0; round < 400; ++round) {
    const ulong32 n = 1 + round % 5;
    const IntMatrix m = randomMatrix(gen, n, n, round % 2 ? 3 : 9);
    IntMatrix inverse = m;
    int d;
    inverse.invert(d);
    // Singular draws are skipped; the count after the loop makes sure that more than 300 of the
    // 400 rounds were really checked.
    if (d == 0) continue;
    ++nonsingular;
    ASSERT_GT(d, 0) << show(m);
    ASSERT_EQ(m * inverse, scalar(n, d)) << show(m);
    // Starting from d, the gcd runs over the absolute values of the entries. A result of 1 means
    // that no smaller denominator would do.
    ulong32 g = d;
    for (ulong32 i = 0; i < n; ++i)
      for (ulong32 j = 0; j < n; ++j)
        g = arithmetic::gcd(g, static_cast<ulong32>(intutils::abs(inverse(i, j))));
    ASSERT_EQ(g, 1u) << show(m);
  }
  EXPECT_GT(nonsingular, 300);
}

TEST(Matrix, SingularMatricesGiveDenominatorZero) {
  std::mt19937 gen(99);
  for (int round = 0; round < 100; ++round) {
    // With n at least 3, columns 0 and 1 are distinct from the last column, which is overwritten
    // from them.
    const ulong32 n = 3 + round % 3;
    IntMatrix m = randomMatrix(gen, n, n, 5);
    // Make the last column a combination of the others.
    for (ulong32 i = 0; i < n; ++i) m(i, n - 1) = 2 * m(i, 0) - m(i, 1);
    const IntMatrix original = m;
    int d = -7;
    m.invert(d);
    ASSERT_EQ(d, 0) << show(original);
  }
}

// The denominator of (-2^31) would be 2^31.
TEST(Matrix, InvertRefusesADenominatorBeyondTheIntRange) {
  IntMatrix m = fromRows({{INT_MIN}});
  int d;
  EXPECT_THROW(m.invert(d), std::overflow_error);
  // One step inside the range, the denominator is 2^31 - 1, which is exactly INT_MAX.
  m = fromRows({{INT_MIN + 1}});
  m.invert(d);
  EXPECT_EQ(d, INT_MAX);
  EXPECT_EQ(m, fromRows({{-1}}));
}

TEST(Matrix, AbsMinPosAndIsZero) {
  // The search covers rows and columns from the given start, skips zeros and returns the position
  // of the smallest absolute value. When it finds nothing it returns the matrix dimensions, here
  // (2, 2). In a tie between 2 and -2 the earlier column wins.
  typedef IntMatrix::index_pair P;
  EXPECT_EQ(fromRows({{0, 3}, {-2, 5}}).absMinPos(0, 0), P(1, 0));
  EXPECT_EQ(fromRows({{0, 0}, {0, 0}}).absMinPos(0, 0), P(2, 2));
  EXPECT_EQ(fromRows({{2, -2}}).absMinPos(0, 0), P(0, 0));
  EXPECT_EQ(fromRows({{-2, 2}}).absMinPos(0, 0), P(0, 0));
  EXPECT_EQ(fromRows({{1, 3}, {-4, 2}}).absMinPos(1, 0), P(1, 1));
  EXPECT_EQ(fromRows({{1, 3}, {-4, 2}}).absMinPos(2, 0), P(2, 2));
  EXPECT_EQ(fromRows({{1, 3}, {-4, 2}}).absMinPos(0, 2), P(2, 2));
  // The absolute value of INT_MIN does not fit in int; compared as a negative number it would
  // wrongly beat 7.
  EXPECT_EQ(fromRows({{INT_MIN, 7}}).absMinPos(0, 0), P(0, 1));
  EXPECT_TRUE(fromRows({{5, 5}, {5, 0}}).isZero(1, 1));
  EXPECT_FALSE(fromRows({{5, 5}, {5, 0}}).isZero(0, 1));
  EXPECT_TRUE(IntMatrix().isZero(0, 0));
  EXPECT_TRUE(fromRows({{5}}).isZero(1, 0));
}

TEST(Matrix, ColumnsFromVectorsAndTransposition) {
  const WeightList b{{1, 2, 3}, {4, 5, 6}};
  // Each vector becomes a column, so two vectors of length three give three rows and two columns.
  IntMatrix m(b);
  EXPECT_EQ(m, fromRows({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(IntMatrix(b.begin(), b.end(), tags::IteratorTag()), m);
  EXPECT_EQ(IntMatrix(WeightList()), IntMatrix());
  EXPECT_EQ(IntMatrix(b.end(), b.end(), tags::IteratorTag()), IntMatrix());
  EXPECT_EQ(m.transposed(), fromRows({{1, 2, 3}, {4, 5, 6}}));
  m.transpose();
  EXPECT_EQ(m, fromRows({{1, 2, 3}, {4, 5, 6}}));
  IntMatrix square = fromRows({{1, 2}, {3, 4}});
  square.transpose();
  EXPECT_EQ(square, fromRows({{1, 3}, {2, 4}}));
  LatticeElt v;
  m.column(v, 2);
  EXPECT_EQ(v, (LatticeElt{3, 6}));
}

TEST(Matrix, ShapeOperations) {
  IntMatrix m = fromRows({{1, 2}, {3, 4}});
  // Entries keep their order in row-by-row storage, not their positions: the 3 moves from (1, 0)
  // to (0, 2), and the new places at the end are zero. With a fill value, as in the next resize,
  // old entries are not kept.
  m.resize(2, 3);
  EXPECT_EQ(m, fromRows({{1, 2, 3}, {4, 0, 0}}));
  m.resize(1, 1, 7);
  EXPECT_EQ(m, fromRows({{7}}));

  IntMatrix e = fromRows({{1, 2}, {3, 4}});
  e.eraseColumn(0);
  EXPECT_EQ(e, fromRows({{2}, {4}}));
  e = fromRows({{1, 2}, {3, 4}});
  e.eraseRow(0);
  EXPECT_EQ(e, fromRows({{3, 4}}));

  IntMatrix p = fromRows({{1, 2}, {3, 4}});
  // Rows and columns are permuted together, so the diagonal entry 4 moves from (1, 1) to (0, 0).
  p.permute(setutils::Permutation{1, 0});
  EXPECT_EQ(p, fromRows({{4, 3}, {2, 1}}));

  IntMatrix big(3, 3);
  big.copy(fromRows({{1, 2}, {3, 4}}), 1, 1);
  EXPECT_EQ(big, fromRows({{0, 0, 0}, {0, 1, 2}, {0, 3, 4}}));
  // The arguments are first row, first column, end row and end column, the ends excluded: rows 1
  // and 2, columns 0 and 1.
  EXPECT_EQ(IntMatrix(big, 1, 0, 3, 2), fromRows({{0, 1}, {0, 3}}));
}

TEST(Matrix, RowAndColumnOperations) {
  IntMatrix m = fromRows({{1, 2}, {3, 4}});
  // Adds -3 times row 0 to row 1: 3 - 3 = 0 and 4 - 6 = -2.
  m.rowOperation(1, 0, -3);
  EXPECT_EQ(m, fromRows({{1, 2}, {0, -2}}));
  m.columnOperation(1, 0, -2);
  EXPECT_EQ(m, fromRows({{1, 0}, {0, -2}}));
  m.changeRowSign(1);
  m.swapRows(0, 1);
  EXPECT_EQ(m, fromRows({{0, 2}, {1, 0}}));
  m.swapColumns(0, 1);
  m.changeColumnSign(0);
  EXPECT_EQ(m, fromRows({{-2, 0}, {0, 1}}));
  // The multiplier may be an entry of the row being changed.
  IntMatrix a = fromRows({{2, 1}, {1, 1}});
  // The multiplier is 2 throughout, giving 1 + 2*1 = 3 in the second column. Read again after the
  // first column had become 4, it would give 5.
  a.rowOperation(0, 1, a(0, 0));
  EXPECT_EQ(a, fromRows({{4, 3}, {1, 1}}));
  a.negate();
  EXPECT_EQ(a, fromRows({{-4, -3}, {-1, -1}}));
  EXPECT_TRUE(fromRows({{4, -6}, {0, 2}}).divisible(2));
  EXPECT_FALSE(fromRows({{4, -6}, {0, 3}}).divisible(2));
  // In C++ the built-in INT_MIN % -1 is undefined, because the quotient overflows.
  EXPECT_TRUE(fromRows({{INT_MIN}}).divisible(-1));
}

TEST(Matrix, ProductsAndApply) {
  const IntMatrix a = fromRows({{1, 2, 3}, {4, 5, 6}});
  const IntMatrix b = fromRows({{1, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(a * b, fromRows({{4, 5}, {10, 11}}));
  IntMatrix c = fromRows({{1, 1}, {0, 1}});
  c *= c;
  EXPECT_EQ(c, fromRows({{1, 2}, {0, 1}}));

  LatticeElt v{1, 1};
  // Source and target are the same vector, so the first result must not disturb the sums still to
  // come.
  c.apply(v, v);
  EXPECT_EQ(v, (LatticeElt{3, 1}));
  LatticeElt w(2);
  a.apply(w, LatticeElt{1, 0, -1});
  EXPECT_EQ(w, (LatticeElt{-2, -2}));

  // Sums and products wrap instead of overflowing.
  EXPECT_EQ(fromRows({{0x10000}}) * fromRows({{0x10000}}), fromRows({{0}}));
  IntMatrix d = fromRows({{6, -9}});
  d /= 3;
  EXPECT_EQ(d, fromRows({{2, -3}}));
  // Again the divisor is an entry: -3 / 2 truncates to -1, whereas dividing by the new entry 1
  // would leave -3.
  d /= d(0, 0);
  EXPECT_EQ(d, fromRows({{1, -1}}));
}

TEST(Matrix, ChangeOfBasis) {
  const IntMatrix m = fromRows({{0, 1}, {1, 0}});
  // The vectors are the columns of the new basis. The matrix swaps coordinates, so (1, 1) stays
  // fixed, giving column (1, 0), and (0, 1) goes to (1, 0), the first vector minus the second,
  // giving column (1, -1).
  EXPECT_EQ(IntMatrix(m, WeightList{{1, 1}, {0, 1}}),
            fromRows({{1, 1}, {0, -1}}));
  // A denominator other than 1: conjugating by diag(2, 1).
  IntMatrix q = fromRows({{1, 2}, {0, 3}});
  // The corner entry is 2 * 1 / 2 = 1; the division by the denominator has to come after the
  // products.
  matrix::invConjugate(q, fromRows({{2, 0}, {0, 1}}));
  EXPECT_EQ(q, fromRows({{1, 1}, {0, 3}}));
}

TEST(Matrix, ConjugationBySingularMatrixThrowsAndKeepsTheMatrix) {
  IntMatrix q = fromRows({{1, 2}, {3, 4}});
  EXPECT_THROW(matrix::invConjugate(q, fromRows({{1, 2}, {2, 4}})),
               std::domain_error);
  EXPECT_EQ(q, fromRows({{1, 2}, {3, 4}}));
  EXPECT_THROW(IntMatrix(q, WeightList{{1, 1}, {2, 2}}), std::domain_error);
}

TEST(Matrix, InitBasisAndIdentity) {
  WeightList b{{9}};
  matrix::initBasis(b, 3);
  EXPECT_EQ(b, (WeightList{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  matrix::initBasis(b, 0);
  EXPECT_TRUE(b.empty());
  IntMatrix id;
  matrix::identityMatrix(id, 2);
  EXPECT_EQ(id, fromRows({{1, 0}, {0, 1}}));
}

TEST(Matrix, UnsignedEntriesWrap) {
  matrix::Matrix<ulong32> m(1, 1);
  m(0, 0) = 0xFFFFFFFFu;
  const matrix::Matrix<ulong32> square = m * m;
  // Modulo 2^32 this entry is -1, and its square is 1.
  EXPECT_EQ(square(0, 0), 1u);
  m.resize(2, 3);
  EXPECT_EQ(m.numRows(), 2u);
  EXPECT_EQ(m.numColumns(), 3u);
  EXPECT_EQ(m(1, 2), 0u);
  EXPECT_EQ(m(0, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace kalvor
