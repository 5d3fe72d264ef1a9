/*
 * Builds the single help mode and prints its texts on stderr. The first call of helpMode() fills
 * the action table and the tag dictionary side by side, first with help mode's own commands, then
 * through the adders of each working mode from the empty mode down to the block mode. After that
 * "?" reads only the dictionary, while a typed name is looked up in the table.
 */
#include "helpmode.h"

#include <iostream>

#include "blockmode.h"
#include "emptyhelp.h"
#include "emptymode.h"
#include "io.h"
#include "mainhelp.h"
#include "mainmode.h"
#include "messagedir.h"
#include "realhelp.h"
#include "realmode.h"
#include "special.h"
#include "test.h"

namespace kalvor {
namespace helpmode {

namespace {

// Outlives each stay in help mode, so it is filled once. It keeps pointers, not text: a tag must
// last as long as the program.
commands::TagDict tagDict;

const char* q_tag = "exits the current mode";
const char* questionMark_tag =
    "(in help mode only) lists the available commands";
const char* intro_tag =
    "(in help mode only) prints a message for first time users";

void help_entry() {
  std::cerr << "enter \"?\" for a list of available commands; \"q\" to exit "
               "help mode"
            << std::endl;
  std::cerr << "entering a command name will print an explanatory message"
            << std::endl;
}

void help_exit() {}

// Prints "help.help"; unused: the help table takes emptyhelp's.
[[maybe_unused]] void help_h() { printHelp("help.help"); }
// Prints "qq.help"; unused: the help table takes emptyhelp's.
[[maybe_unused]] void qq_h() { printHelp("qq.help"); }

// Lists the tags, not the table: a command added without a tag can be typed but does not show up
// here.
void questionMark_h() {
  std::cerr << std::endl;
  commands::printTags(std::cerr, tagDict);
  std::cerr << std::endl;
}

// The order decides a name entered twice: the last action stays, and the
// first description.
void fillHelpMode(commands::CommandMode& mode) {
  // Should a later adder enter "q" again, its action would replace exitMode, yet the description
  // given here would stay.
  mode.add("q", commands::exitMode);
  commands::insertTag(tagDict, "q", q_tag);
  mode.add("?", questionMark_h);
  commands::insertTag(tagDict, "?", questionMark_tag);
  mode.add("intro", intro_h);
  commands::insertTag(tagDict, "intro", intro_tag);

  emptyhelp::addEmptyHelp(mode, tagDict);
  special::addSpecialHelp(mode, tagDict, emptymode::EmptymodeTag());
  test::addTestHelp(mode, tagDict, emptymode::EmptymodeTag());

  mainhelp::addMainHelp(mode, tagDict);
  special::addSpecialHelp(mode, tagDict, mainmode::MainmodeTag());
  test::addTestHelp(mode, tagDict, mainmode::MainmodeTag());

  realhelp::addRealHelp(mode, tagDict);
  special::addSpecialHelp(mode, tagDict, realmode::RealmodeTag());
  test::addTestHelp(mode, tagDict, realmode::RealmodeTag());

  blockmode::addBlockHelp(mode, tagDict);
  special::addSpecialHelp(mode, tagDict, blockmode::BlockmodeTag());
  test::addTestHelp(mode, tagDict, blockmode::BlockmodeTag());
}

}  // namespace

commands::CommandMode& helpMode() {
  static commands::CommandMode mode("help: ", help_entry, help_exit,
                                    commands::defaultError);
  // The table doubles as the "already filled" flag: it has entries after the first call, so later
  // calls return the same object unchanged.
  if (mode.empty()) fillHelpMode(mode);
  return mode;
}

void intro_h() { printHelp("intro_mess"); }

void nohelp_h() {
  std::cerr << "sorry, no help available for this command" << std::endl;
}

void printHelp(const char* name) {
  io::printFile(std::cerr, name, messagedir::directory());
}

}  // namespace helpmode
}  // namespace kalvor
