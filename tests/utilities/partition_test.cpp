/*
 * Checks a partition of the numbers 0 to n - 1 into numbered classes, the iterator over those
 * classes, and makeOrbits, which builds a partition from maps. A partition can be renumbered by
 * first appearance or keep the given class numbers, provided they have no gaps. The iterator
 * yields a pair of bounds around the elements of the current class. Random orbits are compared
 * with a separate union-find computation.
 */
#include "partition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using fixtures::classesOf;
using fixtures::representativesOf;
typedef std::vector<ulong32> List;

// The ranges the iterator yields, one list per class.
std::vector<List> walk(const partition::Partition& pi) {
  std::vector<List> ranges;
  for (partition::PartitionIterator i(pi); !i.atEnd(); ++i) ranges.emplace_back(i->first, i->second);
  return ranges;
}

TEST(Partition, NormalizingConstructorNumbersByFirstAppearance) {
  // The first value, 7, becomes class 0 and 3 becomes class 1. The representatives are the
  // positions 0 and 2 where they first occur.
  const partition::Partition pi(List{7, 7, 3, 7, 3});
  EXPECT_EQ(classesOf(pi), (List{0, 0, 1, 0, 1}));
  EXPECT_EQ(representativesOf(pi), (List{0, 2}));

  // The largest 32-bit number is an ordinary input value here, so it cannot double as a mark for
  // values not yet seen.
  const partition::Partition wide(List{0xFFFFFFFFu, 5, 0xFFFFFFFFu, 0});
  EXPECT_EQ(classesOf(wide), (List{0, 1, 0, 2}));
  EXPECT_EQ(representativesOf(wide), (List{0, 1, 3}));
}

TEST(Partition, UnnormalizedConstructorKeepsClassNumbers) {
  // Class 0 is represented by 1, its first element, although element 0 lies in class 1. Asking for
  // the size of class 3, one past the last, gives 0.
  const partition::Partition pi(List{1, 0, 1, 2, 0}, tags::UnnormalizedTag());
  EXPECT_EQ(classesOf(pi), (List{1, 0, 1, 2, 0}));
  EXPECT_EQ(representativesOf(pi), (List{1, 0, 3}));
  EXPECT_EQ(walk(pi), (std::vector<List>{{1, 4}, {0, 2}, {3}}));
  EXPECT_EQ(pi.classSize(0), 2u);
  EXPECT_EQ(pi.classSize(2), 1u);
  EXPECT_EQ(pi.classSize(3), 0u);
}

TEST(Partition, UnnormalizedConstructorRefusesClassNumbersWithGaps) {
  // The lists miss class 1, class 0, nearly everything below a huge number, and class 2.
  const List bad[] = {{0, 2}, {1}, {0, 0xFFFFFFFEu}, {3, 3, 0, 1}};
  for (const List& f : bad) {
    EXPECT_THROW(partition::Partition(f, tags::UnnormalizedTag()), std::invalid_argument) << f.size();
  }
  const partition::Partition none(List{}, tags::UnnormalizedTag());
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.classCount(), 0u);
}

TEST(PartitionIterator, EmptyPartitionIsFinishedAtOnce) {
  const partition::Partition empty;
  partition::PartitionIterator i(empty);
  EXPECT_TRUE(i.atEnd());
  // Stepping a finished iterator is allowed and changes nothing.
  ++i;
  EXPECT_TRUE(i.atEnd());
}

TEST(PartitionIterator, StaysOnTheEmptyRangeAfterTheLastClass) {
  const partition::Partition pi(List{0, 1, 0});
  partition::PartitionIterator i(pi);
  ++i;
  ++i;
  ASSERT_TRUE(i.atEnd());
  ++i;
  EXPECT_TRUE(i.atEnd());
  EXPECT_EQ(i->first, i->second);
}

TEST(PartitionIterator, CopyWalksOnIndependently) {
  const partition::Partition pi(List{2, 0, 1, 0, 2, 1}, tags::UnnormalizedTag());
  partition::PartitionIterator i(pi);
  ++i;
  // The copy stands on class 1, elements 2 and 5, and must keep that range when i moves on to
  // class 2, elements 0 and 4.
  partition::PartitionIterator j(i);
  ++i;
  EXPECT_EQ(List(j->first, j->second), (List{2, 5}));
  EXPECT_EQ(List(i->first, i->second), (List{0, 4}));
  j = i;
  ++i;
  EXPECT_EQ(List(j->first, j->second), (List{0, 4}));
  EXPECT_TRUE(i.atEnd());
}

