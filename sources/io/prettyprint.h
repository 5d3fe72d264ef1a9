// Printed forms of the small objects that recur in listings. Every
// operation writes to the stream it is given, writes no line end unless
// stated, and returns the stream.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "constants.h"
#include "gradings.h"
#include "matrix.h"
#include "polynomials.h"
#include "rootdata.h"
#include "tits.h"
#include "tori.h"
#include "weyl.h"

namespace kalvor {
namespace prettyprint {

// "[" the status letters of the simple roots s < rank joined by ",", "]":
// "C" complex, "c" imaginary compact, "r" real, "n" imaginary noncompact.
std::ostream& printStatus(std::ostream& strm, const gradings::Status& st,
                          unsigned rank);

// pre, the numbers s+1 of the members s < rank of d in increasing order
// separated by sep, then post.
std::ostream& printDescentSet(std::ostream& strm, const RankFlags& d,
                              unsigned rank, const char* sep, const char* pre,
                              const char* post);

// n characters, "1" for a member of b and "0" otherwise, position 0 first.
std::ostream& prettyPrint(std::ostream& strm, const bitset::BitSet<16>& b,
                          unsigned n);
// The same for positions 0 to n-1 of a bitmap, n = 0 meaning its capacity;
// positions at or beyond the capacity print "0".
std::ostream& prettyPrint(std::ostream& strm, const bitmap::BitMap& b,
                          ulong32 n);

// The rows of m, every entry right-aligned in a field of width characters,
// each row followed by a line end.
std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<int>& m,
                          unsigned long width);
std::ostream& printMatrix(std::ostream& strm, const matrix::Matrix<ulong32>& m,
                          unsigned long width);
std::ostream& printMatrix(std::ostream& strm,
                          const matrix::Matrix<std::uint64_t>& m,
                          unsigned long width);

// "split: " a "; compact: " b "; complex: " c, the split, compact and
// complex ranks of T.
std::ostream& printTorusType(std::ostream& strm, const tori::RealTorus& T);

// The involution expression of the twisted involution w, first letter
// first: generator s as the character '1' + s (':' for generator 10),
// then "x" for a twisted conjugation by s or "^" for a multiplication.
std::ostream& printInvolution(std::ostream& strm, const weyl::WeylElt& w,
                              const weyl::WeylGroup& W);
// The reduced word of w, 1-based generators joined by ","; nothing for
// the identity.
std::ostream& printWeylElt(std::ostream& strm, const weyl::WeylElt& w,
                           const weyl::WeylGroup& W);
// pre, the reduced words of the elements of l separated by sep, then post.
std::ostream& printWeylList(std::ostream& strm,
                            const std::vector<weyl::WeylElt>& l,
                            const weyl::WeylGroup& W, const char* sep,
                            const char* pre, const char* post);

// The reduced word of a's Weyl part, then "[" its torus part carried to
// the right of the Weyl part, as a bit vector, "]".
std::ostream& printTitsElt(std::ostream& strm, const tits::TitsElt& a,
                           const tits::TitsGroup& T);

// The vectors of b as columns: line i holds entry i of every vector, each
// right-aligned in a field of width 4, then a line end. Nothing for an
// empty list or an empty first vector; all vectors as long as the first.
std::ostream& printBasis(std::ostream& strm,
                         const std::vector<std::vector<int>>& b);

// The term c x^d: c alone for d = 0; otherwise c unless it is 1, then x,
// then "^" d when d > 1.
std::ostream& printMonomial(std::ostream& strm, unsigned c, unsigned d,
                            const char* x);

// p in the indeterminate x, terms from the highest degree down joined by
// "+" (2q^3+q+1); "0" for the zero polynomial.
std::ostream& printPol(std::ostream& strm,
                       const polynomials::Polynomial<ulong32>& p,
                       const char* x);

// Root (coroot) n in lattice coordinates, as an integer vector.
std::ostream& printRoot(std::ostream& strm, const rootdata::RootNbr& n,
                        const rootdata::RootDatum& rd);
std::ostream& printCoroot(std::ostream& strm, const rootdata::RootNbr& n,
                          const rootdata::RootDatum& rd);
// The roots (coroots) numbered in l, in list order, separated by sep.
std::ostream& printRootList(std::ostream& strm, const rootdata::RootList& l,
                            const rootdata::RootDatum& rd, const char* sep);
std::ostream& printCorootList(std::ostream& strm, const rootdata::RootList& l,
                              const rootdata::RootDatum& rd, const char* sep);

// Root n in the basis of the simple roots, as an integer vector.
std::ostream& printInRootBasis(std::ostream& strm, rootdata::RootNbr n,
                               const rootdata::RootDatum& rd);
// Each member of s, increasing, in the basis of the simple roots, one per
// line ("\n" after the last); an empty set prints a single "\n".
std::ostream& printInRootBasis(std::ostream& strm, const rootdata::RootSet& s,
                               const rootdata::RootDatum& rd);

// "[" the numbers of v joined by "," "]".
std::ostream& prettyPrint(std::ostream& strm, const std::vector<ulong32>& v);

}  // namespace prettyprint
}  // namespace kalvor
