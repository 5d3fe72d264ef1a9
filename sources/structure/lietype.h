// Lie types and inner-class types of complex reductive groups.
//
// A Lie type is the list of simple factors (letter, rank) in the user's
// order; coordinates are numbered factor by factor, the nodes of a simple
// factor in Bourbaki numbering, a torus factor contributing its rank. The
// inner-class letters come one per factor, except that a `C` covers two
// equal consecutive factors which the involution exchanges. The based
// involution of an inner class is an integer matrix in the simply connected
// coordinates (fundamental-weight coefficients) of the Lie type.
//
// Letters: A B C D E F G (simple types), f g (F4 and G2 with the transposed
// Cartan matrix, from dualLieType only), T (a central torus).
// Inner-class letters: C (complex pair), c (compact), s (split), u (unequal
// rank, the last two nodes of a D factor exchanged).
#pragma once

#include <utility>
#include <vector>

#include "constants.h"
#include "matrix.h"

namespace kalvor {
namespace lietype {

// One factor: its letter and its rank.
typedef std::pair<char, ulong32> SimpleLieType;

// The factors in the user's order.
typedef std::vector<SimpleLieType> LieType;

// The inner-class letters in factor order.
typedef std::vector<char> InnerClassType;

// Whether rank r is allowed for the letter x: A and T 1 to 16, B and C 2 to
// 16, D 4 to 16, E 6 to 8, F and f exactly 4, G and g exactly 2; any other
// character accepts every rank (its letter is checked by the caller).
bool checkRank(const char& x, unsigned r);

// The sum of the ranks of all factors, torus factors included.
unsigned rank(const LieType& lt);

// The sum of the ranks of the factors whose letter is not T.
unsigned semisimpleRank(const LieType& lt);

// out := lt with B and C, F and f, G and g exchanged. out may be lt.
void dualLieType(LieType& out, const LieType& lt);

// out := the inner-class letters of the dual inner class of (lt, ict).
// out may be ict.
void dualInnerClassType(InnerClassType& out, const InnerClassType& ict,
                        const LieType& lt);

// M := the based involution of the inner class ict of lt: a square matrix
// of size rank(lt) in the simply connected coordinates of lt. Letters beyond
// the factors, and blocks that would not fit in M, are ignored, so a
// malformed ict gives a meaningless matrix but never writes outside M.
void involution(matrix::Matrix<int>& M, const LieType& lt,
                const InnerClassType& ict);

// Writes the block of the factor t (of the pair starting with t when the
// letter is C) with its first node at (offset, offset); entries outside the
// block are untouched. An unknown letter writes nothing.
void addSimpleInvolution(matrix::Matrix<int>& M, unsigned offset,
                         const SimpleLieType& t, char letter);

// Writes the identity on the first n - 2 nodes from (offset, offset) and
// exchanges the last two nodes. Writes nothing when n < 2.
void addDInvolution(matrix::Matrix<int>& M, unsigned offset, unsigned n);

// Writes 1 at (offset + k, offset + k) for k < n.
void addCompactInvolution(matrix::Matrix<int>& M, unsigned offset, unsigned n);

// Writes -1 at (offset + k, offset + k) for k < n.
void addMinusIdentity(matrix::Matrix<int>& M, unsigned offset, unsigned n);

}  // namespace lietype
}  // namespace kalvor
