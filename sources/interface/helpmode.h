// The help mode: typing a command name at "help: " prints an explanation of
// the command instead of running it; "?" lists every documented command
// with a one-line description, "q" leaves. It has no sub-modes and is
// entered only by the "help" commands of the working modes.
//
// The descriptions live in the module's tag dictionary; the explanations
// are plain-text files of the messages directory, named after the command
// with ".help" (the introduction is "intro_mess"). A missing file prints
// nothing.
#pragma once

#include "commands.h"

namespace kalvor {
namespace helpmode {

// The mode object; its table and the tag dictionary are filled on the
// first call.
commands::CommandMode& helpMode();

// Prints the introduction "intro_mess" on stderr.
void intro_h();
// Writes "sorry, no help available for this command" on stderr.
void nohelp_h();

// Prints the file name of the messages directory on stderr.
void printHelp(const char* name);

}  // namespace helpmode
}  // namespace kalvor
