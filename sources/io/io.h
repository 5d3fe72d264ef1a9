// Copying text files to a stream (the help texts).
#pragma once

#include <iosfwd>

namespace kalvor {
namespace io {

// Copies the file whose path is dir followed directly by name to strm. A
// file that cannot be opened writes nothing and reports nothing. Returns
// strm.
std::ostream& printFile(std::ostream& strm, const char* name, const char* dir);
// The same with name as the path.
std::ostream& printFile(std::ostream& strm, const char* name);

}  // namespace io
}  // namespace kalvor
