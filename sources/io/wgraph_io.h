// Text listings of a W-graph and of its decomposition into cells.
//
// Descent sets print as {1,3} (generators from 1); an edge prints as
// (target,coefficient), in the cell listing as the bare target when its
// coefficient is 1. Vertices of a cell are numbered from 0 inside the cell.
#pragma once

#include <iosfwd>

#include "wgraph.h"

namespace kalvor {
namespace wgraph_io {

// One line per vertex j: j:{descents}:{(t,c),...}.
void printWGraph(std::ostream& strm, const wgraph::WGraph& wg);

// For each cell c of wg the line "// cell #c", then the cell's W-graph as
// printWGraph prints it.
void printCells(std::ostream& strm, const wgraph::WGraph& wg);

// The cells with their vertices, the graph induced on the cells, and each
// cell's W-graph with the vertices' numbers in the whole graph.
void printWDecomposition(std::ostream& strm,
                         const wgraph::DecomposedWGraph& d);

}  // namespace wgraph_io
}  // namespace kalvor
