/*
 * Checks the orders of Weyl groups computed from the Lie type alone, as plain numbers while they
 * are small and as prime exponents when they are large. Products of factors and repeated use of
 * one result object are checked too.
 */
#include "weylsize.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvor {
namespace {

typedef size::SizeType<signed char> Size;

// The cast to int lets failures print numbers instead of characters.
std::vector<int> exponents(const Size& n) {
  std::vector<int> e;
  for (unsigned i = 0; i < size::PRIMES_MAX; ++i) e.push_back(n[i]);
  return e;
}

ulong32 order(const lietype::SimpleLieType& t) {
  Size n;
  weylsize::weylSize(n, t);
  return n.toUlong();
}

TEST(WeylSize, SmallOrders) {
  struct Case {
    char letter;
    ulong32 rank;
    ulong32 order;
  };
  // A torus has the trivial group, and E with rank 5 also gives 1.
  const Case cases[] = {
      {'A', 1, 2},        {'A', 5, 720},          {'A', 8, 362880},
      {'B', 2, 8},        {'C', 3, 48},           {'B', 8, 10321920},
      {'D', 4, 192},      {'D', 8, 5160960},      {'E', 6, 51840},
      {'E', 7, 2903040},  {'E', 8, 696729600},    {'F', 4, 1152},
      {'f', 4, 1152},     {'G', 2, 12},           {'g', 2, 12},
      {'T', 1, 1},        {'T', 16, 1},           {'E', 5, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(order({c.letter, c.rank}), c.order) << c.letter << c.rank;
}

// 17! is about 3.6 * 10^14, too large for 32 bits, so the exponents of 2, 3, 5, 7, 11, 13 and 17
// are compared. For B16 the power of 2 is 16 + 15 = 31, for D16 one less.
TEST(WeylSize, RankSixteenOrdersAreExact) {
  Size n;
  weylsize::weylSize(n, lietype::SimpleLieType('A', 16));
  EXPECT_EQ(exponents(n), (std::vector<int>{15, 6, 3, 2, 1, 1, 1}));
  weylsize::weylSize(n, lietype::SimpleLieType('B', 16));
  EXPECT_EQ(exponents(n), (std::vector<int>{31, 6, 3, 2, 1, 1, 0}));
  weylsize::weylSize(n, lietype::SimpleLieType('C', 16));
  EXPECT_EQ(exponents(n), (std::vector<int>{31, 6, 3, 2, 1, 1, 0}));
  weylsize::weylSize(n, lietype::SimpleLieType('D', 16));
  EXPECT_EQ(exponents(n), (std::vector<int>{30, 6, 3, 2, 1, 1, 0}));
}

TEST(WeylSize, ProductsOfFactors) {
  Size n;
  weylsize::weylSize(n, lietype::LieType{{'A', 1}, {'A', 1}, {'T', 1}});
  EXPECT_EQ(n.toUlong(), 4u);
  weylsize::weylSize(n, lietype::LieType{{'G', 2}, {'B', 3}, {'T', 2}});
  EXPECT_EQ(n.toUlong(), 12u * 48u);
  weylsize::weylSize(n, lietype::LieType{});
  EXPECT_EQ(exponents(n), std::vector<int>(size::PRIMES_MAX, 0));
  // the result does not depend on what n held before
  weylsize::weylSize(n, lietype::SimpleLieType('E', 8));
  weylsize::weylSize(n, lietype::SimpleLieType('T', 3));
  EXPECT_EQ(n.toUlong(), 1u);
}

}  // namespace
}  // namespace kalvor
