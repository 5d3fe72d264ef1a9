// Conversions to plain vectors and texts shared by the tests of the
// utility modules, for readable comparisons and failure messages.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "bitmap.h"
#include "constants.h"
#include "graph.h"
#include "matrix.h"
#include "partition.h"

namespace kalvor {
namespace fixtures {

// The members of b, increasing.
inline std::vector<ulong32> members(const bitmap::BitMap& b) {
  return std::vector<ulong32>(b.begin(), b.end());
}

// The class number of each element.
inline std::vector<ulong32> classesOf(const partition::Partition& pi) {
  std::vector<ulong32> c;
  for (ulong32 x = 0; x < pi.size(); ++x) c.push_back(pi(x));
  return c;
}

// The representative of each class.
inline std::vector<ulong32> representativesOf(const partition::Partition& pi) {
  std::vector<ulong32> r;
  for (ulong32 c = 0; c < pi.classCount(); ++c) r.push_back(pi.classRep(c));
  return r;
}

// The edge lists of g.
inline std::vector<std::vector<ulong32>> listsOf(const graph::OrientedGraph& g) {
  std::vector<std::vector<ulong32>> lists;
  for (ulong32 v = 0; v < g.size(); ++v) lists.push_back(g.edgeList(v));
  return lists;
}

// Lists as "0: 1 2; 1: ; ".
inline std::string show(const std::vector<std::vector<ulong32>>& lists) {
  std::ostringstream out;
  for (ulong32 v = 0; v < lists.size(); ++v) {
    out << v << ":";
    for (const ulong32 t : lists[v]) out << " " << t;
    out << "; ";
  }
  return out.str();
}

// The integer matrix with the given rows (of equal length).
inline matrix::Matrix<int> fromRows(const std::vector<std::vector<int>>& rows) {
  matrix::Matrix<int> m(rows.size(), rows.empty() ? 0 : rows[0].size());
  for (ulong32 i = 0; i < m.numRows(); ++i)
    for (ulong32 j = 0; j < m.numColumns(); ++j) m(i, j) = rows[i][j];
  return m;
}

// A matrix as ((1,0)(0,1)).
inline std::string show(const matrix::Matrix<int>& m) {
  std::ostringstream out;
  out << "(";
  for (ulong32 i = 0; i < m.numRows(); ++i) {
    out << "(";
    for (ulong32 j = 0; j < m.numColumns(); ++j) out << (j ? "," : "") << m(i, j);
    out << ")";
  }
  out << ")";
  return out.str();
}

}  // namespace fixtures
}  // namespace kalvor
