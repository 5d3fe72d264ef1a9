// Small text helpers shared by the listings: column widths, skipping blanks
// in typed input and folding long lines; the writing of output files, which
// replaces a file whole or not at all; and the destinations of listings and
// the sources of binary input, obtained by asking for a file name.
#pragma once

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <ostream>
#include <string>

#include "constants.h"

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

// Writes a file under a name so that the name holds either its former
// contents or the whole new file, never a part of it.
//
// A name that is a regular file, or not yet taken, is written through a new
// temporary file ".BASE.XXXXXX" in the directory of its target (symbolic
// links in the name resolved); once closed and checked it is renamed onto
// the target, which keeps its permission bits, so a link stays a link. A
// FIFO or a device is written directly and never removed. Where no
// temporary file can be made beside the target, the target is written in
// place and removed when the write fails. A file not yet published when the
// guard goes, or when SIGINT, SIGTERM or SIGHUP ends the program (see
// removeUnfinishedOnSignals), is removed.
class WriteGuard {
 public:
  WriteGuard() = default;
  ~WriteGuard();

  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

  // Opens file (not open) for writing name with mode, to which output and
  // truncation are added. false, with file left closed, when name cannot be
  // written. file must outlive the guard.
  bool open(std::ofstream& file, const std::string& name,
            std::ios_base::openmode mode);
  bool isOpen() const { return d_file != nullptr; }
  const std::string& name() const { return d_name; }

  // Closes the stream and checks that everything written reached the disk.
  // Throws std::runtime_error "cannot write " name ": " and the cause when a
  // write, the close or the sync failed, after removing what was written.
  void finish();
  // After finish: puts the written file under its name. Throws
  // std::runtime_error as finish does when the rename fails, leaving the
  // name as it was.
  void publish();
  // finish, then publish.
  void commit();
  // Closes the stream, removes what was written and throws
  // std::runtime_error "cannot write " name ": " cause; for a failure the
  // writer found itself. An empty cause is taken from errno.
  [[noreturn]] void fail(const std::string& cause = std::string());

 private:
  bool openBeside(std::ofstream& file, std::ios_base::openmode mode,
                  unsigned permissions);
  bool openDirectly(std::ofstream& file, const std::string& path,
                    std::ios_base::openmode mode, bool removeOnFailure);
  [[noreturn]] void failWith(int cause);
  void discard();
  void reset();

  std::ofstream* d_file = nullptr;  // not owned; null when not open
  std::string d_name;               // as the user gave it, for messages
  std::string d_target;             // d_name with its links resolved
  std::string d_temporary;          // empty when written directly
  int d_descriptor = -1;            // the temporary file's, for the sync
  bool d_removeOnFailure = false;   // a regular file written in place
  bool d_finished = false;
  int d_pending = -1;  // entry in the list a signal removes, or -1
};

// Makes SIGINT, SIGTERM and SIGHUP remove the files that guards have not
// yet published before the program ends as the signal would. A signal the
// program was started with ignored stays ignored.
void removeUnfinishedOnSignals();

// Where a listing goes: a text file named by the user, written through a
// WriteGuard, or the standard output when the answer is empty. Asks on
// construction; "?" throws error::InputError. A file that cannot be opened
// is reported on stderr and the name is asked again.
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
  std::ofstream d_file;    // closed for the standard output
  WriteGuard d_guard;      // writes d_file
  std::ostream* d_stream;  // d_file or std::cout
  int d_uncaught;                         // exceptions in flight at creation
};

// A file to read, asked for until one opens: the prompt names the contents
// wanted, "Give input file for " what " (? to abandon): ". "?" throws
// error::InputError. Only regular files are taken: a directory, a device or
// a FIFO (whose opening would wait for a writer) counts as a failure to
// open. While the name is asked for, the line editor completes file names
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
