// The main mode: one complex group chosen by the user.
#pragma once

namespace kalvor {
namespace mainmode {

// Selects the main-mode variants of the command and help adders.
struct MainmodeTag {};

}  // namespace mainmode
}  // namespace kalvor
