#include "prettyprint.h"

#include <cassert>
#include <iomanip>
#include <ostream>

#include "basic_io.h"

namespace kalvor {
namespace prettyprint {

namespace {

using basic_io::operator<<;

std::ostream& printVectors(std::ostream& strm, const rootdata::RootList& l,
                           const latticetypes::WeightList& v,
                           const char* sep) {
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (i > 0) strm << sep;
    strm << v[l[i]];
  }
  return strm;
}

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

std::ostream& printPol(std::ostream& strm,
                       const polynomials::Polynomial<ulong32>& p,
                       const char* x) {
  if (p.isZero()) return strm << "0";
  bool first = true;
  for (std::size_t d = p.size(); d-- > 0;) {
    if (p[d] == 0) continue;
    if (!first) strm << "+";
    printMonomial(strm, p[d], d, x);
    first = false;
  }
  return strm;
}

std::ostream& printRoot(std::ostream& strm, const rootdata::RootNbr& n,
                        const rootdata::RootDatum& rd) {
  return strm << rd.root(n);
}

std::ostream& printCoroot(std::ostream& strm, const rootdata::RootNbr& n,
                          const rootdata::RootDatum& rd) {
  return strm << rd.coroot(n);
}

std::ostream& printRootList(std::ostream& strm, const rootdata::RootList& l,
                            const rootdata::RootDatum& rd, const char* sep) {
  return printVectors(strm, l, rd.roots(), sep);
}

std::ostream& printCorootList(std::ostream& strm, const rootdata::RootList& l,
                              const rootdata::RootDatum& rd, const char* sep) {
  return printVectors(strm, l, rd.coroots(), sep);
}

std::ostream& printInRootBasis(std::ostream& strm, rootdata::RootNbr n,
                               const rootdata::RootDatum& rd) {
  return strm << rd.inSimpleRoots(n);
}

std::ostream& printInRootBasis(std::ostream& strm, const rootdata::RootSet& s,
                               const rootdata::RootDatum& rd) {
  bool first = true;
  for (const ulong32 n : s) {
    if (!first) strm << '\n';
    printInRootBasis(strm, n, rd);
    first = false;
  }
  return strm << '\n';
}

std::ostream& prettyPrint(std::ostream& strm, const std::vector<ulong32>& v) {
  return strm << v;
}

}  // namespace prettyprint
}  // namespace kalvor
