// Help-mode entries of the real-mode commands.
#pragma once

#include "commands.h"

namespace kalvor {
namespace realhelp {

// Enters the help actions of the real-mode commands into the help mode and
// their descriptions into tags (a name already tagged keeps its tag).
void addRealHelp(commands::CommandMode& mode, commands::TagDict& tags);

}  // namespace realhelp
}  // namespace kalvor
