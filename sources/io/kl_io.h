// Text listings of the Kazhdan-Lusztig-Vogan polynomials of a block.
//
// Polynomials print in the indeterminate q (3q^2+q+1, "0" for zero).
// Element columns are as wide as the digits of the block size less one;
// the lines of one y start with y, the first on the line of "y: " and the
// others indented to keep the x column aligned, and an empty line ends
// them.
#pragma once

#include <iosfwd>

#include "kl.h"

namespace kalvor {
namespace kl_io {

// For each y, every x <= y with P(x, y) nonzero: "x: P(x,y)"; then the
// numbers of nonzero and zero polynomials among the Bruhat-comparable
// pairs. Fills the block's Bruhat order after printing the first count
// (and flushing); error::MemoryOverflow leaves the lines already printed.
std::ostream& printAllKL(std::ostream& strm, kl::KLContext& klc);

// For each y, the x of its primitive row that are Bruhat-below y or y
// itself, with P(x, y); then the numbers of such pairs, of null
// polynomials among them, and of incomparable primitive pairs. Fills the
// block's Bruhat order and its order relation first.
std::ostream& printPrimitiveKL(std::ostream& strm, kl::KLContext& klc);

// The distinct nonzero polynomials of the store, one per line, lower
// degree first and, for equal degrees, by the coefficients from the top
// degree down.
std::ostream& printKLList(std::ostream& strm, const kl::KLContext& klc);

// For each y: "y: " and the pairs (x,mu) of its mu row, joined by ",".
std::ostream& printMu(std::ostream& strm, const kl::KLContext& klc);

}  // namespace kl_io
}  // namespace kalvor
