/*
 * Cuts a W-graph into one smaller W-graph per strongly connected component. Both the free function
 * and the DecomposedWGraph constructor take the partition from the graph's own cells call,
 * renumber the members of each class from 0 and copy only edges whose two ends share a class. The
 * constructor also keeps the maps between old and new numbers.
 */
#include "wgraph.h"

#include <algorithm>

#include "partition.h"

namespace kalvor {
namespace wgraph {

void WGraph::swap(WGraph& other) noexcept {
  std::swap(d_rank, other.d_rank);
  d_graph.swap(other.d_graph);
  d_coeff.swap(other.d_coeff);
  d_descent.swap(other.d_descent);
}

void WGraph::reset() {
  const std::size_t n = size();
  // The three empty parts are allocated before the first swap, so running out of memory here
  // leaves the graph as it was.
  graph::OrientedGraph g;
  g.resize(n);
  std::vector<CoeffList> coeff(n);
  std::vector<RankFlags> descent(n);
  d_graph.swap(g);
  d_coeff.swap(coeff);
  d_descent.swap(descent);
}

void WGraph::resize(std::size_t n) {
  d_graph.resize(n);
  d_coeff.resize(n);
  d_descent.resize(n);
}

void cells(std::vector<WGraph>& out, const WGraph& g) {
  partition::Partition pi;
  g.graph().cells(pi, nullptr);

  for (partition::PartitionIterator it(pi); !it.atEnd(); ++it) {
    const std::vector<ulong32> members(it->first, it->second);
    out.emplace_back(g.rank());
    WGraph& cell = out.back();
    cell.resize(members.size());
    for (ulong32 i = 0; i < members.size(); ++i) {
      const ulong32 v = members[i];
      cell.descent(i) = g.descent(v);
      const graph::EdgeList& edges = g.edgeList(v);
      const CoeffList& coeffs = g.coeffList(v);
      for (std::size_t k = 0; k < edges.size(); ++k) {
        const ulong32 t = edges[k];
        if (pi(t) != pi(v)) continue;
        // t shares v's class, so the binary search in the increasing members finds it: with
        // members 2, 5, 7 the target 5 becomes vertex 1.
        const ulong32 j = static_cast<ulong32>(
            std::lower_bound(members.begin(), members.end(), t) -
            members.begin());
        cell.addEdge(i, j, coeffs[k]);
      }
    }
  }
}

DecomposedWGraph::DecomposedWGraph(const WGraph& g)
    : d_cellOf(g.size(), 0) {
  partition::Partition pi;
  g.graph().cells(pi, &d_induced);

  const ulong32 n = pi.classCount();
  d_cells.reserve(n);
  d_members.resize(n);
  // Number of each vertex inside its own cell, needed only while the edges are copied.
  std::vector<ulong32> position(g.size());

  ulong32 c = 0;
  for (partition::PartitionIterator it(pi); !it.atEnd(); ++it, ++c) {
    std::vector<ulong32>& members = d_members[c];
    members.assign(it->first, it->second);
    d_cells.emplace_back(g.rank());
    WGraph& cell = d_cells.back();
    cell.resize(members.size());
    for (ulong32 j = 0; j < members.size(); ++j) {
      const ulong32 v = members[j];
      d_cellOf[v] = c;
      position[v] = j;
      cell.descent(j) = g.descent(v);
    }
  }

  // Edges need a second pass: a target's cell and position may not be set yet during the first,
  // and the initial 0 in d_cellOf would pass for cell 0.
  for (c = 0; c < n; ++c) {
    WGraph& cell = d_cells[c];
    for (const ulong32 v : d_members[c]) {
      const graph::EdgeList& edges = g.edgeList(v);
      const CoeffList& coeffs = g.coeffList(v);
      for (std::size_t k = 0; k < edges.size(); ++k)
        if (d_cellOf[edges[k]] == c)
          cell.addEdge(position[v], position[edges[k]], coeffs[k]);
    }
  }
}

void DecomposedWGraph::swap(DecomposedWGraph& other) noexcept {
  d_cells.swap(other.d_cells);
  d_cellOf.swap(other.d_cellOf);
  d_members.swap(other.d_members);
  d_induced.swap(other.d_induced);
}

}  // namespace wgraph
}  // namespace kalvor
