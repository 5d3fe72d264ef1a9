/*
 * Checks finite abelian groups whose elements are used both as coordinate arrays and as single
 * numbers, along with their subgroups held as bitmaps. Small groups have their results written out
 * by hand, which also fixes the numbering of elements. Larger or random cases compare the library
 * with brute force: repeated addition, divisor counts, closure of sets, and a determinant computed
 * here. The subgroup functions build on each other: a set starts as {0}, grows through
 * generateSubgroup, and is then handed to basis and quotReps.
 */
#include "abelian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace kalvor {
namespace {

using abelian::FiniteAbelianGroup;
using abelian::GrpArr;
using abelian::GrpNbr;
using bitmap::BitMap;
using latticetypes::LatticeElt;
using latticetypes::WeightList;

// The capacity is the order of the group, so the members must be element numbers below it. Their
// order in the list is irrelevant.
BitMap setOf(const FiniteAbelianGroup& A, std::vector<GrpNbr> members) {
  BitMap b(A.order());
  for (const GrpNbr x : members) b.insert(x);
  return b;
}

std::vector<GrpNbr> membersOf(const BitMap& b) {
  return std::vector<GrpNbr>(b.begin(), b.end());
}

TEST(Abelian, TrivialGroup) {
  const FiniteAbelianGroup A({});
  EXPECT_EQ(A.order(), 1u);
  EXPECT_EQ(A.add(0, 0), 0u);
  EXPECT_EQ(A.prod(0, 5), 0u);
  EXPECT_EQ(A.order(0), 1u);
  EXPECT_EQ(A.annihilator(), 1u);
  EXPECT_EQ(membersOf(abelian::cycGenerators(A)), std::vector<GrpNbr>{0});
  // Starts with a stale vector to show that basis replaces its output instead of appending to it.
  WeightList b{{7}};
  abelian::basis(b, setOf(A, {0}), A);
  EXPECT_TRUE(b.empty());
}

TEST(Abelian, ElementArithmeticInZ2xZ4) {
  const FiniteAbelianGroup A({2, 4});
  EXPECT_EQ(A.order(), 8u);
  GrpArr a(2);
  // The first coordinate varies fastest: for type {2, 4} the number of (a0, a1) is a0 + 2 * a1, so
  // 5 = 1 + 2 * 2 is (1, 2). Likewise 3 is (1, 1), and the sum (0, 3) is 6.
  abelian::toArray(a, 5, A.type());
  EXPECT_EQ(a, (GrpArr{1, 2}));
  EXPECT_EQ(abelian::toGrpNbr(a, A.type()), 5u);
  EXPECT_EQ(A.add(5, 3), 6u);
  EXPECT_EQ(A.add(5, GrpArr{1, 1}), 6u);
  EXPECT_EQ(A.order(6), 4u);
  EXPECT_EQ(A.prod(6, 3), 2u);
  EXPECT_EQ(A.prod(6, 0), 0u);
  LatticeElt v(2);
  A.toWeight(v, 6);
  EXPECT_EQ(v, (LatticeElt{0, 3}));
  GrpArr b{1, 1};
  EXPECT_EQ(A.subtract(b, GrpArr{1, 3}), (GrpArr{0, 2}));
  // Negative and large coordinates are reduced into range: -1 becomes 1 modulo 2, and 5 becomes 1
  // modulo 4.
  EXPECT_EQ(abelian::toArray(b, LatticeElt{-1, 5}, A.type()), (GrpArr{1, 1}));
  // Each entry is the largest factor divided by the factor at that place: 4 / 2 and 4 / 4.
  EXPECT_EQ(A.cotype(), (abelian::GroupType{2, 1}));
  // The cotype weights the products: 1 * 1 * 2 + 1 * 3 * 1 = 5, which is 1 modulo 4. With modulus
  // 8 the sum is scaled by 8 / 4, and 10 is 2 modulo 8.
  EXPECT_EQ(A.pairing(GrpArr{1, 1}, GrpArr{1, 3}), 1u);
  EXPECT_EQ(A.pairing(GrpArr{1, 1}, GrpArr{1, 3}, 8), 2u);
  EXPECT_TRUE(abelian::isElementaryAbelian({}));
  EXPECT_TRUE(abelian::isElementaryAbelian({2, 2}));
  EXPECT_FALSE(abelian::isElementaryAbelian(A.type()));
}

TEST(Abelian, ProdAndOrderAgreeWithRepeatedAddition) {
  const FiniteAbelianGroup A({2, 4, 12});
  for (GrpNbr x = 0; x < A.order(); ++x) {
    GrpNbr multiple = 0;
    ulong32 order = 0;
    // Element orders in this group divide 12, so 30 steps pass zero at least twice and also test
    // multipliers beyond the order.
    for (ulong32 n = 0; n <= 30; ++n) {
      ASSERT_EQ(A.prod(x, n), multiple) << x << " times " << n;
      // Records the first positive n with n * x = 0; the test order == 0 keeps later returns to
      // zero from replacing it.
      if (n > 0 && multiple == 0 && order == 0) order = n;
      multiple = A.add(multiple, x);
    }
    ASSERT_EQ(A.order(x), order) << x;
  }
}

TEST(Abelian, SubgroupsCosetsAndRepresentatives) {
  const FiniteAbelianGroup A({4});
  const BitMap B = setOf(A, {0, 2});
  BitMap R(A.order());
  abelian::quotReps(R, B, A);
  // The smallest element stands for its coset: 0 for {0, 2} and 1 for {1, 3}.
  EXPECT_EQ(membersOf(R), (std::vector<GrpNbr>{0, 1}));
  BitMap S(A.order());
  abelian::coset(S, B, 1, A);
  EXPECT_EQ(membersOf(S), (std::vector<GrpNbr>{1, 3}));
  S = B;
  // Input and output are the same bitmap, so the result must not depend on elements already
  // overwritten.
  abelian::coset(S, S, 3, A);
  EXPECT_EQ(membersOf(S), (std::vector<GrpNbr>{1, 3}));

  BitMap G = setOf(A, {0});
  abelian::generateSubgroup(G, 2, A);
  EXPECT_EQ(membersOf(G), (std::vector<GrpNbr>{0, 2}));
  abelian::generateSubgroup(G, 1, A);
  EXPECT_EQ(membersOf(G), (std::vector<GrpNbr>{0, 1, 2, 3}));

  // This is the order modulo B, the least n >= 1 with n * x in B: 2 * 1 lies in B, and 2 is there
  // at once.
  EXPECT_EQ(A.order(B, 1), 2u);
  EXPECT_EQ(A.order(B, 2), 1u);
  std::vector<GrpNbr> gens;
  abelian::generators(gens, B, A);
  EXPECT_EQ(gens, (std::vector<GrpNbr>{0, 2}));
}

TEST(Abelian, OrderModuloASetWithoutMultiplesStopsWithAnError) {
  const FiniteAbelianGroup A({2, 4});
  // {5} holds no multiple of 2 (the multiples are 2 and 0).
  EXPECT_THROW(A.order(setOf(A, {5}), 2), std::invalid_argument);
  // The set is empty, so even the element 0 has no multiple in it.
  EXPECT_THROW(A.order(BitMap(A.order()), 0), std::invalid_argument);
  // The multiples of 3 = (1, 1) are 3, 4, 7, 0.
  EXPECT_EQ(A.order(setOf(A, {7}), 3), 3u);
}

TEST(Abelian, BadTypesAreRefused) {
  EXPECT_THROW(FiniteAbelianGroup({2, 0}), std::invalid_argument);
  // The product is 2^32, one more than 32 bits can hold; 0xFFFF * 0x10001 = 2^32 - 1 below is the
  // largest order that fits.
  EXPECT_THROW(FiniteAbelianGroup({0x10000, 0x10000}), std::invalid_argument);
  EXPECT_EQ(FiniteAbelianGroup({0xFFFF, 0x10001}).order(), 0xFFFFFFFFu);
}

// One generator per cyclic subgroup; Z/n has one cyclic subgroup per
// divisor of n.
TEST(Abelian, CycGeneratorsCountTheCyclicSubgroups) {
  struct Case {
    abelian::GroupType type;
    std::vector<GrpNbr> generators;
  };
  // The lists hold the smallest generator of each subgroup. In Z/4 both 1 and 3 generate the whole
  // group, so 3 is absent.
  const Case cases[] = {
      {{4}, {0, 1, 2}},
      {{2, 2}, {0, 1, 2, 3}},
      // Three subgroups of order 2 (1, 4, 5), two of order 4 (by 2 and 6,
      // by 3 and 7).
      {{2, 4}, {0, 1, 2, 3, 4, 5}},
      {{4}, {0, 1, 2}},              // again, after another type
  };
  for (const Case& c : cases)
    EXPECT_EQ(membersOf(abelian::cycGenerators(FiniteAbelianGroup(c.type))),
              c.generators);
  for (ulong32 n = 1; n <= 60; ++n) {
    ulong32 divisors = 0;
    for (ulong32 k = 1; k <= n; ++k) divisors += n % k == 0;
    ASSERT_EQ(abelian::cycGenerators(FiniteAbelianGroup({n})).size(),
              divisors)
        << n;
  }
}

// Cofactor expansion along the first vector. The value 1 for an empty matrix ends the recursion.
// The cost grows factorially, which is harmless for the ranks up to 3 used below.
std::int64_t determinant(const WeightList& b) {
  const std::size_t n = b.size();
  if (n == 0) return 1;
  std::int64_t det = 0;
  for (std::size_t k = 0; k < n; ++k) {
    WeightList minor;
    for (std::size_t j = 1; j < n; ++j) {
      LatticeElt v;
      for (std::size_t i = 0; i < n; ++i)
        if (i != k) v.push_back(b[j][i]);
      minor.push_back(v);
    }
    const std::int64_t term = b[0][k] * determinant(minor);
    det += k % 2 ? -term : term;
  }
  return det;
}

// The basis vectors reduce into B and span a lattice of index |A| / |B|: so
// they span the whole lattice over B. Also checks generateSubgroup, order
// with a subgroup and quotReps on the same random subgroups.
TEST(Abelian, RandomSubgroupsAndTheirLattices) {
  std::mt19937 gen(77);
  const abelian::GroupType types[] = {{4}, {2, 4}, {3, 6}, {2, 4, 4}, {2, 2, 6}};
  for (int round = 0; round < 60; ++round) {
    const FiniteAbelianGroup A(types[round % 5]);
    BitMap B = setOf(A, {0});
    // With 5 types and 3 generator counts, the 60 rounds meet each pairing four times. No
    // generators leaves the trivial subgroup.
    const int generatorCount = round % 3;
    for (int k = 0; k < generatorCount; ++k) {
      const GrpNbr x = gen() % A.order();
      const ulong32 before = B.size();
      // Must be taken before generateSubgroup changes B: the order of x modulo the old B is the
      // factor by which B grows.
      const ulong32 index = A.order(B, x);
      abelian::generateSubgroup(B, x, A);
      ASSERT_EQ(B.size(), before * index) << "round " << round;
    }
    for (const GrpNbr x : B)
      for (const GrpNbr y : B) ASSERT_TRUE(B.isElement(A.add(x, y)));

    WeightList b;
    abelian::basis(b, B, A);
    ASSERT_EQ(b.size(), A.rank());
    for (const LatticeElt& v : b) {
      GrpArr a(A.rank());
      // Reduces the lattice vector modulo the type, giving the group element it represents.
      abelian::toArray(a, v, A.type());
      ASSERT_TRUE(B.isElement(abelian::toGrpNbr(a, A.type())))
          << "round " << round;
    }
    ASSERT_EQ(std::llabs(determinant(b)), A.order() / B.size())
        << "round " << round;

    BitMap R(A.order());
    abelian::quotReps(R, B, A);
    ASSERT_EQ(R.size(), A.order() / B.size()) << "round " << round;
    // A representative must be the least element of its coset x + B.
    for (const GrpNbr x : R)
      for (const GrpNbr y : B) ASSERT_LE(x, A.add(x, y)) << "round " << round;
  }
}

TEST(Abelian, EndomorphismsAndHomomorphisms) {
  const FiniteAbelianGroup A({2, 4});
  matrix::Matrix<int> m(2, 2);
  m(0, 0) = -1;
  m(0, 1) = 5;
  m(1, 0) = 3;
  m(1, 1) = -2;
  matrix::Matrix<ulong32> q;
  // Row i is reduced modulo the factor t_i: -1 and 5 become 1 modulo 2, while 3 stays and -2
  // becomes 2 modulo 4.
  abelian::toEndomorphism(q, m, A);
  EXPECT_EQ(q(0, 0), 1u);
  EXPECT_EQ(q(0, 1), 1u);
  EXPECT_EQ(q(1, 0), 3u);
  EXPECT_EQ(q(1, 1), 2u);
  // (1, 1) goes to (1 + 1, 3 + 2) = (0, 1).
  GrpArr a{1, 1};
  EXPECT_EQ(A.leftApply(a, q), (GrpArr{0, 1}));
  EXPECT_EQ(A.leftApply(abelian::toGrpNbr(GrpArr{1, 1}, A.type()), q), 2u);
  abelian::transpose(q, A);
  // new q(i, j) = (t_i / g) (q(j, i) / (t_j / g)), g = gcd(t_i, t_j) = 2.
  EXPECT_EQ(q(0, 1), 1u * (3u / 2u));
  EXPECT_EQ(q(1, 0), 2u * (1u / 1u));
  // On the diagonal g equals t_i, so the entry is unchanged.
  EXPECT_EQ(q(1, 1), 2u);

  // Z/2 -> Z/4, x -> 2x; Z/4 -> Z/2, defined on the even elements only.
  const abelian::Homomorphism up({{1}}, {2}, {4});
  EXPECT_TRUE(up.defined(GrpNbr(1)));
  EXPECT_EQ(up.apply(GrpNbr(1)), 2u);
  // The element 2 of Z/4 is half a turn, as 1 is in Z/2, so it maps to 1. The element 1 is a
  // quarter turn and has no counterpart in Z/2.
  const abelian::Homomorphism down({{1}}, {4}, {2});
  EXPECT_FALSE(down.defined(GrpNbr(1)));
  EXPECT_TRUE(down.defined(GrpNbr(2)));
  EXPECT_EQ(down.apply(GrpNbr(2)), 1u);
}

}  // namespace
}  // namespace kalvor
