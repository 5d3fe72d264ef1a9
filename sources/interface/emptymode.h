// The empty mode: the bottom of the mode chain and the mode the program
// starts in, before any group is chosen. Its entry action prints the banner.
#pragma once

#include "commands.h"

namespace kalvor {
namespace emptymode {

// Selects the empty-mode variants of the command and help adders.
struct EmptymodeTag {};

// The mode object, built and filled on the first call.
commands::CommandMode& emptyMode();

}  // namespace emptymode
}  // namespace kalvor
