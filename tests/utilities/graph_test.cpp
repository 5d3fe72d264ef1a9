/*
 * Checks how a directed graph is split into strongly connected components and how its numbering
 * and edges are reversed. Small graphs have their results written out; random ones are compared
 * with a recursive Tarjan search kept here. Nested lists go through makeGraph into the graph and
 * come back as lists for comparison. Classes are numbered in the order the search completes them,
 * so a link between classes leads from a higher number to a lower one.
 */
#include "graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities_fixtures.h"

namespace kalvor {
namespace {

using fixtures::classesOf;
using fixtures::listsOf;
using fixtures::representativesOf;
using fixtures::show;
typedef std::vector<ulong32> List;
typedef std::vector<List> Lists;

// Copies lists[v] in as the edges leaving v. Targets are not checked here, which lets the tests
// build edges to vertices that do not exist.
graph::OrientedGraph makeGraph(const Lists& lists) {
  graph::OrientedGraph g;
  g.resize(lists.size());
  for (ulong32 v = 0; v < lists.size(); ++v) g.edgeList(v) = lists[v];
  return g;
}

TEST(GraphCells, PinnedComponents) {
  // classes[v] is the class of vertex v, representatives[c] the vertex by which the search entered
  // class c, and induced[c] the other classes that c links to. In the path 0 -> 1 -> 2, vertex 2
  // is completed first and gets class 0, then 1 gets class 1 and 0 gets class 2, so classes is {2,
  // 1, 0}.
  struct Case {
    const char* name;
    Lists graph;
    List classes;
    List representatives;
    Lists induced;
  };
  const Case cases[] = {
      {"no vertices", {}, {}, {}, {}},
      {"no edges", {{}, {}, {}}, {0, 1, 2}, {0, 1, 2}, {{}, {}, {}}},
      {"path", {{1}, {2}, {}}, {2, 1, 0}, {2, 1, 0}, {{}, {0}, {1}}},
      {"cycle", {{1}, {2}, {0}}, {0, 0, 0}, {0}, {{}}},
      {"loop and repeated links", {{0, 1, 2, 1}, {2}, {1}}, {1, 0, 0}, {1, 0}, {{}, {0}}},
      // 0 -> 2 -> 1 -> 2: the search enters {1, 2} at 2, so 2 represents it.
      {"representative not the smallest", {{2}, {2}, {1}}, {1, 0, 0}, {2, 0}, {{}, {0}}},
      // A component is completed only after everything it reaches.
      {"diamond into cycle", {{1, 2}, {3}, {3}, {4}, {3}}, {3, 1, 2, 0, 0}, {3, 1, 2, 0},
       {{}, {0}, {0}, {1, 2}}},
  };
  for (const Case& c : cases) {
    const graph::OrientedGraph g = makeGraph(c.graph);
    partition::Partition pi;
    graph::OrientedGraph induced = makeGraph({{5}});  // emptied by cells
    g.cells(pi, &induced);
    EXPECT_EQ(classesOf(pi), c.classes) << c.name;
    EXPECT_EQ(representativesOf(pi), c.representatives) << c.name;
    EXPECT_EQ(listsOf(induced), c.induced) << c.name;

    partition::Partition alone;
    g.cells(alone, nullptr);
    EXPECT_EQ(alone, pi) << c.name;
  }
}

// The old partition has four elements and the graph three, so leftovers would show. Vertices 0 and
// 1 form class 0; vertex 2, which points to 0, becomes class 1 with the link 0.
TEST(GraphCells, DiscardsAnOldPartitionAndMayOverwriteItsGraph) {
  partition::Partition pi(List{0, 1, 2, 3});
  graph::OrientedGraph g = makeGraph({{1}, {0}, {0}});
  g.cells(pi, &g);
  EXPECT_EQ(classesOf(pi), (List{0, 0, 1}));
  EXPECT_EQ(representativesOf(pi), (List{0, 2}));
  EXPECT_EQ(listsOf(g), (Lists{{}, {0}}));
}

// Vertex 1 points to 2, but only 0 and 1 exist. After the throw both outputs hold what they held
// before; pi reads {0, 0} because its constructor had already renumbered {4, 4}.
TEST(GraphCells, RefusesAnEdgeToNoVertex) {
  const graph::OrientedGraph g = makeGraph({{1}, {2}});
  partition::Partition pi(List{4, 4});
  graph::OrientedGraph induced = makeGraph({{0}});
  EXPECT_THROW(g.cells(pi, &induced), std::out_of_range);
  EXPECT_EQ(classesOf(pi), (List{0, 0}));
  EXPECT_EQ(listsOf(induced), (Lists{{0}}));
}

TEST(GraphCells, LongPathAndCycleNeedNoRecursion) {
  const ulong32 n = 300000;
  graph::OrientedGraph path;
  path.resize(n);
  for (ulong32 v = 0; v + 1 < n; ++v) path.edgeList(v).push_back(v + 1);
  partition::Partition pi;
  path.cells(pi, nullptr);
  ASSERT_EQ(pi.classCount(), n);
  // The end of the path reaches nothing and is completed first, so it has class 0 and vertex 0 has
  // the last number.
  EXPECT_EQ(pi(0), n - 1);
  EXPECT_EQ(pi(n - 1), 0u);

  // This edge closes the path into one cycle. Links inside a class are dropped, so the single
  // class has an empty list.
  path.edgeList(n - 1).push_back(0);
  graph::OrientedGraph induced;
  path.cells(pi, &induced);
  EXPECT_EQ(pi.classCount(), 1u);
  EXPECT_EQ(pi.classRep(0), 0u);
  EXPECT_EQ(listsOf(induced), (Lists{{}}));
}

// Recursive Tarjan search with the same root and edge order: the reference
// for the numbering and the representatives.
struct ReferenceTarjan {
  const Lists& g;
  // An index of 0 means not yet visited, which is why the counter is raised before its first use.
  List index, low, classOf, reps, stack;
  std::vector<bool> onStack;
  ulong32 counter = 0;

