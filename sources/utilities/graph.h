// Oriented graphs and their strongly connected components.
//
// An OrientedGraph on the vertices 0 .. n-1 is a vector of n out-edge lists;
// list v holds the targets of the edges leaving v in the order they were
// added (repeated targets and loops are allowed). Users fill the lists
// directly.
#pragma once

#include <cstddef>
#include <vector>

#include "constants.h"
#include "partition.h"

namespace kalvor {
namespace graph {

typedef ulong32 Vertex;
typedef std::vector<Vertex> EdgeList;

class OrientedGraph {
 public:
  // The number of vertices.
  std::size_t size() const { return d_edges.size(); }

  // Sets the number of vertices: lists beyond n are dropped, new ones empty.
  void resize(std::size_t n) { d_edges.resize(n); }
  void reserve(std::size_t n) { d_edges.reserve(n); }

  EdgeList& edgeList(Vertex v) { return d_edges[v]; }
  const EdgeList& edgeList(Vertex v) const { return d_edges[v]; }

  // pi := the partition of the vertices into strongly connected components,
  // numbered in the order in which Tarjan's search completes them (roots
  // tried in increasing order, edges in list order); the representative of
  // a component is the first of its vertices that the search visited. So
  // every component is numbered after all the components it reaches. When
  // induced is not null it becomes the graph with one vertex per component
  // whose list holds the other components reached by an edge, increasing
  // and without repetition (induced may be this graph). pi's old contents
  // are discarded. Throws std::out_of_range when an edge target is not a
  // vertex; pi and induced are then unchanged.
  void cells(partition::Partition& pi, OrientedGraph* induced) const;

  // Appends a vertex m (m = size() before the call) whose list holds the
  // distinct classes under pi of all targets of the given lists, increasing,
  // with m left out. Every target must be an element of pi.
  void addLinks(const std::vector<const EdgeList*>& lists, const partition::Partition& pi);

  // Renumbers vertex v as n-1-v (an increasing list stays increasing).
  void reverseNumbering();

  // Replaces the graph by its transpose; every new list is in increasing
  // order of sources. Throws std::out_of_range when an edge target is not
  // a vertex, leaving the graph unchanged.
  void reverseEdges();

  void swap(OrientedGraph& other) noexcept { d_edges.swap(other.d_edges); }

  bool operator==(const OrientedGraph& other) const { return d_edges == other.d_edges; }

 private:
  std::vector<EdgeList> d_edges;
};

inline void swap(OrientedGraph& a, OrientedGraph& b) noexcept { a.swap(b); }

}  // namespace graph
}  // namespace kalvor
