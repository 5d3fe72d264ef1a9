#include "io.h"

#include <fstream>
#include <ostream>
#include <string>

namespace kalvor {
namespace io {

std::ostream& printFile(std::ostream& strm, const char* name, const char* dir) {
  const std::string path = std::string(dir) + name;
  return printFile(strm, path.c_str());
}

std::ostream& printFile(std::ostream& strm, const char* name) {
  std::ifstream file(name);
  // Inserting a stream buffer that yields nothing would set strm's failbit;
  // an empty file (or a directory) must leave strm usable.
  if (file.is_open() && file.peek() != std::ifstream::traits_type::eof())
    strm << file.rdbuf();
  return strm;
}

}  // namespace io
}  // namespace kalvor
