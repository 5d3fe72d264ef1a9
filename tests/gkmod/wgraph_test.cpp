/*
 * Builds directed graphs with weighted edges and a descent set on each vertex, and checks how they
 * are cut into cells, the classes of vertices that reach each other. makeGraph turns plain lists
 * into a graph, and a DecomposedWGraph made from it gives the cell of each vertex, the graph of
 * each cell, and the induced graph whose vertices are the cells. Hand-made graphs are checked
 * against fixed results, random ones against a transitive closure computed here and the output of
 * wgraph::cells.
 */
#include "wgraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

namespace kalvor {
namespace {

typedef std::vector<ulong32> List;

struct Edge {
  ulong32 from;
  ulong32 to;
  wgraph::Coeff m;
};

// The length of descents sets the number of vertices, so resize must come before descents and
// edges are stored, and each edge end must be below that length. A descent set is given as a bit
// mask: 3 stands for generators 0 and 1.
wgraph::WGraph makeGraph(std::size_t rank, const std::vector<ulong32>& descents,
                         const std::vector<Edge>& edges) {
  wgraph::WGraph g(rank);
  g.resize(descents.size());
  for (ulong32 v = 0; v < descents.size(); ++v)
    g.descent(v) = RankFlags(descents[v]);
  for (const Edge& e : edges) g.addEdge(e.from, e.to, e.m);
  return g;
}

std::vector<List> cellMembers(const wgraph::DecomposedWGraph& d) {
  std::vector<List> m;
  for (std::size_t c = 0; c < d.cellCount(); ++c) m.push_back(d.cellMembers(c));
  return m;
}

// Same vertices, descents, edge lists and weights.
void expectSameGraph(const wgraph::WGraph& a, const wgraph::WGraph& b) {
  // An ASSERT leaves just this function, not the test that called it. Stopping here on a size
  // mismatch keeps the loop below from indexing b out of range.
  ASSERT_EQ(a.rank(), b.rank());
  ASSERT_EQ(a.size(), b.size());
  for (ulong32 v = 0; v < a.size(); ++v) {
    EXPECT_EQ(a.descent(v), b.descent(v)) << "vertex " << v;
    EXPECT_EQ(a.edgeList(v), b.edgeList(v)) << "vertex " << v;
    EXPECT_EQ(a.coeffList(v), b.coeffList(v)) << "vertex " << v;
  }
}

// reset empties the edges, weights and descent sets but keeps the three vertices; resize(0) drops
// the vertices but keeps the rank.
TEST(WGraphTest, ResetAndResize) {
  wgraph::WGraph g = makeGraph(2, {1, 2, 3}, {{0, 1, 1}, {1, 0, 1}, {2, 0, 5}});
  g.reset();
  ASSERT_EQ(g.size(), 3u);
  for (ulong32 v = 0; v < 3; ++v) {
    EXPECT_TRUE(g.edgeList(v).empty());
    EXPECT_TRUE(g.coeffList(v).empty());
    EXPECT_TRUE(g.descent(v).none());
  }
  g.resize(5);
  EXPECT_EQ(g.size(), 5u);
  EXPECT_TRUE(g.edgeList(4).empty());
  g.resize(0);
  EXPECT_EQ(g.size(), 0u);
  EXPECT_EQ(g.rank(), 2u);
}

TEST(WGraphTest, SwapExchangesRankToo) {
  wgraph::WGraph a = makeGraph(1, {1}, {});
  wgraph::WGraph b = makeGraph(3, {1, 4}, {{0, 1, 2}});
  swap(a, b);
  EXPECT_EQ(a.rank(), 3u);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a.coeffList(0), wgraph::CoeffList{2});
  EXPECT_EQ(b.rank(), 1u);
  EXPECT_EQ(b.size(), 1u);
}

TEST(WGraphCellsTest, NoEdgesGivesSingletons) {
  const wgraph::WGraph g = makeGraph(2, {0, 1, 3}, {});
  const wgraph::DecomposedWGraph d(g);
  ASSERT_EQ(d.cellCount(), 3u);
  for (std::size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(d.cell(c).size(), 1u);
    EXPECT_TRUE(d.cell(c).edgeList(0).empty());
    // Cell numbers need not follow vertex numbers, so the vertex is looked up through the member
    // list.
    EXPECT_EQ(d.cell(c).descent(0), g.descent(d.cellMembers(c)[0]));
    EXPECT_TRUE(d.inducedGraph().edgeList(c).empty());
  }
}

TEST(WGraphCellsTest, TwoWayPairAndEdgeLeavingTheCell) {
  // 1 <-> 3 is one cell; 3 -> 0 leaves it; 2 is alone.
  const wgraph::WGraph g =
      makeGraph(2, {1, 2, 3, 1}, {{3, 1, 7}, {1, 3, 4}, {3, 0, 9}});
  const wgraph::DecomposedWGraph d(g);
  ASSERT_EQ(d.cellCount(), 3u);
  const ulong32 c = d.cellOf(1);
  EXPECT_EQ(d.cellOf(3), c);
  EXPECT_NE(d.cellOf(0), c);
  EXPECT_EQ(d.cellMembers(c), (List{1, 3}));
  const wgraph::WGraph& cell = d.cell(c);
  // Inside a cell, vertices are renumbered by their position in the member list: 1 becomes 0 and 3
  // becomes 1. So 1 -> 3 with weight 4 turns into 0 -> 1, and 3 -> 1 with weight 7 into 1 -> 0.
  EXPECT_EQ(cell.edgeList(0), List{1});
  EXPECT_EQ(cell.coeffList(0), wgraph::CoeffList{4});
  EXPECT_EQ(cell.edgeList(1), List{0});
  EXPECT_EQ(cell.coeffList(1), wgraph::CoeffList{7});
  EXPECT_EQ(cell.descent(1), RankFlags(1));
  // The edge to vertex 0 survives only in the induced graph; the cell of 0
  // is completed first, so it gets a smaller number.
  EXPECT_EQ(d.inducedGraph().edgeList(c), List{d.cellOf(0)});
  EXPECT_LT(d.cellOf(0), c);
}

// The W-graph of the Weyl group of type A2 (all mu = 1 on the Bruhat covers,
// descent sets the left descents): its cells are the left cells {e}, {s, ts},
// {t, st}, {w0}.
TEST(WGraphCellsTest, LeftCellsOfA2) {
  // Elements: 0 = e, 1 = s, 2 = t, 3 = st, 4 = ts, 5 = sts; left descents.
  const std::vector<ulong32> descents = {0, 1, 2, 1, 2, 3};
  const std::vector<std::pair<ulong32, ulong32>> covers = {
      {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 5}, {4, 5}};
  std::vector<Edge> edges;
  for (const auto& c : covers) {
    const ulong32 dx = descents[c.first], dy = descents[c.second];
    if (dx == dy) continue;
    // An edge runs from an element to one that lacks some of its descents. For the cover {1, 4}
    // the masks 1 and 2 give edges both ways; for {0, 1} the masks 0 and 1 give just 1 -> 0.
    if (dx & ~dy) edges.push_back({c.first, c.second, 1});
    if (dy & ~dx) edges.push_back({c.second, c.first, 1});
  }
  const wgraph::DecomposedWGraph d(makeGraph(2, descents, edges));
  std::vector<List> members = cellMembers(d);
  // The expected list is ordered by smallest member, which need not be the order of the cell
  // numbers.
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<List>{{0}, {1, 4}, {2, 3}, {5}}));
}

