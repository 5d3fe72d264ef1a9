// Small text helpers shared by the listings: column widths, skipping blanks
// in typed input and folding long lines; and the destinations of listings
// and the sources of binary input, obtained by asking for a file name.
#pragma once

#include <fstream>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>

#include "constants.h"

namespace kalvor {
namespace ioutils {

// The number of digits of a in base (at least 2): digits(0, 10) = 1.
unsigned digits(ulong32 a, ulong32 base);

// Extracts white space (by isspace) from strm up to the next other
// character or end of input. Returns strm.
std::istream& skipSpaces(std::istream& strm);

// Prints line folded into lines of at most width characters, continuation
// lines indented by indent blanks (indent < width). A break comes before a
// character of pre or after a character of post, the last one that fits,
// else a piece of width - indent characters is cut. No line end follows the
// last piece; a line of at most width characters is printed unchanged.
std::ostream& foldLine(std::ostream& strm, const std::string& line,
                       const char* pre, const char* post, unsigned indent,
                       unsigned width);

// Where a listing goes: a new text file named by the user, or the standard
// output when the answer is empty. Asks on construction; "?" throws
// error::InputError. A file that cannot be opened is reported on stderr and
// the name is asked again.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile();

  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  operator std::ostream&() { return *d_stream; }

  template <typename T>
  std::ostream& operator<<(const T& x) {
    return *d_stream << x;
  }
  std::ostream& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    return manipulator(*d_stream);
  }

 private:
  std::unique_ptr<std::ofstream> d_file;  // null for the standard output
  std::ostream* d_stream;                 // d_file's stream or std::cout
};

// A file to read, asked for until one opens: the prompt names the contents
// wanted, "Give input file for " what " (? to abandon): ". "?" throws
// error::InputError. While the name is asked for, the line editor completes
// file names instead of command names.
class InputFile {
 public:
  InputFile(std::string what, std::ios_base::openmode mode);
  ~InputFile();

  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  operator std::ifstream&() { return *d_stream; }

 private:
  std::unique_ptr<std::ifstream> d_stream;
};

}  // namespace ioutils
}  // namespace kalvor
