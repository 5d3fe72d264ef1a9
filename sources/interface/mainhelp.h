// Help-mode entries of the main-mode commands.
#pragma once

#include "commands.h"

namespace kalvor {
namespace mainhelp {

// Enters the help actions of the main-mode commands into the help mode and
// their descriptions into tags (a name already tagged keeps its tag).
void addMainHelp(commands::CommandMode& mode, commands::TagDict& tags);

}  // namespace mainhelp
}  // namespace kalvor
