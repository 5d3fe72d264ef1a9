#include "tori.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "latticetypes.h"
#include "matrix.h"
#include "smithnormal.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::fromRows;
using fixtures::identity;
typedef matrix::Matrix<int> Matrix;
typedef latticetypes::LatticeElt Vec;
typedef latticetypes::WeightList List;

// The block-diagonal involution of a blocks (1), b blocks (-1) and c blocks
// exchanging two coordinates, in that order.
Matrix blockInvolution(ulong32 a, ulong32 b, ulong32 c) {
  const ulong32 n = a + b + 2 * c;
  Matrix tau(n, n);
  ulong32 k = 0;
  for (ulong32 i = 0; i < a; ++i, ++k) tau(k, k) = 1;
  for (ulong32 i = 0; i < b; ++i, ++k) tau(k, k) = -1;
  for (ulong32 i = 0; i < c; ++i, k += 2) {
    tau(k, k + 1) = 1;
    tau(k + 1, k) = 1;
  }
  return tau;
}

Vec times(const Matrix& m, const Vec& v) {
  Vec w(m.numRows());
  m.apply(w, v);
  return w;
}

Vec scaled(Vec v, int c) {
  for (int& x : v) x *= c;
  return v;
}

// True when the vectors extend to a basis of Z^n: all invariant factors of
// their span are 1, so the lattice they span is saturated.
bool isSaturated(const List& vs, ulong32 n) {
  if (vs.empty()) return true;
  List b;
  matrix::initBasis(b, n);
  std::vector<int> invf;
  smithnormal::smithNormal(invf, b.begin(), vs);
  if (invf.size() != vs.size()) return false;
  for (const int f : invf)
    if (f != 1) return false;
  return true;
}

// Checks what holds for the torus of any involution: the bases are
// saturated bases of the eigenlattices with their coordinate maps, and the
// ranks add up.
void checkEigenlattices(const tori::RealTorus& T) {
  const Matrix& tau = T.involution();
  const ulong32 n = T.rank();
  for (const Vec& v : T.plusBasis()) EXPECT_EQ(times(tau, v), v);
  for (const Vec& v : T.minusBasis()) EXPECT_EQ(times(tau, v), scaled(v, -1));
  EXPECT_EQ(T.plusBasis().size() + T.minusBasis().size(), n);
  EXPECT_TRUE(isSaturated(T.plusBasis(), n));
  EXPECT_TRUE(isSaturated(T.minusBasis(), n));
  EXPECT_EQ(T.compactRank() + T.splitRank() + 2 * T.complexRank(), n);

  const List* bases[] = {&T.plusBasis(), &T.minusBasis()};
  const Matrix* to[] = {&T.toPlus(), &T.toMinus()};
  for (int k = 0; k < 2; ++k)
    for (std::size_t i = 0; i < bases[k]->size(); ++i) {
      Vec e(bases[k]->size(), 0);
      e[i] = 1;
      EXPECT_EQ(times(*to[k], (*bases[k])[i]), e);
    }
  EXPECT_EQ(T.componentGroup().dimension(), T.splitRank());
}

struct BlockCase {
  ulong32 a, b, c;  // compact, split and complex blocks
};

const BlockCase blockCases[] = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0},
    {0, 2, 0}, {1, 1, 1}, {2, 3, 1}, {0, 0, 3}, {3, 2, 2},
    {0, 16, 0}, {16, 0, 0}, {0, 0, 8}, {4, 4, 4}, {1, 5, 5},
};

TEST(RealTorus, BlockSumsHaveTheirCompactSplitAndComplexRanks) {
  for (const BlockCase& bc : blockCases) {
    SCOPED_TRACE(testing::Message() << bc.a << " compact, " << bc.b
                                    << " split, " << bc.c << " complex");
    const tori::RealTorus T(blockInvolution(bc.a, bc.b, bc.c));
    EXPECT_EQ(T.rank(), bc.a + bc.b + 2 * bc.c);
    EXPECT_EQ(T.compactRank(), bc.a);
    EXPECT_EQ(T.splitRank(), bc.b);
    EXPECT_EQ(T.complexRank(), bc.c);
    EXPECT_EQ(T.plusBasis().size(), bc.a + bc.c);
    EXPECT_EQ(T.minusBasis().size(), bc.b + bc.c);
    // The component group of the real points is (Z/2)^split rank.
    EXPECT_EQ(T.componentGroup().dimension(), bc.b);
    checkEigenlattices(T);
  }
}

