// The main mode: one complex group chosen by the user.
//
// The entry action asks for the group (Lie type, lattice, inner class) and
// keeps it with its interface (the layout typed and the names of the real
// forms) until the mode is left; "type" replaces both. The commands print
// the Cartan matrix, the root datum, roots and coroots, the real forms and
// dual real forms, the block sizes and the K\G/B of a dual real form. The
// real and block modes read the group through the accessors below.
#pragma once

#include "commands.h"
#include "complexredgp.h"
#include "complexredgp_io.h"

namespace kalvor {
namespace mainmode {

// Selects the main-mode variants of the command and help adders.
struct MainmodeTag {};

// The mode object, built and filled on the first call.
commands::CommandMode& mainMode();

// The current group and its interface; valid while the main mode is active.
complexredgp::ComplexReductiveGroup& currentComplexGroup();
complexredgp_io::Interface& currentComplexInterface();

// Deletes the current group and interface (either may be absent) and takes
// ownership of G and I (either may be null).
void replaceComplexGroup(complexredgp::ComplexReductiveGroup* G,
                         complexredgp_io::Interface* I);

// Asks for a new complex group (Lie type, lattice, inner class). When the
// dialogue ends normally, runs leave (which may leave the modes built on the
// current group) and makes the new group current. On "?" reports failure
// on stderr and changes nothing. Returns whether the group changed.
bool changeComplexGroup(const char* failure,
                        void (*leave)() = commands::relax_f);

}  // namespace mainmode
}  // namespace kalvor
