/*
 * Tests partial orders whose numbering already respects the order: if x lies below y, then x is
 * the smaller number. Small orders have their lower sets, covers and pair counts written out by
 * hand, and one randomized test compares the same operations with answers found by plain graph
 * search. An order is given as lists, where list x names some elements below x; hasseDiagram turns
 * a poset back into such lists, which closes the round trip. Lower sets are strict, while the pair
 * counts also include the n pairs (x, x).
 */
#include "poset.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using fixtures::listsOf;
using fixtures::members;
using fixtures::show;
typedef std::vector<ulong32> List;
typedef std::vector<List> Lists;

bitmap::BitMap setOf(ulong32 capacity, const List& elements) {
  bitmap::BitMap b(capacity);
  for (const ulong32 x : elements) b.insert(x);
  return b;
}

// The strict lower set of x has capacity x rather than p.size(), because no larger number can lie
// below x. The set of element 0 therefore has capacity 0.
Lists belowSets(const poset::Poset& p) {
  Lists sets;
  for (ulong32 x = 0; x < p.size(); ++x) {
    EXPECT_EQ(p.below(x).capacity(), x);
    sets.push_back(members(p.below(x)));
  }
  return sets;
}

TEST(Poset, WithoutElements) {
  const poset::Poset p(0);
  EXPECT_EQ(p.n_comparable(), 0u);
  EXPECT_TRUE(p.minima(bitmap::BitMap(0)).empty());
  graph::OrientedGraph g;
  // The graph starts with two vertices, so the size check below shows that hasseDiagram shrinks it
  // to the size of the poset.
  g.resize(2);
  p.hasseDiagram(g);
  EXPECT_EQ(g.size(), 0u);
  EXPECT_EQ(poset::n_comparable_from_Hasse({}), 0u);
}

TEST(Poset, WithoutRelations) {
  const poset::Poset p(5);
  EXPECT_EQ(p.n_comparable(), 5u);
  EXPECT_EQ(p.minima(setOf(5, {0, 2, 3})), (List{0, 2, 3}));
  std::vector<ulong32> maximals;
  p.findMaximals(maximals, setOf(5, {0, 2, 3}));
  // findMaximals lists in decreasing order and minima in increasing order. Without relations both
  // return the whole set.
  EXPECT_EQ(maximals, (List{3, 2, 0}));
  graph::OrientedGraph g;
  p.hasseDiagram(g);
  EXPECT_EQ(listsOf(g), Lists(5));
  EXPECT_EQ(poset::n_comparable_from_Hasse(Lists(5)), 5u);
}

TEST(Poset, ChainFromItsHasseLists) {
  const Lists chain = {{}, {0}, {1}};
  const poset::Poset p(chain);
  EXPECT_EQ(belowSets(p), (Lists{{}, {0}, {0, 1}}));
  // The count is 1 + 2 + 3: the size of each lower set with its own element included.
  EXPECT_EQ(p.n_comparable(), 6u);
  EXPECT_EQ(poset::n_comparable_from_Hasse(chain), 6u);
  graph::OrientedGraph g;
  p.hasseDiagram(g);
  EXPECT_EQ(listsOf(g), chain);
}

TEST(Poset, RepeatedEntriesOfAHasseListChangeNothing) {
  // 0 < 2 < 3 and 1 < 3; the K\G/B lists name a cover twice where two
  // ascents reach it.
  const Lists once = {{}, {}, {0}, {1, 2}};
  const Lists twice = {{}, {}, {0, 0}, {1, 1, 2, 2}};
  // Four pairs (x, x), one pair under 2 and three under 3 make 8. Counting a repeated entry twice
  // would give more.
  EXPECT_EQ(poset::n_comparable_from_Hasse(twice), 8u);
  EXPECT_EQ(belowSets(poset::Poset(twice)), (Lists{{}, {}, {0}, {0, 1, 2}}));
  const poset::SymmetricPoset a(once), b(twice);
  for (ulong32 x = 0; x < 4; ++x) EXPECT_EQ(members(b.row(x)), members(a.row(x))) << x;
}

TEST(Poset, CountBeyond32Bits) {
  // A chain of n elements has n (n + 1) / 2 comparable pairs: 5000050000
  // for n = 100000, more than 2^32.
  const ulong32 n = 100000;
  // The count is taken straight from the lists, without building a Poset of this size. Kept to 32
  // bits, the result would be 705082704.
  Lists chain(n);
  for (ulong32 j = 1; j < n; ++j) chain[j].push_back(j - 1);
  EXPECT_EQ(poset::n_comparable_from_Hasse(chain), 5000050000ull);
}

TEST(Poset, CoversComeInDecreasingOrder) {
  const poset::Poset p(Lists{{}, {}, {0, 1}});
  graph::OrientedGraph g;
  p.hasseDiagram(g);
  EXPECT_EQ(listsOf(g), (Lists{{}, {}, {1, 0}}));
}

