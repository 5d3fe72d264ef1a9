#include "graph.h"

#include <algorithm>
#include <stdexcept>

namespace kalvor {
namespace graph {

namespace {

// One record of the search stack of cells, which is also the stack of the
// vertices still open.
struct info {
  Vertex vertex;
  ulong32 parent;  // stack position of the record the vertex was reached from; n for a root
  ulong32 nextEdge;
  ulong32 low;  // least visit rank known to be reachable through the open search
};

void checkTargets(const std::vector<EdgeList>& edges) {
  const std::size_t n = edges.size();
  for (const EdgeList& list : edges)
    for (const Vertex t : list)
      if (t >= n) throw std::out_of_range("graph: edge target is not a vertex");
}

// Appends to g a vertex whose list holds the distinct classes of the targets
// of the lists, increasing, without the new vertex; scratch is working
// space, so that the new list is allocated once at its final size.
void appendLinks(std::vector<EdgeList>& g, const std::vector<const EdgeList*>& lists,
                 const partition::Partition& pi, EdgeList& scratch) {
  const Vertex m = static_cast<Vertex>(g.size());
  scratch.clear();
  for (const EdgeList* list : lists)
    for (const Vertex t : *list) {
      const ulong32 c = pi(t);
      if (c != m) scratch.push_back(c);
    }
  std::sort(scratch.begin(), scratch.end());
  scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
  g.emplace_back(scratch.begin(), scratch.end());
}

}  // namespace

void OrientedGraph::cells(partition::Partition& pi, OrientedGraph* induced) const {
  checkTargets(d_edges);
  const ulong32 n = static_cast<ulong32>(d_edges.size());
  const ulong32 done = n + 1;  // rank of a vertex whose component is completed

  partition::Partition result;
  result.resize(n);
  std::vector<EdgeList> links;
  EdgeList scratch;
  std::vector<ulong32> rank(n, 0);
  std::vector<info> stack;
  stack.reserve(n);
  std::vector<const EdgeList*> component;

  for (Vertex root = 0; root < n; ++root) {
    if (rank[root] != 0) continue;
    // Ranks start again at 1: the vertices of earlier roots are all done.
    rank[root] = 1;
    ulong32 nextRank = 2;
    stack.push_back(info{root, n, 0, 1});
    ulong32 current = 0;

    while (current != n) {
      info& r = stack[current];
      const EdgeList& edges = d_edges[r.vertex];
      if (r.nextEdge < edges.size()) {
        const Vertex t = edges[r.nextEdge++];
        if (rank[t] == 0) {
          rank[t] = nextRank;
          stack.push_back(info{t, current, 0, nextRank});
          ++nextRank;
          current = static_cast<ulong32>(stack.size() - 1);
        } else if (rank[t] < r.low) {
          r.low = rank[t];
        }
        continue;
      }

      const ulong32 parent = r.parent;
      if (r.low == rank[r.vertex]) {
        // The records from here to the top form a completed component.
        const ulong32 c = result.classCount();
        result.newClass(r.vertex);
        component.clear();
        for (std::size_t j = current; j < stack.size(); ++j) {
          const Vertex v = stack[j].vertex;
          result.setClass(v, c);
          rank[v] = done;
          if (induced != nullptr) component.push_back(&d_edges[v]);
        }
        stack.resize(current);
        if (induced != nullptr) appendLinks(links, component, result, scratch);
      } else if (stack[parent].low > r.low) {
        stack[parent].low = r.low;
      }
      current = parent;
    }
  }

  pi.swap(result);
  if (induced != nullptr) induced->d_edges.swap(links);
}

void OrientedGraph::addLinks(const std::vector<const EdgeList*>& lists,
                             const partition::Partition& pi) {
  EdgeList scratch;
  appendLinks(d_edges, lists, pi, scratch);
}

void OrientedGraph::reverseNumbering() {
  const Vertex n = static_cast<Vertex>(d_edges.size());
  std::reverse(d_edges.begin(), d_edges.end());
  for (EdgeList& list : d_edges) {
    std::reverse(list.begin(), list.end());
    for (Vertex& t : list) t = n - 1 - t;
  }
}

void OrientedGraph::reverseEdges() {
  checkTargets(d_edges);
  std::vector<ulong32> inDegree(d_edges.size(), 0);
  for (const EdgeList& list : d_edges)
    for (const Vertex t : list) ++inDegree[t];
  std::vector<EdgeList> transpose(d_edges.size());
  for (std::size_t v = 0; v < transpose.size(); ++v) transpose[v].reserve(inDegree[v]);
  for (Vertex v = 0; v < d_edges.size(); ++v)
    for (const Vertex t : d_edges[v]) transpose[t].push_back(v);
  d_edges.swap(transpose);
}

}  // namespace graph
}  // namespace kalvor
