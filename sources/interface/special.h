// The command "special", reserved for a command of the user's own. A
// build-time setting picks the one chain mode that receives it; deeper
// modes inherit it.
#pragma once

#include "blockmode.h"
#include "commands.h"
#include "emptymode.h"
#include "mainmode.h"
#include "realmode.h"

namespace kalvor {
namespace special {

// Enters "special" into mode when the tag's mode is the chosen one.
void addSpecialCommands(commands::CommandMode& mode, emptymode::EmptymodeTag);
void addSpecialCommands(commands::CommandMode& mode, mainmode::MainmodeTag);
void addSpecialCommands(commands::CommandMode& mode, realmode::RealmodeTag);
void addSpecialCommands(commands::CommandMode& mode, blockmode::BlockmodeTag);

// Enters the help action and description of "special" into the help mode
// and tags, under the same condition.
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    emptymode::EmptymodeTag);
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    mainmode::MainmodeTag);
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    realmode::RealmodeTag);
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    blockmode::BlockmodeTag);

}  // namespace special
}  // namespace kalvor