TEST(RealTorus, SmallInvolutions) {
  const tori::RealTorus compact(identity(2));
  EXPECT_EQ(compact.plusBasis(), (List{{1, 0}, {0, 1}}));
  EXPECT_TRUE(compact.minusBasis().empty());

  Matrix minus = identity(2);
  minus.negate();
  const tori::RealTorus split(minus);
  EXPECT_TRUE(split.plusBasis().empty());
  EXPECT_EQ(split.minusBasis(), (List{{1, 0}, {0, 1}}));

  const tori::RealTorus swap(fromRows({{0, 1}, {1, 0}}));
  ASSERT_EQ(swap.plusBasis().size(), 1u);
  ASSERT_EQ(swap.minusBasis().size(), 1u);
  const Vec p = swap.plusBasis()[0];
  const Vec m = swap.minusBasis()[0];
  EXPECT_TRUE(p == (Vec{1, 1}) || p == (Vec{-1, -1})) << p[0] << " " << p[1];
  EXPECT_TRUE(m == (Vec{1, -1}) || m == (Vec{-1, 1})) << m[0] << " " << m[1];
  EXPECT_EQ(swap.complexRank(), 1u);
  EXPECT_EQ(swap.componentGroup().dimension(), 0u);
}

TEST(RealTorus, RankZero) {
  const tori::RealTorus T{Matrix()};
  EXPECT_EQ(T.rank(), 0u);
  EXPECT_EQ(T.complexRank(), 0u);
  EXPECT_TRUE(T.plusBasis().empty());
  EXPECT_TRUE(T.minusBasis().empty());
  EXPECT_EQ(T.componentGroup().dimension(), 0u);
}

// A random unimodular matrix and its inverse, as short products of
// elementary operations (entries stay small, as in the system's lattices).
void randomUnimodular(Matrix& p, Matrix& pinv, ulong32 n, std::mt19937& gen) {
  p = identity(n);
  pinv = identity(n);
  if (n < 2) return;
  std::uniform_int_distribution<ulong32> index(0, n - 1);
  std::uniform_int_distribution<int> coeff(-1, 1);
  for (int step = 0; step < static_cast<int>(n); ++step) {
    const ulong32 i = index(gen);
    const ulong32 j = index(gen);
    const int c = coeff(gen);
    if (i == j || c == 0) continue;
    Matrix e = identity(n);
    e(i, j) = c;
    Matrix einv = identity(n);
    einv(i, j) = -c;
    p = p * e;
    pinv = einv * pinv;
  }
}

// The ranks and the component group do not depend on the lattice basis:
// every conjugate of a block involution by GL(n, Z) has the ranks of the
// blocks.
TEST(RealTorus, ConjugateInvolutionsKeepTheirRanks) {
  std::mt19937 gen(20240611);
  std::uniform_int_distribution<ulong32> count(0, 3);
  for (int trial = 0; trial < 200; ++trial) {
    const ulong32 a = count(gen), b = count(gen), c = count(gen);
    Matrix p, pinv;
    randomUnimodular(p, pinv, a + b + 2 * c, gen);
    const Matrix tau = pinv * blockInvolution(a, b, c) * p;
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << a << " "
                                    << b << " " << c);
    const tori::RealTorus T(tau);
    EXPECT_EQ(T.compactRank(), a);
    EXPECT_EQ(T.splitRank(), b);
    EXPECT_EQ(T.complexRank(), c);
    checkEigenlattices(T);

    // -tau^t exchanges the compact and split factors.
    const tori::RealTorus D(T, tags::DualTag());
    EXPECT_EQ(D.compactRank(), b);
    EXPECT_EQ(D.splitRank(), a);
    EXPECT_EQ(D.complexRank(), c);
    checkEigenlattices(D);
  }
}