// Random graphs: cells() and the decomposition agree, every cell is a
// strongly connected component (checked by a transitive closure), and the
// induced graph holds exactly the cells reached from outside the cell.
TEST(WGraphCellsTest, RandomGraphsAgainstClosure) {
  std::mt19937 gen(20240611);
  for (int round = 0; round < 200; ++round) {
    const ulong32 n = 1 + gen() % 12;
    std::vector<ulong32> descents(n);
    for (ulong32& d : descents) d = gen() % 8;
    std::vector<Edge> edges;
    const ulong32 e = gen() % (2 * n + 1);
    for (ulong32 k = 0; k < e; ++k)
      edges.push_back({ulong32(gen() % n), ulong32(gen() % n),
                       wgraph::Coeff(1 + gen() % 5)});
    const wgraph::WGraph g = makeGraph(3, descents, edges);
    std::ostringstream input;
    for (const Edge& x : edges) input << x.from << "->" << x.to << " ";
    SCOPED_TRACE("round " + std::to_string(round) + " n " + std::to_string(n) +
                 " edges " + input.str());

    std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
    for (ulong32 v = 0; v < n; ++v) reach[v][v] = true;
    for (const Edge& x : edges) reach[x.from][x.to] = true;
    // Warshall's closure: after step k, reach[i][j] holds if a path from i to j exists with inner
    // vertices at most k. This needs k as the outermost loop.
    for (ulong32 k = 0; k < n; ++k)
      for (ulong32 i = 0; i < n; ++i)
        for (ulong32 j = 0; j < n; ++j)
          if (reach[i][k] && reach[k][j]) reach[i][j] = true;

    const wgraph::DecomposedWGraph d(g);
    for (ulong32 i = 0; i < n; ++i)
      for (ulong32 j = 0; j < n; ++j)
        ASSERT_EQ(d.cellOf(i) == d.cellOf(j), reach[i][j] && reach[j][i]);

    std::vector<wgraph::WGraph> out;
    wgraph::cells(out, g);
    ASSERT_EQ(out.size(), d.cellCount());
    // Counts the edges kept in the cell graphs, to be matched with the drawn edges whose two ends
    // share a cell; loops and repeats each count.
    std::size_t inside = 0;
    for (std::size_t c = 0; c < out.size(); ++c) {
      expectSameGraph(out[c], d.cell(c));
      const List& m = d.cellMembers(c);
      ASSERT_TRUE(std::is_sorted(m.begin(), m.end()));
      for (ulong32 j = 0; j < m.size(); ++j) {
        EXPECT_EQ(d.cell(c).descent(j), g.descent(m[j]));
        inside += d.cell(c).edgeList(j).size();
      }
      List reached;
      for (const ulong32 v : m)
        for (const ulong32 t : g.edgeList(v))
          if (d.cellOf(t) != c) reached.push_back(d.cellOf(t));
      std::sort(reached.begin(), reached.end());
      reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
      EXPECT_EQ(d.inducedGraph().edgeList(c), reached);
      // Edges between cells lead to smaller numbers, so the induced graph has no cycles.
      for (const ulong32 r : reached) EXPECT_LT(r, c);
    }
    std::size_t expected = 0;
    for (const Edge& x : edges) expected += d.cellOf(x.from) == d.cellOf(x.to);
    EXPECT_EQ(inside, expected);
  }
}

}  // namespace
}  // namespace kalvor
