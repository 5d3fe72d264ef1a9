/*
 * Builds the involution set from the group and keeps the group's address, not a copy.
 */
#include "klcomputations.h"

#include "complexredgp.h"

namespace kalvor {
namespace klcomputations {

KLComputations::KLComputations(complexredgp::ComplexReductiveGroup& G)
    : d_involutionSet(G), d_complexGroup(&G) {}

}  // namespace klcomputations
}  // namespace kalvor