TEST(Poset, ExtendClosesOnlyWhenLowerSetsAreFinal) {
  poset::Poset closed(3);
  // A link (a, b) also puts the current lower set of a below b. Here (0, 1) comes first, so (1, 2)
  // finds 0 already below 1 and yields 0 < 2.
  closed.extend({{0, 1}, {1, 2}});
  EXPECT_TRUE(closed.lessThan(0, 2));
  EXPECT_TRUE(closed.lessThan(1, 2));

  // In the reverse order 2 receives the still empty lower set of 1, and the later link (0, 1) does
  // not reach back to 2. Links must therefore be ordered so that a lower set is complete before
  // another element takes it over.
  poset::Poset open(3, {{1, 2}, {0, 1}});
  EXPECT_TRUE(open.lessThan(0, 1));
  EXPECT_FALSE(open.lessThan(0, 2));
}

TEST(Poset, ResizeAddsElementsWithoutRelations) {
  poset::Poset p(Lists{{}, {0}, {1}, {2}});
  p.resize(2);
  EXPECT_EQ(belowSets(p), (Lists{{}, {0}}));
  // Shrinking discarded the relations of 2 and 3, so growing again brings both back isolated
  // instead of restoring 1 < 2 < 3.
  p.resize(4);
  EXPECT_EQ(belowSets(p), (Lists{{}, {0}, {}, {}}));
}

TEST(Poset, HasseDiagramBelowOneElementLeavesTheOtherLists) {
  // 0 < 2 < 3 and 1 < 3, 4 alone.
  const poset::Poset p(Lists{{}, {}, {0}, {2, 1}, {}});
  graph::OrientedGraph g;
  g.resize(6);
  // The 9 is a marker: a list that still holds it after a call was not written.
  for (ulong32 v = 0; v < 6; ++v) g.edgeList(v) = {9};

  p.hasseDiagram(g, 2);
  // Only 2 and the element 0 below it are written, so 1, 3 and 4 keep their markers. The graph is
  // still cut from 6 vertices to the 5 of the poset.
  EXPECT_EQ(listsOf(g), (Lists{{}, {9}, {0}, {9}, {9}}));
  p.hasseDiagram(g, 4);
  EXPECT_EQ(listsOf(g), (Lists{{}, {9}, {0}, {9}, {}}));
  p.hasseDiagram(g, 3);
  EXPECT_EQ(listsOf(g), (Lists{{}, {}, {0}, {2, 1}, {}}));
}

TEST(Poset, RefusesRelationsAgainstTheNumbering) {
  // An entry of list x must be smaller than x, which excludes x itself, larger elements and
  // numbers beyond the last element.
  EXPECT_THROW(poset::Poset(Lists{{}, {1}}), std::out_of_range);
  EXPECT_THROW(poset::Poset(Lists{{}, {2}, {}}), std::out_of_range);
  EXPECT_THROW(poset::SymmetricPoset(Lists{{0}}), std::out_of_range);
  EXPECT_THROW(poset::n_comparable_from_Hasse(Lists{{}, {}, {5}}), std::out_of_range);

  poset::Poset p(3);
  // The first group begins with a valid link and then has one that runs against the numbering. The
  // count staying at 3 shows that a failing call leaves no part of its group applied.
  const std::vector<poset::Link> bad[] = {{{0, 1}, {2, 1}}, {{1, 1}}, {{0, 3}}};
  for (const auto& links : bad) {
    EXPECT_THROW(p.extend(links), std::out_of_range);
    EXPECT_EQ(p.n_comparable(), 3u);  // nothing applied
  }
  EXPECT_THROW(p.minima(bitmap::BitMap(4)), std::out_of_range);
  std::vector<ulong32> out;
  EXPECT_THROW(p.findMaximals(out, bitmap::BitMap(4)), std::out_of_range);
  graph::OrientedGraph g;
  EXPECT_THROW(p.hasseDiagram(g, 3), std::out_of_range);
}

// A random order given by generating relations: each element gets a few
// covers among the smaller ones, mostly recent, some far back, with
// redundant relations mixed in.
Lists randomHasse(std::mt19937& gen, ulong32 n) {
  Lists lists(n);
  for (ulong32 x = 1; x < n; ++x) {
    const unsigned k = gen() % 4;
    for (unsigned j = 0; j < k; ++j) {
      // back is at most x - 1, so the entry x - 1 - back stays within 0 to x - 1 and respects the
      // numbering. For x = 3, back is 0, 1 or 2 and gives 2, 1 or 0.
      const ulong32 back = (gen() % 5 == 0) ? gen() % x : std::min<ulong32>(x - 1, gen() % 4);
      lists[x].push_back(x - 1 - back);
    }
  }
  return lists;
}

