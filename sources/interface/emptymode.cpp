#include "emptymode.h"

#include <iostream>

#include "helpmode.h"
#include "special.h"
#include "test.h"

namespace kalvor {
namespace emptymode {

namespace {

const char* name = "the Kalvor Software Package";
const char* version = "0.3";

// The entry action: the banner.
void printVersion() {
  std::cout << "This is " << name << " version " << version << "."
            << std::endl;
  std::cout << "Build date: " << __DATE__ << " at " << __TIME__ << "."
            << std::endl;
  std::cout << "Enter \"help\" if you need assistance." << std::endl
            << std::endl;
}

void help_f() {
  helpmode::intro_h();
  commands::activate(helpmode::helpMode());
}

void q_h() { helpmode::printHelp("q.help"); }

}  // namespace

commands::CommandMode& emptyMode() {
  static commands::CommandMode mode("empty: ", printVersion, commands::relax_f,
                                    commands::defaultError);
  if (mode.empty()) {
    mode.add("", commands::relax_f);
    mode.add("help", help_f);
    mode.add("q", q_h);
    mode.add("qq", commands::exitInteractive);
    special::addSpecialCommands(mode, EmptymodeTag());
    test::addTestCommands(mode, EmptymodeTag());
  }
  return mode;
}

}  // namespace emptymode
}  // namespace kalvor
