#include "ioutils.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>

#include <sys/stat.h>

#include <readline/readline.h>

#include "interactive.h"

namespace kalvor {
namespace ioutils {

namespace {

bool isIn(char c, const char* set) {
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// The length of the next piece of line from p, for a window of len
// characters: up to the last character of pre in (p, p + len], else through
// the last character of post in [p, p + len), else hard. Every position
// looked at must lie inside line.
std::size_t pieceLength(const std::string& line, std::size_t p,
                        std::size_t len, std::size_t hard, const char* pre,
                        const char* post) {
  for (std::size_t q = p + len; q > p; --q)
    if (isIn(line[q], pre)) return q - p;
  for (std::size_t q = p + len; q-- > p;)
    if (isIn(line[q], post)) return q - p + 1;
  return hard;
}

const char* outputPrompt =
    "Name an output file (return for stdout, ? to abandon): ";

// Puts back the line editor's completion hooks on leaving a scope.
class CompletionHooks {
 public:
  CompletionHooks()
      : d_entry(rl_completion_entry_function),
        d_display(rl_completion_display_matches_hook) {}
  ~CompletionHooks() {
    rl_completion_entry_function = d_entry;
    rl_completion_display_matches_hook = d_display;
  }
  CompletionHooks(const CompletionHooks&) = delete;
  CompletionHooks& operator=(const CompletionHooks&) = delete;

 private:
  rl_compentry_func_t* d_entry;
  rl_compdisp_func_t* d_display;
};

}  // namespace

unsigned digits(std::uint64_t a, ulong32 base) {
  assert(base >= 2);
  unsigned d = 1;
  for (; a >= base; a /= base) ++d;
  return d;
}

std::istream& skipSpaces(std::istream& strm) {
  while (std::isspace(strm.peek())) strm.get();
  return strm;
}

std::ostream& foldLine(std::ostream& strm, const std::string& line,
                       const char* pre, const char* post, unsigned indent,
                       unsigned width) {
  assert(indent < width);
  const std::size_t n = line.size();
  if (n <= width) return strm << line;

  // The first line carries no indentation, yet its hard cut is also
  // width - indent characters long.
  const std::size_t window = width - indent;
  std::size_t p = pieceLength(line, 0, width, window, pre, post);
  strm << line.substr(0, p) << '\n';

  // While the rest does not fit, n - p > window: the window lies inside line.
  while ((n - p) + indent > width) {
    const std::size_t len = pieceLength(line, p, window, window, pre, post);
    strm << std::setw(indent) << "" << line.substr(p, len) << '\n';
    p += len;
  }
  return strm << std::setw(indent) << "" << line.substr(p);
}

OutputFile::OutputFile()
    : d_stream(&std::cout), d_uncaught(std::uncaught_exceptions()) {
  for (;;) {
    const std::string name = interactive::getFileName(outputPrompt);
    if (name.empty()) return;
    if (d_guard.open(name)) {
      d_stream = &d_guard.stream();
      return;
    }
    reportCannotOpen("write", name, d_guard.refusal());
    std::cerr << "Failed to open file for writing, try again." << std::endl;
  }
}

OutputFile::~OutputFile() noexcept(false) {
  if (!d_guard.isOpen()) {
    std::cout.flush();
    return;
  }
  // While another exception ends the command the guard discards the file.
  if (std::uncaught_exceptions() == d_uncaught) d_guard.commit();
}

void reportCannotOpen(const char* what, const std::string& name,
                      const std::string& cause) {
  std::cerr << "cannot " << what << " " << name << ": " << cause << std::endl;
}

void reportCannotOpen(const char* what, const std::string& name, int cause) {
  reportCannotOpen(what, name,
                   cause != 0 ? std::strerror(cause) : "cannot be opened");
}

namespace {

// Why name is not a file that can be read to its end (a regular file, or a
// link to one): the cause, or "" when it is.
std::string whyNotReadable(const std::string& name) {
  struct stat file;
  if (::stat(name.c_str(), &file) != 0) return std::strerror(errno);
  if (S_ISDIR(file.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(file.st_mode)) return "not a regular file";
  return "";
}

}  // namespace

InputFile::InputFile(std::string what, std::ios_base::openmode mode) {
  const CompletionHooks saved;  // put back also when "?" leaves
  rl_completion_entry_function = nullptr;
  rl_completion_display_matches_hook = nullptr;

  const std::string prompt =
      "Give input file for " + what + " (? to abandon): ";
  for (;;) {
    const std::string name = interactive::getFileName(prompt);
    // An empty answer names no file to say anything of.
    const std::string why = name.empty() ? "" : whyNotReadable(name);
    if (!name.empty() && why.empty()) {
      errno = 0;
      d_stream.reset(new std::ifstream(name, mode | std::ios_base::in));
      if (d_stream->is_open()) {
        d_name = name;
        return;
      }
      reportCannotOpen("read", name, errno);
    } else if (!name.empty()) {
      reportCannotOpen("read", name, why);
    }
    std::cout << "Failure opening file, try again." << std::endl;
  }
}

InputFile::~InputFile() {}

}  // namespace ioutils
}  // namespace kalvor
