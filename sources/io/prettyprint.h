// Printed forms of the small objects that recur in listings. Every
// operation writes to the stream it is given, writes no line end unless
// stated, and returns the stream.
#pragma once

#include <iosfwd>
#include <vector>

#include "constants.h"

namespace kalvor {
namespace prettyprint {

// The vectors of b as columns: line i holds entry i of every vector, each
// right-aligned in a field of width 4, then a line end. Nothing for an
// empty list or an empty first vector; all vectors as long as the first.
std::ostream& printBasis(std::ostream& strm,
                         const std::vector<std::vector<int>>& b);

// The term c x^d: c alone for d = 0; otherwise c unless it is 1, then x,
// then "^" d when d > 1.
std::ostream& printMonomial(std::ostream& strm, unsigned c, unsigned d,
                            const char* x);

// "[" the numbers of v joined by "," "]".
std::ostream& prettyPrint(std::ostream& strm, const std::vector<ulong32>& v);

}  // namespace prettyprint
}  // namespace kalvor
