#include "interactive.h"

#include <cassert>
#include <iostream>

#include "input.h"

namespace kalvor {
namespace interactive {

std::string getFileName(const std::string& prompt) {
  input::InputBuffer buf;
  input::readAnswer(buf, prompt.c_str());
  std::string name;
  buf >> name;
  return name;
}

bool open_binary_file(std::ofstream& file, const std::string& prompt) {
  assert(!file.is_open());
  for (;;) {
    const std::string name = getFileName(prompt);
    if (name.empty()) return false;
    file.open(name, std::ios_base::out | std::ios_base::binary |
                        std::ios_base::trunc);
    if (file.is_open()) return true;
    std::cerr << "Failed to open file for writing, try again." << std::endl;
  }
}

}  // namespace interactive
}  // namespace kalvor
