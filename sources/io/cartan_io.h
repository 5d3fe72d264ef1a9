// Listings of one Cartan class: its torus, canonical twisted involution,
// orbit and fiber sizes, imaginary, real and complex root systems and the
// partition of its adjoint fiber into weak real forms; and the gradings of
// its imaginary roots for each real form meeting it. Real forms appear by
// their shown numbers, given per local weak real form of the fiber.
#pragma once

#include <iosfwd>
#include <vector>

#include "cartanclass.h"
#include "complexredgp_io.h"
#include "partition.h"
#include "rootdata.h"

namespace kalvor {
namespace cartan_io {

// The description of Cartan class cn (below the number of classes found)
// of G_I's complex group, real forms by their shown numbers.
std::ostream& printCartanClass(std::ostream& strm, unsigned cn,
                               const complexredgp_io::Interface& G_I);

// For each local weak real form i of f: "real form #" rfl[i] ": " its adjoint
// fiber elements in brackets, " (" their number ")", folded at width 79.
// rfl has one entry per local weak real form.
std::ostream& printFiber(std::ostream& strm, const cartanclass::Fiber& f,
                         const std::vector<unsigned>& rfl);

// The line of one class of fiber elements: "real form #" rf ": [" the
// members joined by "," "] (" their number ")", folded at width 79. Shared
// by the fiber and strong-real-form listings.
std::ostream& printFormClass(
    std::ostream& strm, unsigned rf,
    const partition::PartitionIterator::SubRange& members);

// The Cartan matrix of f's simple imaginary roots in Bourbaki order, then
// per local weak real form i "real form #" rfl[i] ": " and the gradings of
// its elements in that order, folded at width 79. rd is f's datum.
std::ostream& printGradings(std::ostream& strm, const cartanclass::Fiber& f,
                            const std::vector<unsigned>& rfl,
                            const rootdata::RootDatum& rd);

}  // namespace cartan_io
}  // namespace kalvor
