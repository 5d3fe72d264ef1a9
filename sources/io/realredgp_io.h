// Listings of a real form: the order of its Cartan classes, the real Weyl
// group of one of its Cartan classes and the stabilizer of a block element.
#pragma once

#include <iosfwd>

#include "realredgp.h"

namespace kalvor {
namespace realredgp_io {

// "0:", then one line "i: " and the classes that i covers (decreasing,
// joined by ",") for each class i > 0 covering any, in the Hasse diagram
// of the classes below the most split class of G_R. G_R's Cartan classes
// must have been enumerated (fillCartan).
std::ostream& printCartanOrder(std::ostream& strm,
                               const realredgp::RealReductiveGroup& G_R);

// The real Weyl group of Cartan class cn (a class of G_R, enumerated) for
// the real form's representative there.
std::ostream& printRealWeyl(std::ostream& strm,
                            const realredgp::RealReductiveGroup& G_R,
                            unsigned cn);

// The stabilizer in the real Weyl group of class cn of the block element
// given by the representatives of the real form and of the dual real form
// drf there; cn must carry both.
std::ostream& printBlockStabilizer(std::ostream& strm,
                                   const realredgp::RealReductiveGroup& G_R,
                                   unsigned cn, unsigned drf);

}  // namespace realredgp_io
}  // namespace kalvor
