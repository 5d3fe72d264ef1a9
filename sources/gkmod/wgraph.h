// W-graphs of blocks and their decomposition into cells.
//
// A W-graph has one vertex per block element. Each vertex carries its
// descent set (a RankFlags below the rank) and a list of out-edges; the
// edge to a target carries the mu coefficient of the pair as its weight,
// kept in 16 bits. Edge lists and coefficient lists are parallel vectors,
// filled directly by the builders in the order they find the edges.
//
// The cells of a W-graph are the strongly connected components of its
// directed graph, numbered as graph::OrientedGraph::cells completes them, so
// a cell is numbered after every cell it reaches. A DecomposedWGraph keeps
// one W-graph per cell (vertices renumbered 0, 1, ... in increasing order of
// their numbers in the whole graph, edges leaving the cell dropped), the
// cell of every vertex, the members of every cell and the graph induced on
// the cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bitset.h"
#include "constants.h"
#include "graph.h"

namespace kalvor {
namespace wgraph {

typedef std::uint16_t Coeff;
typedef std::vector<Coeff> CoeffList;

class WGraph {
 public:
  // A W-graph for rank generators, without vertices.
  explicit WGraph(std::size_t rank) : d_rank(rank) {}

  WGraph(const WGraph&) = default;
  WGraph(WGraph&&) noexcept = default;
  WGraph& operator=(const WGraph&) = default;
  WGraph& operator=(WGraph&&) noexcept = default;

  void swap(WGraph& other) noexcept;

  // Keeps the number of vertices; empties every edge list, coefficient list
  // and descent set.
  void reset();
  // Makes n vertices, keeping the first ones; new vertices have no edges and
  // an empty descent set.
  void resize(std::size_t n);

  std::size_t rank() const { return d_rank; }
  // The number of vertices.
  std::size_t size() const { return d_graph.size(); }

  const graph::OrientedGraph& graph() const { return d_graph; }
  graph::OrientedGraph& graph() { return d_graph; }

  // Per vertex x < size(): its edge targets, the parallel edge weights and
  // its descent set.
  const graph::EdgeList& edgeList(graph::Vertex x) const {
    return d_graph.edgeList(x);
  }
  graph::EdgeList& edgeList(graph::Vertex x) { return d_graph.edgeList(x); }
  const CoeffList& coeffList(graph::Vertex x) const { return d_coeff[x]; }
  CoeffList& coeffList(graph::Vertex x) { return d_coeff[x]; }
  const RankFlags& descent(graph::Vertex x) const { return d_descent[x]; }
  RankFlags& descent(graph::Vertex x) { return d_descent[x]; }

  // Appends the edge x -> y of weight m to x's lists.
  void addEdge(graph::Vertex x, graph::Vertex y, Coeff m) {
    d_graph.edgeList(x).push_back(y);
    d_coeff[x].push_back(m);
  }

 private:
  std::size_t d_rank;
  graph::OrientedGraph d_graph;
  std::vector<CoeffList> d_coeff;
  std::vector<RankFlags> d_descent;
};

inline void swap(WGraph& a, WGraph& b) noexcept { a.swap(b); }

// Appends to out one W-graph per cell of g, in increasing cell number. Each
// keeps g's rank, the descent sets of its members and the edges of g inside
// the cell, in g's list order. Throws std::out_of_range when an edge target
// of g is not a vertex.
void cells(std::vector<WGraph>& out, const WGraph& g);

class DecomposedWGraph {
 public:
  // g split into its cells; keeps no reference to g. Throws
  // std::out_of_range when an edge target of g is not a vertex.
  explicit DecomposedWGraph(const WGraph& g);

  DecomposedWGraph(const DecomposedWGraph&) = default;
  DecomposedWGraph(DecomposedWGraph&&) noexcept = default;
  DecomposedWGraph& operator=(const DecomposedWGraph&) = default;
  DecomposedWGraph& operator=(DecomposedWGraph&&) noexcept = default;

  void swap(DecomposedWGraph& other) noexcept;

  // The number of cells.
  std::size_t cellCount() const { return d_cells.size(); }
  // The W-graph of cell c; its vertex j is cellMembers(c)[j].
  const WGraph& cell(std::size_t c) const { return d_cells[c]; }
  const std::vector<WGraph>& cells() const { return d_cells; }
  // The cell of vertex v of the decomposed graph.
  ulong32 cellOf(graph::Vertex v) const { return d_cellOf[v]; }
  const std::vector<ulong32>& cellOf() const { return d_cellOf; }
  // The vertices of cell c, increasing.
  const std::vector<ulong32>& cellMembers(std::size_t c) const {
    return d_members[c];
  }
  // One vertex per cell; the list of a cell holds the other cells reached
  // by an edge from one of its vertices, increasing.
  const graph::OrientedGraph& inducedGraph() const { return d_induced; }

 private:
  std::vector<WGraph> d_cells;
  std::vector<ulong32> d_cellOf;
  std::vector<std::vector<ulong32>> d_members;
  graph::OrientedGraph d_induced;
};

inline void swap(DecomposedWGraph& a, DecomposedWGraph& b) noexcept {
  a.swap(b);
}

}  // namespace wgraph
}  // namespace kalvor
