// The real mode: one real form of the current inner class.
//
// Its entry action asks for the real form (the main mode below supplies
// the complex group and its interface) and builds the real group and its
// listing interface, which the mode owns until its exit action. Its
// commands list the component group, the Cartan classes of the real form
// with their order, gradings, real Weyl groups and strong real forms, and
// K\G/B with its Bruhat order. The block mode reads the real group through
// the accessors below.
#pragma once

#include "commands.h"
#include "constants.h"

namespace kalvor {
namespace realredgp {
class RealReductiveGroup;
}
namespace realredgp_io {
class Interface;
}

namespace realmode {

// Selects the real-mode variants of the command and help adders.
struct RealmodeTag {};

// The mode object, its table filled on first use: the main mode's table,
// then the real-mode commands.
commands::CommandMode& realMode();

// The current real group, its RealFormNbr and its listing interface; valid
// while the real mode is active.
realredgp::RealReductiveGroup& currentRealGroup();
ulong32 currentRealForm();
realredgp_io::Interface& currentRealInterface();

// Asks for another real form of the current inner class. When the dialogue
// ends normally, runs leave (which may leave the modes built on the current
// real form) and makes the new form current in place. Otherwise reports
// that the real form is not changed, on stderr, and changes nothing.
void changeRealForm(void (*leave)() = commands::relax_f);

}  // namespace realmode
}  // namespace kalvor
