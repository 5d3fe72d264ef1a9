// The interface of the current real form and the listings of a real form:
// its Cartan classes, the order of its Cartan classes, the real Weyl
// group of one of its Cartan classes and the stabilizer of a block element.
#pragma once

#include <iosfwd>
#include <utility>

#include "complexredgp_io.h"
#include "realform_io.h"
#include "realredgp.h"

namespace kalvor {
namespace realredgp_io {

// A real group together with the interface of its complex group, which
// numbers and names the real forms; neither is owned.
class Interface {
 public:
  Interface(realredgp::RealReductiveGroup& G_R,
            complexredgp_io::Interface& CI)
      : d_realGroup(&G_R), d_complexInterface(&CI) {}

  void swap(Interface& other) noexcept {
    std::swap(d_realGroup, other.d_realGroup);
    std::swap(d_complexInterface, other.d_complexInterface);
  }

  realredgp::RealReductiveGroup& realGroup() const { return *d_realGroup; }
  const complexredgp::ComplexReductiveGroup& complexGroup() const {
    return d_realGroup->complexGroup();
  }
  const complexredgp_io::Interface& complexInterface() const {
    return *d_complexInterface;
  }
  const realform_io::Interface& realFormInterface() const {
    return d_complexInterface->realFormInterface();
  }

 private:
  realredgp::RealReductiveGroup* d_realGroup;        // not owned
  complexredgp_io::Interface* d_complexInterface;  // not owned
};

// "Cartan #" c ":" and the description of class c for each Cartan class c
// of the real form, increasing, separated by empty lines. The classes must
// have been enumerated.
std::ostream& printCartanClasses(std::ostream& strm, const Interface& G_RI);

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

// The strong real forms of Cartan class cn: per strong real form the shown
// number of its real form (by rfi), its fiber elements in brackets and
// their number, folded at width 79; grouped under "class #" headers when
// the fiber has several square classes.
std::ostream& printStrongReal(std::ostream& strm,
                              const realredgp::RealReductiveGroup& G_R,
                              const realform_io::Interface& rfi, unsigned cn);

}  // namespace realredgp_io
}  // namespace kalvor
