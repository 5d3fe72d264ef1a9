// The dialogues that read the user's choices through the line editor. An
// answer whose first non-blank character is '?' abandons the dialogue with
// error::InputError; so does end of input.
#pragma once

#include <fstream>
#include <string>

namespace kalvor {
namespace interactive {

// Asks with prompt and returns the first word of the answer, or the empty
// string when it has none. Touches no history. "?" throws error::InputError.
std::string getFileName(const std::string& prompt);

// Opens file (not yet open) for binary output, with truncation, on a name
// asked with prompt, asking again after a name that cannot be opened.
// Returns false, opening nothing, on an empty answer. "?" throws
// error::InputError and leaves file unopened.
bool open_binary_file(std::ofstream& file, const std::string& prompt);

}  // namespace interactive
}  // namespace kalvor
