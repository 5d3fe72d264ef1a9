#include "partition.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kalvor {
namespace {

typedef std::vector<ulong32> List;

List classesOf(const partition::Partition& pi) {
  List c;
  for (ulong32 x = 0; x < pi.size(); ++x) c.push_back(pi(x));
  return c;
}

List representativesOf(const partition::Partition& pi) {
  List r;
  for (ulong32 c = 0; c < pi.classCount(); ++c) r.push_back(pi.classRep(c));
  return r;
}

// The ranges the iterator yields, one list per class.
std::vector<List> walk(const partition::Partition& pi) {
  std::vector<List> ranges;
  for (partition::PartitionIterator i(pi); !i.atEnd(); ++i) ranges.emplace_back(i->first, i->second);
  return ranges;
}

TEST(Partition, NormalizingConstructorNumbersByFirstAppearance) {
  const partition::Partition pi(List{7, 7, 3, 7, 3});
  EXPECT_EQ(classesOf(pi), (List{0, 0, 1, 0, 1}));
  EXPECT_EQ(representativesOf(pi), (List{0, 2}));

  const partition::Partition wide(List{0xFFFFFFFFu, 5, 0xFFFFFFFFu, 0});
  EXPECT_EQ(classesOf(wide), (List{0, 1, 0, 2}));
  EXPECT_EQ(representativesOf(wide), (List{0, 1, 3}));
}

TEST(Partition, UnnormalizedConstructorKeepsClassNumbers) {
  const partition::Partition pi(List{1, 0, 1, 2, 0}, tags::UnnormalizedTag());
  EXPECT_EQ(classesOf(pi), (List{1, 0, 1, 2, 0}));
  EXPECT_EQ(representativesOf(pi), (List{1, 0, 3}));
  EXPECT_EQ(walk(pi), (std::vector<List>{{1, 4}, {0, 2}, {3}}));
  EXPECT_EQ(pi.classSize(0), 2u);
  EXPECT_EQ(pi.classSize(2), 1u);
  EXPECT_EQ(pi.classSize(3), 0u);
}

TEST(Partition, UnnormalizedConstructorRefusesClassNumbersWithGaps) {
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
  pi.newClass(2);
  pi.newClass(0);
  pi.setClass(1, 0);
  EXPECT_EQ(classesOf(pi), (List{1, 0, 0}));
  EXPECT_EQ(representativesOf(pi), (List{2, 0}));
  EXPECT_EQ(walk(pi), (std::vector<List>{{1, 2}, {0}}));
}

}  // namespace
}  // namespace kalvor