// below[y][x]: x < y in the order generated by the lists, by a search.
std::vector<std::vector<bool>> directOrder(const Lists& lists) {
  const ulong32 n = static_cast<ulong32>(lists.size());
  std::vector<std::vector<bool>> below(n, std::vector<bool>(n, false));
  for (ulong32 y = 0; y < n; ++y) {
    List stack(lists[y]);
    while (!stack.empty()) {
      const ulong32 x = stack.back();
      stack.pop_back();
      // The result table doubles as the visited mark, so an element that is listed twice or
      // reached along several paths is expanded once. The stack starts from the list of y and not
      // from y itself, which keeps the relation strict.
      if (below[y][x]) continue;
      below[y][x] = true;
      stack.insert(stack.end(), lists[x].begin(), lists[x].end());
    }
  }
  return below;
}

TEST(Poset, CountsAndQueriesAgreeWithDirectSearchOnRandomOrders) {
  const unsigned seed = 120;
  std::mt19937 gen(seed);
  for (unsigned trial = 0; trial < 150; ++trial) {
    // Sizes run from the empty poset up to 70, so lower sets can need more than 64 bits.
    const ulong32 n = std::uniform_int_distribution<ulong32>(0, 70)(gen);
    const Lists lists = randomHasse(gen, n);
    // The lists are printed as well, since the C++ standard does not fix the algorithm of
    // uniform_int_distribution and the same seed can give other orders with another library.
    const std::string where = "seed " + std::to_string(seed) + " trial " + std::to_string(trial) +
                              ": " + show(lists);
    const std::vector<std::vector<bool>> below = directOrder(lists);
    // Starting at n accounts for the pairs (x, x), which the strict table leaves out.
    ulong32 pairs = n;
    for (ulong32 y = 0; y < n; ++y)
      for (ulong32 x = 0; x < n; ++x) pairs += below[y][x];

    ASSERT_EQ(poset::n_comparable_from_Hasse(lists), pairs) << where;
    const poset::Poset p(lists);
    ASSERT_EQ(p.n_comparable(), pairs) << where;
    for (ulong32 y = 0; y < n; ++y)
      for (ulong32 x = 0; x < y; ++x) ASSERT_EQ(p.lessThan(x, y), below[y][x]) << x << " " << y << " " << where;

    // Covers: x < y with nothing strictly between.
    graph::OrientedGraph hasse;
    p.hasseDiagram(hasse);
    for (ulong32 y = 0; y < n; ++y) {
      List covers;
      // Going downwards collects the covers in the decreasing order that hasseDiagram uses. The
      // test x-- > 0 ends the unsigned loop after x = 0.
      for (ulong32 x = y; x-- > 0;) {
        bool between = false;
        for (ulong32 z = x + 1; z < y && !between; ++z) between = below[y][z] && below[z][x];
        if (below[y][x] && !between) covers.push_back(x);
      }
      ASSERT_EQ(hasse.edgeList(y), covers) << y << " " << where;
    }
    // The covers alone generate the same order, so dropping the redundant relations must not alter
    // the count.
    ASSERT_EQ(poset::n_comparable_from_Hasse(listsOf(hasse)), pairs) << where;

    // Minima and maxima of a random subset.
    bitmap::BitMap b(n);
    for (ulong32 x = 0; x < n; ++x)
      if (gen() % 3 == 0) b.insert(x);
    List minima, maxima;
    for (ulong32 x = 0; x < n; ++x) {
      if (!b.isElement(x)) continue;
      bool hasLower = false, hasUpper = false;
      for (ulong32 z = 0; z < n; ++z) {
        if (!b.isElement(z)) continue;
        // The first index is the upper element: below[x][z] means z < x. Elements outside b were
        // skipped, because a minimum of b may have lower elements elsewhere in the poset.
        hasLower = hasLower || below[x][z];
        hasUpper = hasUpper || below[z][x];
      }
      if (!hasLower) minima.push_back(x);
      // Inserting at the front gives the decreasing order of findMaximals.
      if (!hasUpper) maxima.insert(maxima.begin(), x);
    }
    ASSERT_EQ(p.minima(b), minima) << where;
    List found;
    p.findMaximals(found, b);
    ASSERT_EQ(found, maxima) << where;

    const poset::SymmetricPoset s(lists);
    for (ulong32 x = 0; x < n; ++x)
      for (ulong32 y = 0; y < n; ++y)
        ASSERT_EQ(s.comparable(x, y), x == y || below[x][y] || below[y][x]) << x << " " << y << " " << where;
  }
}

TEST(Poset, ExtendByOneNewElementKeepsTheOrderClosed) {
  // The Cartan order grows this way: every pair has the same, new, top.
  poset::Poset p(Lists{{}, {0}, {}});
  p.resize(4);
  // The lower sets of 1 and 2 no longer change, so both links bring complete sets to 3: {0, 1}
  // with the first, then 2.
  p.extend({{1, 3}, {2, 3}});
  EXPECT_EQ(belowSets(p), (Lists{{}, {0}, {}, {0, 1, 2}}));
}

TEST(SymmetricPoset, ElementsWithoutRelations) {
  const poset::SymmetricPoset s(3);
  // A row contains its own element, unlike the strict set below(x).
  for (ulong32 x = 0; x < 3; ++x) EXPECT_EQ(members(s.row(x)), List{x});
}

}  // namespace
}  // namespace kalvor
