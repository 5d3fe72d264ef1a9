// Descriptions of real Weyl groups: a title, one line per factor, then the
// generating elements of each non-trivial factor, one reduced word per line.
#pragma once

#include <iosfwd>

#include "realweyl.h"
#include "rootdata.h"

namespace kalvor {
namespace realweyl_io {

// W^C.((A.W_ic) x W^R).
std::ostream& printRealWeyl(std::ostream& strm, const realweyl::RealWeyl& rw,
                            const realweyl::RealWeylGenerators& g,
                            const rootdata::RootDatum& rd);
// W^C.(W^I x (A.W_rc)).
std::ostream& printDualRealWeyl(std::ostream& strm,
                                const realweyl::RealWeyl& rw,
                                const realweyl::RealWeylGenerators& g,
                                const rootdata::RootDatum& rd);
// W^C.((A_i.W_ic) x (A_r.W_rc)).
std::ostream& printBlockStabilizer(std::ostream& strm,
                                   const realweyl::RealWeyl& rw,
                                   const realweyl::RealWeylGenerators& g,
                                   const rootdata::RootDatum& rd);

}  // namespace realweyl_io
}  // namespace kalvor
