// Choosing the weight lattice of a complex group within its Lie type.
//
// Coordinates are those of Z^r, r the rank of the Lie type, factor after
// factor: a simple factor in the basis of its fundamental weights, a torus
// factor one coordinate per unit of rank. smithBasis gives a basis b of Z^r
// adapted to the root lattice, with invariant factors invf: the root lattice
// of each simple factor is spanned by invf[i] * b[i] over its coordinates,
// and a torus coordinate has factor 0. The centre of the simply connected
// group is then the product of Z/c over the factors c of invf other than 1,
// a factor 0 standing for Q/Z.
//
// The user names a finite subgroup K of that centre by kernel generators,
// one per line, entry i the coordinate on the i-th centre factor, each
// entry written a/b ("sc" for K trivial, "ad" for the whole finite centre);
// getLattice turns the adapted basis into a basis of the weight lattice of
// the simply connected group divided by K.
//
// Arithmetic is guarded: a line whose numbers do not fit in int, or whose
// generators would overflow the common-denominator form, is refused with a
// message, and a basis that overflowed on the way is detected by an exact
// check and the generators are asked for again. So the lattice returned is
// always the one the generators name.
#pragma once

#include <functional>
#include <vector>

#include "latticetypes.h"
#include "lietype.h"

namespace kalvor {
namespace interactive_lattice {

// b := the basis of Z^r adapted to the root lattice of lt; its invariant
// factors are appended to invf, which the caller passes empty.
void smithBasis(std::vector<int>& invf, latticetypes::WeightList& b,
                const lietype::LieType& lt);

// A test a finished basis must pass to be accepted; the default accepts all.
typedef std::function<bool(const latticetypes::WeightList&)> BasisTest;

// Asks for the kernel generators, the word after the Lie type on the
// type-ahead line first, and replaces b (the adapted basis) by a basis of
// the chosen lattice. The entries of invf other than 1 become the orders
// computed on the way. A basis that fails accept is refused with a message
// and the generators are asked for again. "?" or end of input throws
// error::InputError, leaving b and invf unchanged.
void getLattice(std::vector<int>& invf, latticetypes::WeightList& b,
                const BasisTest& accept = BasisTest());

// u := the entries of invf that differ from 1, in order.
void getUniversal(std::vector<int>& u, const std::vector<int>& invf);

// gens := the kernel generators for the centre u: from the type-ahead word
// ("sc", "ad", or any other word, which is consumed), else asked for line
// by line until an empty line. "?" or end of input throws
// error::InputError.
void getGenerators(std::vector<latticetypes::RatLatticeElt>& gens,
                   const std::vector<int>& u);

// Appends to bl a copy of b[i] for every i with invf[i] != 1, in order.
void localBasis(latticetypes::WeightList& bl,
                const latticetypes::WeightList& b,
                const std::vector<int>& invf);

// Puts the vectors of bl into the positions j of b with invf[j] != 1, in
// order, sets those invf[j] to the matching orders, then multiplies each
// such b[j] by invf[j].
void adjustBasis(latticetypes::WeightList& b, std::vector<int>& invf,
                 const latticetypes::WeightList& bl,
                 const std::vector<int>& orders);

}  // namespace interactive_lattice
}  // namespace kalvor
