// The block mode: the block of the current real form and a dual real form.
#pragma once

#include "commands.h"

namespace kalvor {
namespace blockmode {

// Selects the block-mode variants of the command and help adders.
struct BlockmodeTag {};

// Enters the help actions of the block-mode commands into the help mode
// and their descriptions into tags (a name already tagged keeps its tag).
void addBlockHelp(commands::CommandMode& mode, commands::TagDict& tags);

}  // namespace blockmode
}  // namespace kalvor
