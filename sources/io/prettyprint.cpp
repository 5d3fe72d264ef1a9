/*
 * Turns small algebraic objects into text on the caller's stream and returns that stream, so calls
 * can be chained. Compound forms are assembled from simpler ones: a polynomial from its monomials,
 * a Weyl list from its elements, a root set from its single roots. Matrices of different entry
 * types share one private template, and root and coroot lists share one private helper. Nothing is
 * remembered between calls; ranks, separators and widths come from the caller or are fixed in the
 * code.
 */
#include "prettyprint.h"

#include <cassert>
#include <iomanip>
#include <ostream>

#include "basic_io.h"

namespace kalvor {
namespace prettyprint {

namespace {

using basic_io::operator<<;

// The entries of l are indices into v, used unchecked, so each must be below v.size(). The
// separator goes before every entry but the first, which leaves none at the end.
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
    // The width is set again for each entry because a stream drops it after one formatted output.
    // An entry wider than the field is printed whole and shifts the rest of its row.
    for (ulong32 j = 0; j < m.numColumns(); ++j)
      strm << std::setw(width) << m(i, j);
    strm << '\n';
  }
  return strm;
}

}  // namespace

std::ostream& printStatus(std::ostream& strm, const gradings::Status& st,
                          unsigned rank) {
  // The status value is used directly as the index, so the order of the letters must follow the
  // numeric values of Status::Value.
  static const char letter[] = {'C', 'c', 'r', 'n'};  // by Status::Value
  strm << "[";
  for (unsigned s = 0; s < rank; ++s) {
    if (s > 0) strm << ",";
    strm << letter[st.get(s)];
  }
  return strm << "]";
}

std::ostream& printDescentSet(std::ostream& strm, const RankFlags& d,
                              unsigned rank, const char* sep, const char* pre,
                              const char* post) {
  strm << pre;
  bool first = true;
  for (const unsigned s : d) {
    if (s >= rank) break;  // members come in increasing order
    if (!first) strm << sep;
    // Members are stored from 0 and shown from 1: with rank 4 and separator ",", the set {0,2,5}
    // gives "1,3" between pre and post.
    strm << s + 1;
    first = false;
  }
  return strm << post;
}

std::ostream& prettyPrint(std::ostream& strm, const bitset::BitSet<16>& b,
                          unsigned n) {
  // The bound is tested before the bit, so test is not called for a position of 16 or more; such
  // positions print "0".
  for (unsigned i = 0; i < n; ++i) strm << (i < 16 && b.test(i) ? '1' : '0');
  return strm;
}

std::ostream& prettyPrint(std::ostream& strm, const bitmap::BitMap& b,
                          ulong32 n) {
  // After this, n = 0 remains only for a bitmap of capacity 0, which prints nothing. With capacity
  // 5 and n = 8 the last three characters are "0".
  if (n == 0) n = b.capacity();
  for (ulong32 i = 0; i < n; ++i)
    strm << (i < b.capacity() && b.isElement(i) ? '1' : '0');
  return strm;
}

std::ostream& printTorusType(std::ostream& strm, const tori::RealTorus& T) {
  return strm << "split: " << T.splitRank() << "; compact: "
              << T.compactRank() << "; complex: " << T.complexRank();
}

std::ostream& printInvolution(std::ostream& strm, const weyl::WeylElt& w,
                              const weyl::WeylGroup& W) {
  for (const signed char step : W.involution_expr(w)) {
    // A letter is s itself for a multiplication and ~s for a conjugation, which keeps generator 0
    // distinct in both roles (0 and -1). Step 2 prints "3^" and step -3, whose complement is 2,
    // prints "3x". The cast is needed because the sum is an int and would print as a number.
    if (step >= 0)
      strm << static_cast<char>('1' + step) << '^';
    else
      strm << static_cast<char>('1' + ~step) << 'x';
  }
  return strm;
}

std::ostream& printWeylElt(std::ostream& strm, const weyl::WeylElt& w,
                           const weyl::WeylGroup& W) {
  return strm << W.word(w);
}

std::ostream& printWeylList(std::ostream& strm,
                            const std::vector<weyl::WeylElt>& l,
                            const weyl::WeylGroup& W, const char* sep,
                            const char* pre, const char* post) {
  strm << pre;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (i > 0) strm << sep;
    printWeylElt(strm, l[i], W);
  }
  return strm << post;
}

std::ostream& printTitsElt(std::ostream& strm, const tits::TitsElt& a,
                           const tits::TitsGroup& T) {
  printWeylElt(strm, a.weylPart(), T.weylGroup());
  // The bracket shows the torus part after it is moved past the Weyl part, which can differ from
  // the stored a.torusPart().
  return strm << "[" << T.push_across(a.torusPart(), a.weylPart()) << "]";
}

// The template stays private to this code, so a further entry type needs an overload of its own
// here and in the header.
std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<int>& m,
                          unsigned long width) {
  return printRows(strm, m, width);
}

std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<ulong32>& m,
                          unsigned long width) {
  return printRows(strm, m, width);
}

std::ostream& printMatrix(std::ostream& strm,
                          const matrix::Matrix<std::uint64_t>& m,
                          unsigned long width) {
  return printRows(strm, m, width);
}

std::ostream& printBasis(std::ostream& strm,
                         const std::vector<std::vector<int>>& b) {
  // The row count is read from b[0], so an empty list has to leave first.
  if (b.empty()) return strm;
  const std::size_t rows = b[0].size();
  for (std::size_t i = 0; i < rows; ++i) {
    for (const std::vector<int>& v : b) {
      // Equal lengths are the caller's duty: the check disappears when assertions are off, and
      // v[i] is not range-checked. The vectors (1,2) and (3,4) print 1 and 3 on the first line, 2
      // and 4 on the second.
      assert(v.size() == rows);
      strm << std::setw(4) << v[i];
    }
    strm << '\n';
  }
  return strm;
}

std::ostream& printMonomial(std::ostream& strm, unsigned c, unsigned d,
                            const char* x) {
  // The constant term is handled before a coefficient of 1 is dropped; otherwise c = 1, d = 0
  // would lose its "1". With x = "q", (1,1) gives "q" and (3,2) gives "3q^2".
  if (d == 0) return strm << c;
  if (c != 1) strm << c;
  strm << x;
  if (d > 1) strm << "^" << d;
  return strm;
}

std::ostream& printPol(std::ostream& strm,
                       const polynomials::Polynomial<ulong32>& p,
                       const char* x) {
  // Without this the loop would print nothing at all for the zero polynomial.
  if (p.isZero()) return strm << "0";
  bool first = true;
  // The test decrements d, so the body runs from size() - 1 down to 0 without the unsigned index
  // wrapping inside it. Coefficients 1, 0, 3 from degree 0 up print as "3q^2+1". Coefficients are
  // unsigned, so "+" is the only sign needed.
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
    // Line ends go between members here, and the closing one follows the loop, so it is written
    // even when the set is empty.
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
