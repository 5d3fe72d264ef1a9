/*
 * Adds the command special, its help action and its description to one mode, chosen at compile
 * time. Each public overload turns the tag type of its caller into a mode number, and addCommand
 * or addHelp compares that number with specialMode, doing nothing when they differ. Because both
 * test the same constant, the command and its help move together when it changes.
 */
#include "special.h"

#include <iostream>

#include "helpmode.h"

namespace kalvor {
namespace special {

namespace {

// The mode that receives "special": 0 empty, 1 main, 2 real, 3 block.
constexpr int specialMode = 0;

const char* special_tag = "user-definable command";

void special_f() { std::cout << "not defined for now" << std::endl; }

void special_h() { helpmode::printHelp("special.help"); }

// With specialMode at 0, the call made with EmptymodeTag passes the test, while the one with
// RealmodeTag arrives as 2 and leaves mode untouched.
void addCommand(commands::CommandMode& mode, int modeNumber) {
  if (modeNumber == specialMode) mode.add("special", special_f);
}

void addHelp(commands::CommandMode& mode, commands::TagDict& tags,
             int modeNumber) {
  if (modeNumber == specialMode) {
    mode.add("special", special_h);
    commands::insertTag(tags, "special", special_tag);
  }
}

}  // namespace

void addSpecialCommands(commands::CommandMode& mode, emptymode::EmptymodeTag) {
  addCommand(mode, 0);
}
void addSpecialCommands(commands::CommandMode& mode, mainmode::MainmodeTag) {
  addCommand(mode, 1);
}
void addSpecialCommands(commands::CommandMode& mode, realmode::RealmodeTag) {
  addCommand(mode, 2);
}
void addSpecialCommands(commands::CommandMode& mode, blockmode::BlockmodeTag) {
  addCommand(mode, 3);
}

void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    emptymode::EmptymodeTag) {
  addHelp(mode, tags, 0);
}
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    mainmode::MainmodeTag) {
  addHelp(mode, tags, 1);
}
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    realmode::RealmodeTag) {
  addHelp(mode, tags, 2);
}
void addSpecialHelp(commands::CommandMode& mode, commands::TagDict& tags,
                    blockmode::BlockmodeTag) {
  addHelp(mode, tags, 3);
}

}  // namespace special
}  // namespace kalvor
