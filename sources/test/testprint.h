// Listings for checking structures by eye. The root datum listing is the
// output of the main-mode command "rootdatum"; the others are offered for
// diagnostics. Every operation writes to the stream it is given and
// returns it.
#pragma once

#include <ostream>

#include "complexredgp_io.h"
#include "realredgp.h"
#include "rootdata.h"

namespace kalvor {
namespace testprint {

// The root datum section by section: the Cartan matrix, the simple roots
// and simple coroots as columns, the radical and coradical bases (only when
// the datum is not semisimple), the positive roots and positive coroots one
// per line.
std::ostream& print(std::ostream& strm, const rootdata::RootDatum& rd);

// A heading naming the group ("simply connected", "adjoint" or neither)
// and its Lie type, an empty line, then printCartanClasses.
std::ostream& printBlockData(std::ostream& strm,
                             const complexredgp_io::Interface& G_I);

// "Cartan #" i ":" and the description of class i, for every Cartan class
// found so far, classes separated by an empty line.
std::ostream& printCartanClasses(std::ostream& strm,
                                 const complexredgp_io::Interface& G_I);

// The basis vectors of the component group of G_R as strings of 0 and 1,
// separated by sep; nothing for a connected group.
std::ostream& printComponents(std::ostream& strm,
                              const realredgp::RealReductiveGroup& G_R,
                              const char* sep);

// Writes nothing.
std::ostream& printCartanMatrix(std::ostream& strm, const rootdata::RootList& rl,
                                const rootdata::RootDatum& rd);

// Writes nothing.
std::ostream& print(std::ostream& strm, const realredgp::RealReductiveGroup& G_R);

}  // namespace testprint
}  // namespace kalvor
