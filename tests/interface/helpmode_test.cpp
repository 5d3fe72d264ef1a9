#include "helpmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <set>
#include <string>

#include "blockmode.h"
#include "commands.h"
#include "emptymode.h"
#include "io/stream_capture.h"
#include "mainmode.h"
#include "realmode.h"

namespace kalvor {
namespace {

using testing_support::Capture;

const char* const noHelp = "sorry, no help available for this command\n";

// A command added to a working mode without its help entry would reach the
// help mode's "not found". Only these are left out on purpose, together
// with the empty name.
TEST(HelpModeTest, EveryCommandOfTheWorkingModesHasAnEntry) {
  const std::set<std::string> leftOut = {
      "",          "dualkgb",   "smallkgb",       "smalldualkgb",
      "smallblock", "dualblock", "smalldualblock", "dualmap"};
  const commands::CommandMode& help = helpmode::helpMode();
  for (const commands::CommandMode* mode :
       {&emptymode::emptyMode(), &mainmode::mainMode(), &realmode::realMode(),
        &blockmode::blockMode()})
    for (const commands::CommandDict::value_type& entry : *mode) {
      if (leftOut.count(entry.first) == 0) {
        EXPECT_TRUE(help.find(entry.first) != help.end())
            << entry.first << " in the mode of prompt " << mode->prompt();
      }
    }
}

// Each help file starts with the name of its command: an entry that prints
// nothing (a missing or misnamed file) or the file of another command shows
// here.
TEST(HelpModeTest, EveryEntryPrintsTheTextOfItsCommand) {
  for (const commands::CommandDict::value_type& entry :
       helpmode::helpMode()) {
    const std::string name = entry.first;
    if (name == "q") continue;  // leaves the help mode
    std::string text;
    {
      const Capture out(std::cout), err(std::cerr);
      entry.second();
      EXPECT_EQ(out.text(), "") << name;
      text = err.text();
    }
    if (name == "?") {
      EXPECT_EQ(text.rfind("\n  - ? : ", 0), 0u) << text;
    } else if (name == "intro") {
      EXPECT_EQ(text.rfind("Kalvor computes", 0), 0u) << text;
    } else if (text != noHelp) {
      EXPECT_EQ(text.rfind(name + ": ", 0), 0u) << name << ": " << text;
    }
  }
}

}  // namespace
}  // namespace kalvor
