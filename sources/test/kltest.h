// Checks of computed data against identities that must hold.
//
// dualityVerify tests the inversion relation between the Kazhdan-Lusztig-
// Vogan polynomials of a block and those of its dual block (the block of the
// dual group with the real form and the dual real form exchanged): for x in
// the block and j in the dual block whose dual length is below that of x's
// dual, the alternating sum over z of P(x, z) P'(j, dual(z)) vanishes.
// checkBasePoint tests that one K\G/B element per twisted involution can be
// chosen consistently along descents.
#pragma once

#include "kgb.h"
#include "kl.h"
#include "setutils.h"

namespace kalvor {
namespace kltest {

// True when every tested sum is zero. At the first nonzero sum writes
// "at (x,j), non-zero entry :" and the sum on std::cerr and returns false.
// Both contexts must be filled and dual_klc must belong to the dual block of
// klc's block. Coefficients are computed modulo 2^32.
bool dualityVerify(const kl::KLContext& klc, const kl::KLContext& dual_klc);

// Does nothing.
void dualityPermutation(setutils::Permutation& a, const kl::KLContext& klc);

// Starting from each element of length 0 without an imaginary compact
// simple root, assigns one element to every twisted involution of kgb along
// Cayley transforms and cross actions of descents; false at the first
// missing transform or conflicting assignment (nothing printed). Otherwise
// asks for the output (error::InputError on "?") and lists, per twisted
// involution, "(" its reduced word "," its involution expression "," the
// element assigned ")" ("*" where none was), and returns true.
bool checkBasePoint(const kgb::KGB& kgb);

}  // namespace kltest
}  // namespace kalvor
