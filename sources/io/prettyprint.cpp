#include "prettyprint.h"

#include <cassert>
#include <iomanip>
#include <ostream>

namespace kalvor {
namespace prettyprint {

namespace {

template <typename T>
std::ostream& printRows(std::ostream& strm, const matrix::Matrix<T>& m,
                        unsigned long width) {
  for (ulong32 i = 0; i < m.numRows(); ++i) {
    for (ulong32 j = 0; j < m.numColumns(); ++j)
      strm << std::setw(width) << m(i, j);
    strm << '\n';
  }
  return strm;
}

}  // namespace

std::ostream& printDescentSet(std::ostream& strm, const RankFlags& d,
                              unsigned rank, const char* sep, const char* pre,
                              const char* post) {
  strm << pre;
  bool first = true;
  for (const unsigned s : d) {
    if (s >= rank) break;  // members come in increasing order
    if (!first) strm << sep;
    strm << s + 1;
    first = false;
  }
  return strm << post;
}

std::ostream& prettyPrint(std::ostream& strm, const bitset::BitSet<16>& b,
                          unsigned n) {
  for (unsigned i = 0; i < n; ++i) strm << (i < 16 && b.test(i) ? '1' : '0');
  return strm;
}

std::ostream& prettyPrint(std::ostream& strm, const bitmap::BitMap& b,
                          ulong32 n) {
  if (n == 0) n = b.capacity();
  for (ulong32 i = 0; i < n; ++i)
    strm << (i < b.capacity() && b.isElement(i) ? '1' : '0');
  return strm;
}

std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<int>& m,
                          unsigned long width) {
  return printRows(strm, m, width);
}

std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<ulong32>& m,
                          unsigned long width) {
  return printRows(strm, m, width);
}

std::ostream& printBasis(std::ostream& strm,
                         const std::vector<std::vector<int>>& b) {
  if (b.empty()) return strm;
  const std::size_t rows = b[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    for (const std::vector<int>& v : b) {
      assert(v.size() == rows);
      strm << std::setw(4) << v[i];
    }
    strm << '\n';
  }
  return strm;
}

std::ostream& printMonomial(std::ostream& strm, unsigned c, unsigned d,
                            const char* x) {
  if (d == 0) return strm << c;
  if (c != 1) strm << c;
  strm << x;
  if (d > 1) strm << "^" << d;
  return strm;
}

std::ostream& prettyPrint(std::ostream& strm, const std::vector<ulong32>& v) {
  strm << "[";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) strm << ",";
    strm << v[i];
  }
  return strm << "]";
}

}  // namespace prettyprint
}  // namespace kalvor
