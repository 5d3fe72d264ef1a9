/*
 * Turns a Cartan matrix into a graph of neighbour sets and edge labels, then reads simple types
 * and node orders off that graph. Type listing and ordering both split the diagram into connected
 * components, extract each one as a sub-diagram renumbered from 0, and classify it by its ends,
 * branch node and labels. Ordering then lays out each component in its own numbering and
 * translates the result back to the nodes of the whole diagram. Classification and layout rely on
 * connected input, so the split has to come first.
 */
#include "dynkin.h"

#include <cassert>
#include <stdexcept>

#include "bits.h"

namespace kalvor {
namespace dynkin {

namespace {

// The smallest member of f; f must not be empty.
unsigned smallest(const RankFlags& f) {
  assert(f.any());
  return bits::firstBit(f.to_ulong());
}

// The number of members of c below i.
unsigned rankBelow(const RankFlags& c, unsigned i) {
  return RankFlags(c.to_ulong() & constants::lMask[i]).count();
}

// The smallest neighbour of node i in d other than the nodes of avoid.
unsigned neighbourBut(const DynkinDiagram& d, unsigned i,
                      const RankFlags& avoid) {
  return smallest(d.star(i) & ~avoid);
}

RankFlags single(unsigned i) {
  RankFlags f;
  f.set(i);
  return f;
}

// The letter of the connected diagram d; 0 when no finite type matches.
char classify(const DynkinDiagram& d) {
  // The number of ends separates the shapes: a single node has one, a chain two, a diagram with
  // one three-way branch three. A closed cycle has none.
  const unsigned ends = d.extremities().count();
  const ulong32 m = d.maxMultiplicity();

  switch (ends) {
    case 0:
      return 0;
    case 1:
      return 'A';  // a single node
    case 2:
      if (m == 1) return 'A';
      if (m == 2) {
        // With two nodes both roots are ends, so the test for C below would succeed at once; the
        // rank 2 case is settled as B before it.
        if (d.rank() == 2) return 'B';
        const DynkinDiagram::Edge e = d.labelEdge();
        // The longer root comes first in the edge. If it is an end the chain is C, if the shorter
        // one is an end it is B, and a double edge inside the chain gives F.
        if (d.extremities().test(e.first)) return 'C';
        if (d.extremities().test(e.second)) return 'B';
        return 'F';
      }
      if (m == 3) return 'G';
      return 0;
    case 3: {
      const ulong32 b = d.node();
      // Counts the arms of length one at the branch node: three for D4, two for longer D, one for
      // E.
      const RankFlags endNeighbours = d.star(b) & d.extremities();
      return endNeighbours.count() == 1 ? 'E' : 'D';
    }
    default:
      return 0;
  }
}

// For j = from .. size-1: a[j] := the smallest neighbour of a[j-1] other
// than a[j-2].
void chainContinuation(setutils::Permutation& a, const DynkinDiagram& d,
                       unsigned from) {
  // Looks two entries back, so from must be at least 2 and the entries before it already set.
  for (unsigned j = from; j < a.size(); ++j)
    a[j] = neighbourBut(d, a[j - 1], single(a[j - 2]));
}

// q := the normal order of the connected diagram d of type x, in d's own
// numbering; empty for the letter 0.
void normalOrder(setutils::Permutation& q, const DynkinDiagram& d, char x) {
  q.clear();
  if (x == 0) return;
  const unsigned n = d.rank();
  q.resize(n);

  switch (x) {
    case 'A':
      q[0] = smallest(d.extremities());
      // A lone node has no neighbour, and smallest must not get an empty set.
      if (n == 1) return;
      q[1] = smallest(d.star(q[0]));
      chainContinuation(q, d, 2);
      return;
    case 'B': {
      const DynkinDiagram::Edge e = d.labelEdge();
      // Starts at the short end; the reversal in orderNodes then puts the short root last.
      q[0] = e.second;
      q[1] = e.first;
      chainContinuation(q, d, 2);
      return;
    }
    case 'C': {
      const DynkinDiagram::Edge e = d.labelEdge();
      q[0] = e.first;
      q[1] = e.second;
      chainContinuation(q, d, 2);
      return;
    }
    case 'D': {
      const unsigned b = d.node();
      const RankFlags endNeighbours = d.star(b) & d.extremities();
      q[2] = b;
      q[0] = smallest(endNeighbours);
      q[1] = smallest(endNeighbours & ~single(q[0]));
      // With both placed ends excluded, the neighbour left leads into the remaining arm; in D4 it
      // is the third end.
      q[3] = neighbourBut(d, b, single(q[0]) | single(q[1]));
      chainContinuation(q, d, 4);
      return;
    }
    case 'E': {
      const unsigned b = d.node();
      const RankFlags ends = d.extremities();
      q[3] = b;
      q[1] = smallest(d.star(b) & ends);
      const RankFlags others = d.star(b) & ~single(q[1]);
      const unsigned p = smallest(others);
      const unsigned r = smallest(others & ~single(p));
      // The arm whose first node touches an end has length two and fills positions 2 and 0; the
      // other arm runs on from position 4. In E6 both arms qualify, and the one with the smaller
      // first node is taken.
      if ((d.star(p) & ends).any()) {
        q[2] = p;
        q[0] = smallest(d.star(p) & ends);
        q[4] = r;
      } else {
        q[2] = r;
        q[0] = smallest(d.star(r) & ends);
        q[4] = p;
      }
      chainContinuation(q, d, 5);
      return;
    }
    case 'F': {
      const DynkinDiagram::Edge e = d.labelEdge();
      q[1] = e.first;
      q[2] = e.second;
      q[0] = neighbourBut(d, e.first, single(e.second));
      q[3] = neighbourBut(d, e.second, single(e.first));
      return;
    }
    case 'G': {
      const DynkinDiagram::Edge e = d.labelEdge();
      q[0] = e.first;
      q[1] = e.second;
      return;
    }
    default:
      assert(false && "unknown Dynkin letter");
  }
}

// a := the normal order of d; when reverseBCD, the blocks of components of
// letter B, C or D with more than one node are reversed.
void orderNodes(setutils::Permutation& a, const DynkinDiagram& d,
                bool reverseBCD) {
  std::vector<RankFlags> cs;
  components(cs, d);

  // the nodes of each component in increasing order, component after
  // component
  a.resize(d.rank());
  unsigned pos = 0;
  for (const RankFlags& c : cs)
    for (unsigned i = 0; i < d.rank(); ++i)
      if (c.test(i)) a[pos++] = i;

  setutils::Permutation q;
  unsigned first = 0;
  for (const RankFlags& c : cs) {
    const DynkinDiagram sub(c, d);
    const char x = classify(sub);
    normalOrder(q, sub, x);
    // q uses the numbering of sub, where node k is the k-th smallest member of c. The increasing
    // fill above makes a[first + k] that same node of d, so q can be applied to the block at
    // first.
    setutils::compose(a, q, first);
    const unsigned size = sub.rank();
    if (reverseBCD && size > 1 && (x == 'B' || x == 'C' || x == 'D')) {
      for (unsigned i = 0, j = size - 1; i < j; ++i, --j) {
        const ulong32 t = a[first + i];
        a[first + i] = a[first + j];
        a[first + j] = t;
      }
    }
    first += size;
  }
}

}  // namespace

DynkinDiagram::DynkinDiagram(const matrix::Matrix<int>& M)
    : d_star(M.numColumns()) {
  // Checked before the loops use node numbers as bit positions.
  if (M.numColumns() > RANK_MAX || M.numRows() > RANK_MAX)
    throw std::length_error("Dynkin diagram of more than 16 nodes");

  for (unsigned i = 0; i < M.numColumns(); ++i)
    for (unsigned j = 0; j < M.numRows(); ++j) {
      if (j == i || M(j, i) == 0) continue;
      d_star[i].set(j);
      // With M(0, 1) = -2 and M(1, 0) = -1, nodes 0 and 1 become neighbours and the only label is
      // (0, 1) -> 2.
      if (M(j, i) < -1) d_label.insert(std::make_pair(Edge(j, i), -M(j, i)));
    }
}

DynkinDiagram::DynkinDiagram(const RankFlags& c, const DynkinDiagram& d) {
  d_star.reserve(c.count());
  for (unsigned b = 0; b < d.rank(); ++b) {
    if (!c.test(b)) continue;
    RankFlags st = d.d_star[b] & c;
    // Renumbers the neighbours to match the new nodes: for c = {1, 3, 4}, the set {1, 4} becomes
    // {0, 2}, just as rankBelow(c, 4) = 2.
    st.slice(c);
    d_star.push_back(st);
  }

  for (const auto& label : d.d_label) {
    const Edge& e = label.first;
    if (c.test(e.first) && c.test(e.second))
      d_label.insert(std::make_pair(
          Edge(rankBelow(c, e.first), rankBelow(c, e.second)), label.second));
  }
}

RankFlags DynkinDiagram::component(unsigned i) const {
  RankFlags c = single(i);
  RankFlags added = c;
  while (added.any()) {
    RankFlags reached;
    for (unsigned j = 0; j < rank(); ++j)
      if (added.test(j)) reached |= d_star[j];
    // Only nodes not yet in c are expanded in the next round, so the loop ends even when the
    // diagram has a cycle.
    added = reached & ~c;
    c |= added;
  }
  return c;
}

ulong32 DynkinDiagram::node() const {
  for (unsigned i = 0; i < rank(); ++i)
    if (d_star[i].count() > 2) return i;
  return constants::ulongMax;
}

RankFlags DynkinDiagram::extremities() const {
  RankFlags e;
  for (unsigned i = 0; i < rank(); ++i)
    if (d_star[i].count() <= 1) e.set(i);
  return e;
}

ulong32 DynkinDiagram::maxMultiplicity() const {
  ulong32 m = 1;
  for (const auto& label : d_label)
    if (label.second > m) m = label.second;
  return m;
}

DynkinDiagram::Edge DynkinDiagram::labelEdge() const {
  assert(!d_label.empty());
  return d_label.begin()->first;
}

int DynkinDiagram::cartanEntry(unsigned i, unsigned j) const {
  // Diagonal entries are not stored, since the constructor skips j == i; they are answered here as
  // 2. A neighbour pair without a label stands for -1, so the label (0, 1) -> 2 gives -2 for (0,
  // 1) and -1 for (1, 0).
  if (!d_star[i].test(j)) return i == j ? 2 : 0;
  const auto it = d_label.find(Edge(i, j));
  return it == d_label.end() ? -1 : -static_cast<int>(it->second);
}

void components(std::vector<RankFlags>& cs, const DynkinDiagram& d) {
  cs.clear();
  RankFlags remaining;
  bitset::set(remaining, d.rank());
  while (remaining.any()) {
    // Taking the smallest node left each time yields the components in order of their smallest
    // node.
    const RankFlags c = d.component(smallest(remaining));
    cs.push_back(c);
    remaining &= ~c;
  }
}

void lieType(lietype::LieType& lt, const matrix::Matrix<int>& M) {
  lt.clear();
  const DynkinDiagram d(M);
  std::vector<RankFlags> cs;
  components(cs, d);
  for (const RankFlags& c : cs) {
    const DynkinDiagram sub(c, d);
    lt.push_back(lietype::SimpleLieType(classify(sub), sub.rank()));
  }
}

lietype::LieType lieType(const matrix::Matrix<int>& M) {
  lietype::LieType lt;
  lieType(lt, M);
  return lt;
}

void normalize(setutils::Permutation& a, const DynkinDiagram& d) {
  orderNodes(a, d, false);
}

void bourbaki(setutils::Permutation& a, const DynkinDiagram& d) {
  orderNodes(a, d, true);
}

}  // namespace dynkin
}  // namespace kalvor
