/*
 * Writes W-graphs as plain text, either whole, cell by cell, or as a full decomposition. Edges and
 * coefficients come as two parallel lists per vertex, and the loops read both at the same
 * position. printCells computes the cells itself and reuses printWGraph, while printWDecomposition
 * reads a decomposition that the caller has already built.
 */
#include "wgraph_io.h"

#include <ostream>
#include <vector>

#include "prettyprint.h"

namespace kalvor {
namespace wgraph_io {

namespace {

void printDescents(std::ostream& strm, const wgraph::WGraph& wg,
                   graph::Vertex v) {
  prettyprint::printDescentSet(strm, wg.descent(v),
                               static_cast<unsigned>(wg.rank()), ",", "{",
                               "}");
}

}  // namespace

void printWGraph(std::ostream& strm, const wgraph::WGraph& wg) {
  for (graph::Vertex j = 0; j < wg.size(); ++j) {
    strm << j << ":";
    printDescents(strm, wg, j);
    strm << ":{";
    const graph::EdgeList& edges = wg.edgeList(j);
    const wgraph::CoeffList& coeffs = wg.coeffList(j);
    for (std::size_t k = 0; k < edges.size(); ++k) {
      if (k > 0) strm << ",";
      strm << "(" << edges[k] << "," << coeffs[k] << ")";
    }
    strm << "}\n";
  }
}

void printCells(std::ostream& strm, const wgraph::WGraph& wg) {
  std::vector<wgraph::WGraph> cells;
  wgraph::cells(cells, wg);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    strm << "// cell #" << c << "\n";
    printWGraph(strm, cells[c]);
  }
}

void printWDecomposition(std::ostream& strm,
                         const wgraph::DecomposedWGraph& d) {
  strm << "// Cells and their vertices.\n";
  for (std::size_t c = 0; c < d.cellCount(); ++c) {
    strm << "#" << c << "=";
    const std::vector<ulong32>& members = d.cellMembers(c);
    // The opening brace is written with the first member, so a cell is expected to have at least
    // one. Members 0 and 2 of cell 1 give "#1={0,2}".
    for (std::size_t j = 0; j < members.size(); ++j)
      strm << (j == 0 ? "{" : ",") << members[j];
    strm << "}\n";
  }

  strm << "\n// Induced graph on cells.\n";
  const graph::OrientedGraph& induced = d.inducedGraph();
  for (graph::Vertex c = 0; c < induced.size(); ++c) {
    strm << "#" << c << ":";
    const graph::EdgeList& edges = induced.edgeList(c);
    // A cell with edges to 1 and 2 prints "->#1,#2." after its colon, one without edges just the
    // dot.
    for (std::size_t k = 0; k < edges.size(); ++k)
      strm << (k == 0 ? "->#" : ",#") << edges[k];
    strm << ".\n";
  }

  strm << "\n// Individual cells.\n";
  for (std::size_t c = 0; c < d.cellCount(); ++c) {
    strm << "// cell #" << c << ":\n";
    const wgraph::WGraph& cell = d.cell(c);
    const std::vector<ulong32>& members = d.cellMembers(c);
    for (graph::Vertex l = 0; l < cell.size(); ++l) {
      // members[l] is the number in the whole graph of local vertex l, while the edge targets
      // below stay local. Vertex 0 with whole-graph number 4, descent set {1} and edges to 1 and 2
      // with coefficients 1 and 3 prints as "0[4]: {1} --> 1,(2,3)".
      strm << l << "[" << members[l] << "]: ";
      printDescents(strm, cell, l);
      const graph::EdgeList& edges = cell.edgeList(l);
      const wgraph::CoeffList& coeffs = cell.coeffList(l);
      for (std::size_t k = 0; k < edges.size(); ++k) {
        strm << (k == 0 ? " --> " : ",");
        if (coeffs[k] == 1)
          strm << edges[k];
        else
          strm << "(" << edges[k] << "," << coeffs[k] << ")";
      }
      strm << "\n";
    }
    strm << "\n";
  }
}

}  // namespace wgraph_io
}  // namespace kalvor