TEST(Partition, NewClassOpensTheNextClassNumber) {
  partition::Partition pi;
  pi.resize(3);
  // Element 2 opens class 0 and element 0 opens class 1. Element 1 then joins class 0, but the
  // representative remains the opener 2 although 1 is smaller.
  pi.newClass(2);
  pi.newClass(0);
  pi.setClass(1, 0);
  EXPECT_EQ(classesOf(pi), (List{1, 0, 0}));
  EXPECT_EQ(representativesOf(pi), (List{2, 0}));
  EXPECT_EQ(walk(pi), (std::vector<List>{{1, 2}, {0}}));
}

// Called with the number of a map and an element, it returns the image of that element.
typedef std::function<ulong32(ulong32, ulong32)> Action;

TEST(MakeOrbits, PinnedOrbits) {
  struct Case {
    const char* name;
    Action action;
    ulong32 maps;
    ulong32 n;
    List classes;
    List representatives;
  };
  // With x + 2 on four elements, 0 goes to 2 and 1 to 3, while the images 4 and 5 lie outside and
  // are dropped. That leaves the classes {0, 2} and {1, 3}.
  const Case cases[] = {
      {"no elements", [](ulong32, ulong32 x) { return x; }, 1, 0, {}, {}},
      {"no maps", [](ulong32, ulong32) { return 0u; }, 0, 3, {0, 1, 2}, {0, 1, 2}},
      {"x xor 1", [](ulong32, ulong32 x) { return x ^ 1; }, 1, 4, {0, 0, 1, 1}, {0, 2}},
      {"x + 2, images past n ignored", [](ulong32, ulong32 x) { return x + 2; }, 1, 4,
       {0, 1, 0, 1}, {0, 1}},
      // The images 6 and 5 of 4 are ignored, so 4 stays alone.
      {"two maps", [](ulong32 i, ulong32 x) { return i == 0 ? x ^ 2 : x ^ 1; }, 2, 5,
       {0, 0, 0, 0, 1}, {0, 4}},
  };
  for (const Case& c : cases) {
    partition::Partition pi(List{9, 9});  // replaced
    partition::makeOrbits(pi, c.action, c.maps, c.n);
    EXPECT_EQ(classesOf(pi), c.classes) << c.name;
    EXPECT_EQ(representativesOf(pi), c.representatives) << c.name;
  }
}

// Orbits of a group action are the connected components of the graph of
// its generators; the reference joins them with union-find.
List componentNumbers(const std::vector<List>& maps, ulong32 n) {
  List parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  // Follows parents up to the root and hangs each visited element directly under it. A
  // std::function is used because the lambda calls itself by name.
  const std::function<ulong32(ulong32)> root = [&](ulong32 x) {
    return parent[x] == x ? x : parent[x] = root(parent[x]);
  };
  for (const List& m : maps)
    for (ulong32 x = 0; x < n; ++x) {
      const ulong32 a = root(x), b = root(m[x]);
      // The smaller root wins, which keeps each root the smallest member of its set. If both roots
      // are equal, this assigns a root to itself.
      parent[std::max(a, b)] = std::min(a, b);
    }
  // Roots are the smallest members; number them in increasing order.
  List number(n, constants::ulongMax), classes(n);
  ulong32 count = 0;
  for (ulong32 x = 0; x < n; ++x) {
    const ulong32 r = root(x);
    // The maximum marks a root without a number. As x rises, a set gets its number at its smallest
    // member, matching the order of makeOrbits.
    if (number[r] == constants::ulongMax) number[r] = count++;
    classes[x] = number[r];
  }
  return classes;
}

TEST(MakeOrbits, AgreesWithComponentsOfRandomPermutations) {
  const unsigned seed = 108;
  std::mt19937 gen(seed);
  for (unsigned trial = 0; trial < 300; ++trial) {
    const ulong32 n = std::uniform_int_distribution<ulong32>(1, 60)(gen);
    const ulong32 c = std::uniform_int_distribution<ulong32>(0, 3)(gen);
    std::vector<List> maps(c, List(n));
    // Swapping entries of the identity keeps each map a permutation. This matters because the
    // reference joins x and its image in both directions, and for a bijection of a finite set
    // repeated application leads back.
    for (List& m : maps) {
      std::iota(m.begin(), m.end(), 0);
      // Few random transpositions keep several orbits.
      for (unsigned t = 0; t < n / 4; ++t) std::swap(m[gen() % n], m[gen() % n]);
    }
    partition::Partition pi;
    partition::makeOrbits(pi, [&](ulong32 i, ulong32 x) { return maps[i][x]; }, c, n);
    const List expected = componentNumbers(maps, n);
    ASSERT_EQ(classesOf(pi), expected) << "seed " << seed << " trial " << trial;
    // The representative must be the first element that carries class number k.
    for (ulong32 k = 0; k < pi.classCount(); ++k) {
      const List::const_iterator first = std::find(expected.begin(), expected.end(), k);
      ASSERT_EQ(pi.classRep(k), ulong32(first - expected.begin())) << "seed " << seed << " trial " << trial;
    }
  }
}

}  // namespace
}  // namespace kalvor
