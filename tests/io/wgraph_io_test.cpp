/*
 * Pins the exact text of the W-graph listings. The tests print one small graph whole, cell by cell
 * and as a decomposition, then a graph without vertices, so a change in spacing, numbering or
 * order fails.
 */
#include "wgraph_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kalvor {
namespace {

// Rank 3. Vertices 1 and 2 form a cell; 0 and 3 are cells of their own,
// reached from it.
wgraph::WGraph sample() {
  wgraph::WGraph g(3);
  g.resize(4);
  // Descent bits count from 0 but print from 1: 5 has bits 0 and 2 and prints as {1,3}.
  g.descent(0) = RankFlags(5);
  g.descent(1) = RankFlags(1);
  g.descent(2) = RankFlags(2);
  // Edges out of vertex 1 are expected in insertion order, (2,1) before (0,2).
  g.addEdge(1, 2, 1);
  g.addEdge(1, 0, 2);
  g.addEdge(2, 1, 3);
  g.addEdge(2, 3, 2);
  return g;
}

TEST(WGraphListingTest, Graph) {
  std::ostringstream s;
  wgraph_io::printWGraph(s, sample());
  EXPECT_EQ(
      "0:{1,3}:{}\n"
      "1:{1}:{(2,1),(0,2)}\n"
      "2:{2}:{(1,3),(3,2)}\n"
      "3:{}:{}\n",
      s.str());
}

TEST(WGraphListingTest, Cells) {
  std::ostringstream s;
  wgraph_io::printCells(s, sample());
  // Vertices are renumbered within each cell and edges leaving it are dropped, so vertex 1 becomes
  // 0 and loses (0,2).
  EXPECT_EQ(
      "// cell #0\n"
      "0:{1,3}:{}\n"
      "// cell #1\n"
      "0:{}:{}\n"
      "// cell #2\n"
      "0:{1}:{(1,1)}\n"
      "1:{2}:{(0,3)}\n",
      s.str());
}

TEST(WGraphListingTest, Decomposition) {
  std::ostringstream s;
  wgraph_io::printWDecomposition(s, wgraph::DecomposedWGraph(sample()));
  // Brackets hold the original vertex number; coefficient 1 is left out, hence "1" beside "(0,3)".
  EXPECT_EQ(
      "// Cells and their vertices.\n"
      "#0={0}\n"
      "#1={3}\n"
      "#2={1,2}\n"
      "\n"
      "// Induced graph on cells.\n"
      "#0:.\n"
      "#1:.\n"
      "#2:->#0,#1.\n"
      "\n"
      "// Individual cells.\n"
      "// cell #0:\n"
      "0[0]: {1,3}\n"
      "\n"
      "// cell #1:\n"
      "0[3]: {}\n"
      "\n"
      "// cell #2:\n"
      "0[1]: {1} --> 1\n"
      "1[2]: {2} --> (0,3)\n"
      "\n",
      s.str());
}

TEST(WGraphListingTest, EmptyGraph) {
  std::ostringstream s;
  // Must add nothing to the stream.
  wgraph_io::printWGraph(s, wgraph::WGraph(2));
  wgraph_io::printWDecomposition(s, wgraph::DecomposedWGraph(wgraph::WGraph(2)));
  EXPECT_EQ(
      "// Cells and their vertices.\n"
      "\n// Induced graph on cells.\n"
      "\n// Individual cells.\n",
      s.str());
}

}  // namespace
}  // namespace kalvor
