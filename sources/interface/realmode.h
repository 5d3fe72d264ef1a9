// The real mode: one real form of the current inner class.
#pragma once

namespace kalvor {
namespace realmode {

// Selects the real-mode variants of the command and help adders.
struct RealmodeTag {};

}  // namespace realmode
}  // namespace kalvor
