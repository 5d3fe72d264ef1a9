// Help-mode entries of the empty-mode commands.
#pragma once

#include "commands.h"

namespace kalvor {
namespace emptyhelp {

// Enters the help actions of the empty-mode commands into the help mode and
// their descriptions into tags (a name already tagged keeps its tag).
void addEmptyHelp(commands::CommandMode& mode, commands::TagDict& tags);

}  // namespace emptyhelp
}  // namespace kalvor