TEST(RealTorus, FreeBasisFunctionsAgreeWithTheTorus) {
  const Matrix tau = fromRows({{0, 1, 0}, {1, 0, 0}, {0, 0, -1}});
  const tori::RealTorus T(tau);
  List plus, minus;
  tori::plusBasis(plus, tau);
  tori::minusBasis(minus, tau);
  EXPECT_EQ(plus, T.plusBasis());
  EXPECT_EQ(minus, T.minusBasis());
  EXPECT_EQ(tori::minusBasis(tau), T.minusBasis());
  EXPECT_EQ(tori::plsuBasis(tau), T.plusBasis());

  // plusBasis appends.
  List more{{7, 7, 7}};
  tori::plusBasis(more, tau);
  ASSERT_EQ(more.size(), 1 + plus.size());
  EXPECT_EQ(more[0], (Vec{7, 7, 7}));
  EXPECT_EQ(more[1], plus[0]);
}

TEST(RealTorus, RestrictedMatrices) {
  const Matrix tau = blockInvolution(1, 1, 2);
  const tori::RealTorus T(tau);
  Matrix qp, qm;
  // tau is 1 on its +1 lattice and -1 on its -1 lattice.
  tori::plusMatrix(qp, tau, T);
  tori::minusMatrix(qm, tau, T);
  EXPECT_EQ(qp, identity(3));
  Matrix minusId = identity(3);
  minusId.negate();
  EXPECT_EQ(qm, minusId);

  // The exchange of the two complex blocks commutes with tau; it has trace 1
  // on the +1 lattice (fixing the compact line, swapping two complex lines).
  Matrix q(6, 6);
  q(0, 0) = 1;
  q(1, 1) = 1;
  q(2, 4) = q(4, 2) = q(3, 5) = q(5, 3) = 1;
  tori::plusMatrix(qp, q, T);
  ASSERT_EQ(qp.numRows(), 3u);
  EXPECT_EQ(qp(0, 0) + qp(1, 1) + qp(2, 2), 1);
  EXPECT_EQ(qp * qp, identity(3));
}

TEST(RealTorus, ComponentMapOfTheIdentityIsTheIdentity) {
  for (const BlockCase& bc : blockCases) {
    const tori::RealTorus T(blockInvolution(bc.a, bc.b, bc.c));
    bitvector::BitMatrix<RANK_MAX> cm;
    T.componentMap(cm, identity(T.rank()), T);
    bitvector::BitMatrix<RANK_MAX> id;
    bitvector::identityMatrix(id, bc.b);
    EXPECT_EQ(cm, id) << bc.a << " " << bc.b << " " << bc.c;
  }
}

TEST(RealTorus, ComponentMapOfMinusOneSplitTorusOntoATorusOfRankTwo) {
  // Z -> Z^2, x -> (x, x), from (-1) to -I: the split line maps diagonally.
  const tori::RealTorus source(fromRows({{-1}}));
  const tori::RealTorus dest(fromRows({{-1, 0}, {0, -1}}));
  bitvector::BitMatrix<RANK_MAX> cm;
  source.componentMap(cm, fromRows({{1}, {1}}), dest);
  ASSERT_EQ(cm.numRows(), 2u);
  ASSERT_EQ(cm.numColumns(), 1u);
  EXPECT_TRUE(cm.test(0, 0));
  EXPECT_TRUE(cm.test(1, 0));
}

TEST(RealTorus, DualPi0IsTheComponentGroupOfTheTorus) {
  std::mt19937 gen(7);
  for (const BlockCase& bc : blockCases) {
    Matrix p, pinv;
    randomUnimodular(p, pinv, bc.a + bc.b + 2 * bc.c, gen);
    const Matrix tau = pinv * blockInvolution(bc.a, bc.b, bc.c) * p;
    const tori::RealTorus T(tau);
    tori::ComponentGroup g = tori::RealTorus(identity(3)).componentGroup();
    tori::dualPi0(g, tau);
    EXPECT_EQ(g.dimension(), bc.b);
    EXPECT_EQ(g.space().basis(), T.componentGroup().space().basis());
    EXPECT_EQ(g.subspace().basis(), T.componentGroup().subspace().basis());
  }
}

TEST(RealTorus, CopiesAreIndependent) {
  const tori::RealTorus T(blockInvolution(1, 2, 1));
  tori::RealTorus U(T);
  tori::RealTorus V(identity(1));
  V.swap(U);
  EXPECT_EQ(V.involution(), T.involution());
  EXPECT_EQ(V.plusBasis(), T.plusBasis());
  EXPECT_EQ(U.rank(), 1u);
  EXPECT_EQ(U.compactRank(), 1u);
}

}  // namespace
}  // namespace kalvor
