// Small text helpers shared by the listings: column widths, skipping blanks
// in typed input and folding long lines; and the destinations of listings
// and the sources of binary input, obtained by asking for a file name.
#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>

#include "constants.h"
#include "filewrite.h"

namespace kalvor {
namespace ioutils {

// The number of digits of a in base (at least 2): digits(0, 10) = 1.
unsigned digits(std::uint64_t a, ulong32 base);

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

// Writes "cannot " what " " name ": " cause and a line end on std::cerr:
// why a file named by the user could not be opened. A cause of 0 (the
// failing call set no errno) says only that it cannot be opened.
void reportCannotOpen(const char* what, const std::string& name,
                      const std::string& cause);
void reportCannotOpen(const char* what, const std::string& name, int cause);

// Where a listing goes: a file named by the user, written through a
// filewrite::WriteGuard, or the standard output when the answer is empty. Asks on
// construction; "?" throws error::InputError. A file that cannot be opened
// is reported on stderr, with its cause, and the name is asked again.
//
// The destructor commits the file (WriteGuard::commit), so a failed write
// throws std::runtime_error naming the file when the object goes out of
// scope at the end of a command; when another exception ends the command
// the file is left as it was. The standard output is flushed and left to
// the command loop to check.
class OutputFile {
 public:
  OutputFile();
  ~OutputFile() noexcept(false);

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
  filewrite::WriteGuard d_guard;  // not open for the standard output
  std::ostream* d_stream;         // the guard's stream or std::cout
  int d_uncaught;                 // exceptions in flight at creation
};

// A file to read, asked for until one opens: the prompt names the contents
// wanted, "Give input file for " what " (? to abandon): ". "?" throws
// error::InputError. Only regular files are taken: a directory, a device or
// a FIFO (whose opening would wait for a writer) counts as a failure to
// open, reported on stderr with its cause. While the name is asked for, the line editor completes file names
// instead of command names.
class InputFile {
 public:
  InputFile(std::string what, std::ios_base::openmode mode);
  ~InputFile();

  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  operator std::ifstream&() { return *d_stream; }
  // The name the file was opened on.
  const std::string& name() const { return d_name; }

 private:
  std::unique_ptr<std::ifstream> d_stream;
  std::string d_name;
};

}  // namespace ioutils
}  // namespace kalvor
