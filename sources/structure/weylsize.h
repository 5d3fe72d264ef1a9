// Orders of Weyl groups of Lie types by formula, as exact prime
// factorisations (the orders of rank 16 do not fit in 32 bits).
#pragma once

#include "lietype.h"
#include "size.h"

namespace kalvor {
namespace weylsize {

// n := the order of the Weyl group of the simple factor t; 1 for a torus
// factor and for any letter or rank without a Weyl group formula.
void weylSize(size::SizeType<signed char>& n, const lietype::SimpleLieType& t);

// n := the product of the orders of the factors of lt; 1 for an empty type.
void weylSize(size::SizeType<signed char>& n, const lietype::LieType& lt);

}  // namespace weylsize
}  // namespace kalvor
