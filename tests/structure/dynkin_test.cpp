/*
 * Checks how a Dynkin diagram is read from a Cartan matrix: the types of its components, its bonds
 * and end nodes, and two node orders, one normal and one after Bourbaki. Matrices come mostly from
 * bourbakiCartan, some of them transposed, relabelled or edited, and the diagram built from them
 * feeds normalize, bourbaki and components. In an order, entry i is the node at position i. Later
 * tests cover the empty matrix, unrecognised diagrams and the limit of 16 nodes.
 */
#include "dynkin.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "structure/cartan_matrices.h"

namespace kalvor {
namespace {

using testing::bourbakiCartan;

// normalize writes its permutation into a; the copy to a plain vector lets tests compare it with a
// brace list.
std::vector<ulong32> normalOrder(const matrix::Matrix<int>& M) {
  setutils::Permutation a;
  dynkin::normalize(a, dynkin::DynkinDiagram(M));
  return std::vector<ulong32>(a.begin(), a.end());
}

std::vector<ulong32> bourbakiOrder(const matrix::Matrix<int>& M) {
  setutils::Permutation a;
  dynkin::bourbaki(a, dynkin::DynkinDiagram(M));
  return std::vector<ulong32>(a.begin(), a.end());
}

std::vector<ulong32> range(unsigned first, unsigned last) {
  std::vector<ulong32> v;
  for (unsigned i = first; i < last; ++i) v.push_back(i);
  return v;
}

std::vector<ulong32> reversed(std::vector<ulong32> v) {
  return std::vector<ulong32>(v.rbegin(), v.rend());
}

// Transposing exchanges long and short roots, so B2 becomes C2. M is a by-value copy because
// transpose works in place.
matrix::Matrix<int> transposed(matrix::Matrix<int> M) {
  M.transpose();
  return M;
}

// letter is the type expected of the single component; normal and bourbaki list the node expected
// at each position.
struct OrderCase {
  const char* name;
  matrix::Matrix<int> cartan;
  char letter;
  std::vector<ulong32> normal;
  std::vector<ulong32> bourbaki;
};

TEST(Dynkin, NormalAndBourbakiOrdersOfSimpleTypes) {
  // For B, C and D the expected Bourbaki order is the normal order read backwards: D5 has 3 4 2 1
  // 0 and 0 1 2 4 3. For A, E, F and G the two agree. C2 is expected to report B, since in rank 2
  // both types have the same diagram up to numbering.
  std::vector<OrderCase> cases = {
      {"A1", bourbakiCartan('A', 1), 'A', {0}, {0}},
      {"A5", bourbakiCartan('A', 5), 'A', range(0, 5), range(0, 5)},
      {"B2", bourbakiCartan('B', 2), 'B', {1, 0}, {0, 1}},
      {"C2", transposed(bourbakiCartan('B', 2)), 'B', {0, 1}, {1, 0}},
      {"B3", bourbakiCartan('B', 3), 'B', {2, 1, 0}, {0, 1, 2}},
      {"B6", bourbakiCartan('B', 6), 'B', reversed(range(0, 6)), range(0, 6)},
      {"C3", bourbakiCartan('C', 3), 'C', {2, 1, 0}, {0, 1, 2}},
      {"C7", bourbakiCartan('C', 7), 'C', reversed(range(0, 7)), range(0, 7)},
      {"D4", bourbakiCartan('D', 4), 'D', {0, 2, 1, 3}, {3, 1, 2, 0}},
      {"D5", bourbakiCartan('D', 5), 'D', {3, 4, 2, 1, 0}, {0, 1, 2, 4, 3}},
      {"D8", bourbakiCartan('D', 8), 'D', {6, 7, 5, 4, 3, 2, 1, 0},
       {0, 1, 2, 3, 4, 5, 7, 6}},
      {"E6", bourbakiCartan('E', 6), 'E', range(0, 6), range(0, 6)},
      {"E7", bourbakiCartan('E', 7), 'E', range(0, 7), range(0, 7)},
      {"E8", bourbakiCartan('E', 8), 'E', range(0, 8), range(0, 8)},
      {"F4", bourbakiCartan('F', 4), 'F', {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"F4 transposed", bourbakiCartan('f', 4), 'F', {3, 2, 1, 0},
       {3, 2, 1, 0}},
      {"G2", bourbakiCartan('G', 2), 'G', {1, 0}, {1, 0}},
      {"G2 transposed", bourbakiCartan('g', 2), 'G', {0, 1}, {0, 1}},
  };

  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const lietype::LieType lt = dynkin::lieType(c.cartan);
    ASSERT_EQ(lt.size(), 1u);
    EXPECT_EQ(lt[0].first, c.letter);
    EXPECT_EQ(lt[0].second, c.cartan.numColumns());
    EXPECT_EQ(normalOrder(c.cartan), c.normal);
    EXPECT_EQ(bourbakiOrder(c.cartan), c.bourbaki);
  }
}

// The orders of a matrix whose nodes are listed in a different order are
// the same nodes, renamed: relabel B3 by 0 -> 2, 1 -> 0, 2 -> 1.
TEST(Dynkin, OrdersFollowTheNodesNotTheirNumbers) {
  matrix::Matrix<int> M(3, 3);
  const unsigned image[] = {2, 0, 1};
  const matrix::Matrix<int> B3 = bourbakiCartan('B', 3);
  // Node i of B3 becomes image[i], so the Bourbaki order 0 1 2 turns into 2 0 1, and the normal
  // order 2 1 0 into 1 0 2.
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = 0; j < 3; ++j) M(image[i], image[j]) = B3(i, j);

