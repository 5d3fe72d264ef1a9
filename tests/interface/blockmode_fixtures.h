// Enters the main, real and block modes with scripted answers, outside the
// command loop, and leaves them again.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "blockmode.h"
#include "commands.h"
#include "io/scripted_input.h"
#include "mainmode.h"
#include "realmode.h"

namespace kalvor {
namespace testing_support {

// Runs the entry action of mode on the answers of script; what the dialogue
// prints on the standard output is dropped. Entry errors pass on.
inline void enter(const commands::CommandMode& mode,
                  const std::string& script) {
  ScriptedInput in(script);
  ::testing::internal::CaptureStdout();
  try {
    commands::activate(mode);
  } catch (...) {
    ::testing::internal::GetCapturedStdout();
    throw;
  }
  ::testing::internal::GetCapturedStdout();
}

// The group of the type line, its real form and dual real form, by their
// shown numbers.
inline void enterBlockMode(const std::string& type, const std::string& rf,
                           const std::string& drf) {
  enter(mainmode::mainMode(), type + "\n");
  enter(realmode::realMode(), rf + "\n");
  enter(blockmode::blockMode(), drf + "\n");
}

}  // namespace testing_support
}  // namespace kalvor
