/*
 * Tests permutations stored as tables, where entry i is the image of i. A second constructor
 * argument of 0 gives the identity when the first is a size and the inverse when it is a
 * permutation. renumber maps the values of a table, pull_back rearranges its positions, and
 * compose permutes one block of an existing permutation.
 */
#include "setutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kalvor {
namespace {

using setutils::Permutation;
typedef std::vector<unsigned> Table;

Permutation randomPermutation(std::mt19937& gen, ulong32 n) {
  Permutation p(n, 0);
  std::shuffle(p.begin(), p.end(), gen);
  return p;
}

TEST(Permutation, IdentityAndInverseOfSmallSizes) {
  EXPECT_TRUE(Permutation(0, 0).empty());
  EXPECT_TRUE(Permutation(Permutation(), 0).empty());
  EXPECT_EQ(Permutation(3, 0), (Permutation{0, 1, 2}));
  // The argument sends 0 to 2, 1 to 0 and 2 to 1, so the inverse sends 0 to 1, 1 to 2 and 2 to 0.
  EXPECT_EQ(Permutation(Permutation{2, 0, 1}, 0), (Permutation{1, 2, 0}));
}

TEST(Permutation, InverseUndoesRenumberingOnRandomPermutations) {
  std::mt19937 gen(5);
  for (int round = 0; round < 100; ++round) {
    const ulong32 n = round % 12;
    const Permutation p = randomPermutation(gen, n);
    const Permutation inverse(p, 0);
    ASSERT_EQ(Permutation(inverse, 0), p) << "round " << round;
    Table v(n);
    // Values must be below n to be renumbered, but may repeat. For n = 0 the table is empty and
    // the remainder is never computed.
    for (unsigned& x : v) x = gen() % n;
    ASSERT_EQ(inverse.renumber(p.renumber(v)), v) << "round " << round;
    // pull_back by p then by its inverse gives the table back too.
    const Table w(p.begin(), p.end());
    ASSERT_EQ(inverse.pull_back(p.pull_back(w)), w) << "round " << round;
  }
}

TEST(Permutation, RenumberAndPullBackTable) {
  const unsigned c = 0xFFFFFFFFu;
  // The second argument names a value that is copied unchanged instead of being used as an index.
  EXPECT_EQ((Permutation{1, 0}).renumber(Table{0, c, 1}, c),
            (Table{1, c, 0}));
  EXPECT_EQ((Permutation{1, 0, 2}).renumber(Table{2, 0}), (Table{2, 1}));
  // A table shorter than the permutation uses only its first entries.
  EXPECT_EQ((Permutation{1, 0, 2}).pull_back(Table{7, 8}), (Table{8, 7}));
  EXPECT_TRUE((Permutation{1, 0}).renumber(Table{}).empty());
  EXPECT_TRUE((Permutation{1, 0}).pull_back(Table{}).empty());
}

TEST(Permutation, ComposeReplacesOneBlock) {
  Permutation a{0, 1, 5, 6, 7};
  // Entry 2 + i becomes the old entry 2 + p[i], so the block 5, 6, 7 turns into 7, 5, 6.
  setutils::compose(a, Permutation{2, 0, 1}, 2);
  EXPECT_EQ(a, (Permutation{0, 1, 7, 5, 6}));
  setutils::compose(a, Permutation(), 5);
  EXPECT_EQ(a, (Permutation{0, 1, 7, 5, 6}));
  setutils::compose(a, Permutation{1, 0}, 0);
  EXPECT_EQ(a, (Permutation{1, 0, 7, 5, 6}));
}

}  // namespace
}  // namespace kalvor