  EXPECT_EQ(dynkin::lieType(M)[0].first, 'B');
  EXPECT_EQ(normalOrder(M), (std::vector<ulong32>{1, 0, 2}));
  EXPECT_EQ(bourbakiOrder(M), (std::vector<ulong32>{2, 0, 1}));
}

TEST(Dynkin, ComponentsAreOrderedBySmallestNode) {
  // nodes 0 and 2 form an A2, node 1 is isolated
  matrix::Matrix<int> M(3, 3);
  for (unsigned i = 0; i < 3; ++i) M(i, i) = 2;
  M(0, 2) = M(2, 0) = -1;

  const lietype::LieType lt = dynkin::lieType(M);
  ASSERT_EQ(lt.size(), 2u);
  EXPECT_EQ(lt[0], lietype::SimpleLieType('A', 2));
  EXPECT_EQ(lt[1], lietype::SimpleLieType('A', 1));
  EXPECT_EQ(normalOrder(M), (std::vector<ulong32>{0, 2, 1}));

  std::vector<RankFlags> cs;
  dynkin::components(cs, dynkin::DynkinDiagram(M));
  ASSERT_EQ(cs.size(), 2u);
  // Bit i stands for node i: 0x5 holds nodes 0 and 2, and 0x2 holds node 1.
  EXPECT_EQ(cs[0].to_ulong(), 0x5u);
  EXPECT_EQ(cs[1].to_ulong(), 0x2u);
}

// A product with the factors interleaved in the matrix: each component is
// normalised inside its own block of positions.
TEST(Dynkin, ProductOfFactorsIsNormalisedPerComponent) {
  const matrix::Matrix<int> M = testing::bourbakiCartan(
      lietype::LieType{{'G', 2}, {'B', 3}, {'D', 4}, {'A', 1}});
  const lietype::LieType lt = dynkin::lieType(M);
  EXPECT_EQ(lt, (lietype::LieType{{'G', 2}, {'B', 3}, {'D', 4}, {'A', 1}}));
  // The factors start at nodes 0, 2, 5 and 9, and the orders are those of the simple types plus
  // this offset. For D4 the normal order 0 2 1 3 gives 5 7 6 8, and the Bourbaki order 3 1 2 0
  // gives 8 6 7 5.
  EXPECT_EQ(normalOrder(M),
            (std::vector<ulong32>{1, 0, 4, 3, 2, 5, 7, 6, 8, 9}));
  EXPECT_EQ(bourbakiOrder(M),
            (std::vector<ulong32>{1, 0, 2, 3, 4, 8, 6, 7, 5, 9}));
}

TEST(Dynkin, EmptyAndSingleNode) {
  const matrix::Matrix<int> empty;
  EXPECT_TRUE(dynkin::lieType(empty).empty());
  EXPECT_TRUE(normalOrder(empty).empty());
  EXPECT_TRUE(bourbakiOrder(empty).empty());
  // Starts with one entry to show that components drops what the list held before.
  std::vector<RankFlags> cs(1);
  dynkin::components(cs, dynkin::DynkinDiagram(empty));
  EXPECT_TRUE(cs.empty());

  const matrix::Matrix<int> one = bourbakiCartan('A', 1);
  EXPECT_EQ(dynkin::lieType(one), (lietype::LieType{{'A', 1}}));
  const dynkin::DynkinDiagram d(one);
  // A lone node has no neighbour and still counts as an end.
  EXPECT_EQ(d.extremities().to_ulong(), 1u);
  EXPECT_EQ(d.component(0).to_ulong(), 1u);
}

TEST(Dynkin, LabelsAndCartanEntries) {
  const dynkin::DynkinDiagram b2(bourbakiCartan('B', 2));
  // The edge names the pair (i, j) whose Cartan entry carries the multiplicity: -2 at (0, 1),
  // while the reverse entry is -1.
  EXPECT_EQ(b2.labelEdge(), dynkin::DynkinDiagram::Edge(0, 1));
  EXPECT_EQ(b2.maxMultiplicity(), 2u);
  EXPECT_EQ(b2.cartanEntry(0, 1), -2);
  EXPECT_EQ(b2.cartanEntry(1, 0), -1);
  EXPECT_EQ(b2.cartanEntry(0, 0), 2);

  // every entry of the matrix comes back, joined nodes or not
  for (const char* type : {"F4", "G2", "E8", "D5"}) {
    const matrix::Matrix<int> M = bourbakiCartan(type[0], type[1] - '0');
    const dynkin::DynkinDiagram d(M);
    for (unsigned i = 0; i < M.numRows(); ++i)
      for (unsigned j = 0; j < M.numColumns(); ++j)
        EXPECT_EQ(d.cartanEntry(i, j), M(i, j)) << type << " " << i << j;
  }
}

TEST(Dynkin, BranchNodeEndsAndMultiplicity) {
  struct Case {
    char letter;
    unsigned n;
    ulong32 node;
    ulong32 ends;
    ulong32 multiplicity;
  };
  // 0xFFFFFFFF is expected where no node has three neighbours. The ends are a bit mask: 0x19 is
  // 11001 in binary, the nodes 0, 3 and 4 of D5, whose arms meet at node 2.
  const Case cases[] = {
      {'A', 4, 0xFFFFFFFF, 0x9, 1}, {'B', 3, 0xFFFFFFFF, 0x5, 2},
      {'C', 4, 0xFFFFFFFF, 0x9, 2}, {'F', 4, 0xFFFFFFFF, 0x9, 2},
      {'G', 2, 0xFFFFFFFF, 0x3, 3}, {'D', 5, 2, 0x19, 1},
      {'E', 6, 3, 0x23, 1},
  };
  for (const Case& c : cases) {
    const dynkin::DynkinDiagram d(bourbakiCartan(c.letter, c.n));
    EXPECT_EQ(d.node(), c.node) << c.letter << c.n;
    EXPECT_EQ(d.extremities().to_ulong(), c.ends) << c.letter << c.n;
    EXPECT_EQ(d.maxMultiplicity(), c.multiplicity) << c.letter << c.n;
  }
}

TEST(Dynkin, SubDiagramRenumbersNodesAndLabels) {
  // F4 restricted to nodes {1, 2, 3}: a B3-like chain 0 => 1 - 2
  const dynkin::DynkinDiagram f4(bourbakiCartan('F', 4));
  // The chosen nodes 1, 2, 3 are renumbered 0, 1, 2 in increasing order. The double bond of F4
  // between 1 and 2 thus becomes the edge (0, 1), and star(1) = 0x5 lists the neighbours 0 and 2
  // of the middle node.
  RankFlags c;
  c.set(1);
  c.set(2);
  c.set(3);
  const dynkin::DynkinDiagram sub(c, f4);
  ASSERT_EQ(sub.rank(), 3u);
  EXPECT_EQ(sub.labelEdge(), dynkin::DynkinDiagram::Edge(0, 1));
  EXPECT_EQ(sub.star(0).to_ulong(), 0x2u);
  EXPECT_EQ(sub.star(1).to_ulong(), 0x5u);
  EXPECT_EQ(sub.star(2).to_ulong(), 0x2u);
  EXPECT_EQ(sub.cartanEntry(0, 1), -2);
}

TEST(Dynkin, UnrecognisedComponentsKeepTheirNodeOrder) {
  // a cycle of three nodes, and a bond with label 4
  matrix::Matrix<int> cycle(3, 3);
  // Off-diagonal entries of -1 join the three nodes in a triangle, which no finite type contains.
  // The -4 set below is likewise beyond the triple bond of G2.
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = 0; j < 3; ++j) cycle(i, j) = i == j ? 2 : -1;
  matrix::Matrix<int> label4 = bourbakiCartan('A', 2);
  label4(0, 1) = -4;

  for (const matrix::Matrix<int>* M : {&cycle, &label4}) {
    const lietype::LieType lt = dynkin::lieType(*M);
    ASSERT_EQ(lt.size(), 1u);
    // The letter is the character with value zero, not the digit, and both orders fall back to the
    // nodes as numbered.
    EXPECT_EQ(lt[0].first, 0);
    EXPECT_EQ(normalOrder(*M), range(0, M->numColumns()));
    EXPECT_EQ(bourbakiOrder(*M), range(0, M->numColumns()));
  }
}

TEST(Dynkin, RefusesMoreThanSixteenNodes) {
  // 16 nodes is the largest size accepted and 17 the first refused. lieType has to refuse in the
  // same way, as D20 shows.
  EXPECT_NO_THROW(dynkin::DynkinDiagram(bourbakiCartan('A', 16)));
  EXPECT_THROW(dynkin::DynkinDiagram(bourbakiCartan('A', 17)),
               std::length_error);
  EXPECT_THROW(dynkin::lieType(bourbakiCartan('D', 20)), std::length_error);
}

}  // namespace
}  // namespace kalvor
