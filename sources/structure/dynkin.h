// Dynkin diagrams of Cartan matrices: the simple types a diagram is made of,
// the normal order of its nodes (the internal generator numbering of the
// Weyl group tables) and the Bourbaki order used for printing.
//
// A diagram stores one neighbour set per node and the labels of its multiple
// edges: the pair (i, j) maps to -M(i, j) exactly when M(i, j) < -1, so the
// first node of a labelled pair is the longer root of the two. A simply laced
// diagram has no labels. At most RANK_MAX nodes.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "bitset.h"
#include "constants.h"
#include "lietype.h"
#include "matrix.h"
#include "setutils.h"

namespace kalvor {
namespace dynkin {

class DynkinDiagram {
 public:
  // An ordered pair of nodes, the longer root first.
  typedef std::pair<unsigned, unsigned> Edge;

  DynkinDiagram() {}

  // The diagram of the square Cartan matrix M, entry (i, j) = <alpha_i,
  // alpha_j^vee>. Throws std::length_error when M has more than RANK_MAX
  // rows or columns.
  explicit DynkinDiagram(const matrix::Matrix<int>& M);

  // The sub-diagram of d on the nodes of c, the k-th smallest member of c
  // becoming node k.
  DynkinDiagram(const RankFlags& c, const DynkinDiagram& d);

  void swap(DynkinDiagram& other) noexcept {
    d_star.swap(other.d_star);
    d_label.swap(other.d_label);
  }

  // Number of nodes.
  unsigned rank() const { return static_cast<unsigned>(d_star.size()); }

  // The neighbours of node i.
  const RankFlags& star(unsigned i) const { return d_star[i]; }

  // The nodes of the connected component of node i (i included).
  RankFlags component(unsigned i) const;

  // The smallest node with more than two neighbours; 0xFFFFFFFF when none.
  ulong32 node() const;

  // The nodes with at most one neighbour (an isolated node included).
  RankFlags extremities() const;

  // The largest edge label; 1 for a simply laced diagram.
  ulong32 maxMultiplicity() const;

  // The smallest labelled pair. The diagram must have a label.
  Edge labelEdge() const;

  // The Cartan matrix entry (i, j) rebuilt from the diagram.
  int cartanEntry(unsigned i, unsigned j) const;

 private:
  std::vector<RankFlags> d_star;
  std::map<Edge, unsigned> d_label;
};

inline void swap(DynkinDiagram& a, DynkinDiagram& b) noexcept { a.swap(b); }

// cs := the node sets of the connected components of d, ordered by their
// smallest node.
void components(std::vector<RankFlags>& cs, const DynkinDiagram& d);

// lt := one (letter, number of nodes) per connected component of the diagram
// of M, in the order of components; the letter 0 marks a component of no
// finite type. Throws std::length_error above RANK_MAX nodes.
void lieType(lietype::LieType& lt, const matrix::Matrix<int>& M);
lietype::LieType lieType(const matrix::Matrix<int>& M);

// a := the normal order of d: a[k] is the node put at position k.
void normalize(setutils::Permutation& a, const DynkinDiagram& d);

// a := the printing order of d: the normal order with the blocks of the
// components of types B, C and D (more than one node) reversed.
void bourbaki(setutils::Permutation& a, const DynkinDiagram& d);

}  // namespace dynkin
}  // namespace kalvor