  explicit ReferenceTarjan(const Lists& lists)
      : g(lists), index(lists.size(), 0), low(lists.size(), 0), classOf(lists.size(), 0),
        onStack(lists.size(), false) {
    for (ulong32 v = 0; v < g.size(); ++v)
      if (index[v] == 0) visit(v);
  }

  void visit(ulong32 v) {
    index[v] = low[v] = ++counter;
    stack.push_back(v);
    onStack[v] = true;
    // A visited vertex that has left the stack belongs to a finished component and must not lower
    // low[v], or v would no longer be recognized as a root.
    for (const ulong32 t : g[v]) {
      if (index[t] == 0) {
        visit(t);
        low[v] = std::min(low[v], low[t]);
      } else if (onStack[t]) {
        low[v] = std::min(low[v], index[t]);
      }
    }
    // Here v is the root of its component, which is everything from v up to the top of the stack.
    if (low[v] == index[v]) {
      const ulong32 c = static_cast<ulong32>(reps.size());
      reps.push_back(v);
      ulong32 w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        classOf[w] = c;
      } while (w != v);
    }
  }
};

TEST(GraphCells, AgreesWithRecursiveSearchOnRandomGraphs) {
  const unsigned seed = 1121;
  std::mt19937 gen(seed);
  for (unsigned trial = 0; trial < 400; ++trial) {
    const ulong32 n = std::uniform_int_distribution<ulong32>(1, 40)(gen);
    const unsigned edges = std::uniform_int_distribution<unsigned>(0, 2 * n)(gen);
    Lists lists(n);
    std::uniform_int_distribution<ulong32> vertex(0, n - 1);
    for (unsigned e = 0; e < edges; ++e) lists[vertex(gen)].push_back(vertex(gen));

    partition::Partition pi;
    graph::OrientedGraph induced;
    makeGraph(lists).cells(pi, &induced);
    const ReferenceTarjan ref(lists);
    const std::string where = "seed " + std::to_string(seed) + " trial " + std::to_string(trial) +
                              ": " + show(lists);
    ASSERT_EQ(classesOf(pi), ref.classOf) << where;
    ASSERT_EQ(representativesOf(pi), ref.reps) << where;

    // Links: exactly the other components reached, all numbered lower.
    Lists links(ref.reps.size());
    // Repeated links are gathered here and removed after sorting, so the induced lists must
    // compare equal to sorted lists without duplicates.
    for (ulong32 v = 0; v < n; ++v)
      for (const ulong32 t : lists[v])
        if (ref.classOf[t] != ref.classOf[v]) links[ref.classOf[v]].push_back(ref.classOf[t]);
    for (List& l : links) {
      std::sort(l.begin(), l.end());
      l.erase(std::unique(l.begin(), l.end()), l.end());
      for (const ulong32 c : l) ASSERT_LT(c, &l - &links[0]) << where;
    }
    ASSERT_EQ(listsOf(induced), links) << where;
  }
}

TEST(GraphRenumbering, PinnedReversals) {
  // Vertex v becomes n - 1 - v: with three vertices, edges 0 -> 1 and 0 -> 2 turn into 2 -> 1 and
  // 2 -> 0.
  graph::OrientedGraph g = makeGraph({{1, 2}, {2}, {}});
  g.reverseNumbering();
  EXPECT_EQ(listsOf(g), (Lists{{}, {0}, {0, 1}}));

  // Repeated edges survive the reversal: 0 -> 2 given twice becomes 2 -> 0 twice.
  graph::OrientedGraph h = makeGraph({{2, 1, 2}, {0}, {}});
  h.reverseEdges();
  EXPECT_EQ(listsOf(h), (Lists{{1}, {0}, {0, 0}}));
}

TEST(GraphRenumbering, ReversalsTwiceGiveTheGraphBack) {
  const unsigned seed = 77;
  std::mt19937 gen(seed);
  for (unsigned trial = 0; trial < 100; ++trial) {
    const ulong32 n = std::uniform_int_distribution<ulong32>(0, 20)(gen);
    Lists lists(n);
    for (List& l : lists) {
      for (ulong32 t = 0; t < n; ++t)
        if (gen() % 3 == 0) l.push_back(t);
    }
    graph::OrientedGraph g = makeGraph(lists);
    g.reverseNumbering();
    g.reverseNumbering();
    ASSERT_EQ(listsOf(g), lists) << "seed " << seed << " trial " << trial << ": " << show(lists);
    g.reverseEdges();
    g.reverseEdges();
    ASSERT_EQ(listsOf(g), lists) << "seed " << seed << " trial " << trial << ": " << show(lists);
  }
}

TEST(GraphRenumbering, ReverseEdgesRefusesAnEdgeToNoVertex) {
  graph::OrientedGraph g = makeGraph({{0, 3}});
  // Edge 0 -> 3 has no target vertex. The valid edge before it must not leave the graph half
  // reversed.
  EXPECT_THROW(g.reverseEdges(), std::out_of_range);
  EXPECT_EQ(listsOf(g), (Lists{{0, 3}}));
}

}  // namespace
}  // namespace kalvor
