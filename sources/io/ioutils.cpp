#include "ioutils.h"

#include <atomic>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <stdexcept>

#include <readline/readline.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The files being written that a terminating signal removes. The handler
// only reads these fixed buffers and calls unlink, both safe in a handler;
// klwrite has two files open at once.
struct PendingFile {
  char path[PATH_MAX];
  volatile std::sig_atomic_t live;
};
PendingFile pendingFiles[4];

// Enters path in a free entry and returns its number; -1 when none is free
// or path is too long, so that a signal would leave the file behind.
int addPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < int(sizeof pendingFiles / sizeof *pendingFiles); ++i) {
    PendingFile& entry = pendingFiles[i];
    if (entry.live) continue;
    std::memcpy(entry.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // path before live
    entry.live = 1;
    return i;
  }
  return -1;
}

void dropPending(int& entry) {
  if (entry >= 0) pendingFiles[entry].live = 0;
  entry = -1;
}

extern "C" void removePendingAndEnd(int number) {
  for (const PendingFile& entry : pendingFiles)
    if (entry.live) ::unlink(entry.path);
  // The signal is blocked until the handler returns; then its default
  // action ends the program.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// Holds back SIGINT, SIGTERM and SIGHUP while it lives, so that a file is
// entered in the pending list (or taken off it) in the same step as it is
// made (or renamed).
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &d_saved);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &d_saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t d_saved;
};

// The target of name: name with the symbolic links of its last component
// followed, also to a target that does not exist yet. After too many links
// name itself, whose opening then fails.
std::string resolveLinks(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path path(name);
  for (int links = 0; links < 40; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path.string();
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return name;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return name;
}

// The permission bits a file created now gets.
unsigned newFilePermissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

WriteGuard::~WriteGuard() {
  if (d_file != nullptr) discard();
}

bool WriteGuard::open(std::ofstream& file, const std::string& name,
                      std::ios_base::openmode mode) {
  assert(d_file == nullptr && !file.is_open());
  mode |= std::ios_base::out | std::ios_base::trunc;
  d_name = name;
  d_target = resolveLinks(name);
  struct stat target;
  if (::stat(d_target.c_str(), &target) != 0) {
    // A loop of links or a file in the way of a directory cannot be
    // written, as in place.
    if (errno != ENOENT) return false;
    return openBeside(file, mode, newFilePermissions()) ||
           openDirectly(file, d_target, mode, true);
  }
  if (!S_ISREG(target.st_mode)) return openDirectly(file, name, mode, false);
  // The file's own permissions decide, as they would for writing in place.
  if (::access(d_target.c_str(), W_OK) != 0) return false;
  return openBeside(file, mode, target.st_mode & 0777) ||
         openDirectly(file, d_target, mode, true);
}

// Opens file on a new temporary file in the directory of d_target, with
// the given permission bits. false when none can be made there.
bool WriteGuard::openBeside(std::ofstream& file, std::ios_base::openmode mode,
                            unsigned permissions) {
  const std::filesystem::path target(d_target);
  std::string pattern = target.parent_path().string();
  if (!pattern.empty()) pattern += '/';
  pattern += "." + target.filename().string() + ".XXXXXX";
  int descriptor;
  {
    const SignalsHeld held;
    descriptor = ::mkstemp(&pattern[0]);
    if (descriptor < 0) return false;
    d_pending = addPending(pattern);
  }
  if (::fchmod(descriptor, permissions) == 0) {
    file.open(pattern, mode);
    if (file.is_open()) {
      d_file = &file;
      d_temporary = pattern;
      d_descriptor = descriptor;
      return true;
    }
  }
  ::close(descriptor);
  ::unlink(pattern.c_str());  // then off the list: a signal between unlinks
  dropPending(d_pending);     // a name that is gone
  return false;
}

bool WriteGuard::openDirectly(std::ofstream& file, const std::string& path,
                              std::ios_base::openmode mode,
                              bool removeOnFailure) {
  const SignalsHeld held;
  file.open(path, mode);
  if (!file.is_open()) return false;
  d_file = &file;
  d_removeOnFailure = removeOnFailure;
  if (removeOnFailure) d_pending = addPending(path);
  return true;
}

void WriteGuard::finish() {
  assert(d_file != nullptr && !d_finished);
  const bool failedEarlier = !d_file->good();
  if (!failedEarlier) errno = 0;  // the close sets it if its flush fails
  d_file->close();
  if (failedEarlier || d_file->fail()) fail();
  if (d_descriptor >= 0) {
    // Written data may still fail to reach the disk; the rename must not
    // put such a file under the name.
    const bool synced = ::fsync(d_descriptor) == 0;
    const int cause = errno;
    const bool closed = ::close(d_descriptor) == 0;
    d_descriptor = -1;
    if (!synced || !closed) failWith(synced ? errno : cause);
  }
  d_finished = true;
}

void WriteGuard::publish() {
  assert(d_file != nullptr && d_finished);
  const SignalsHeld held;  // renamed and off the pending list in one step
  if (!d_temporary.empty() &&
      ::rename(d_temporary.c_str(), d_target.c_str()) != 0)
    failWith(errno);
  reset();
}

void WriteGuard::commit() {
  finish();
  publish();
}

void WriteGuard::fail(const std::string& cause) {
  // errno still tells why the write failed: nothing has run since.
  const std::string why =
      !cause.empty() ? cause
                     : errno != 0 ? std::strerror(errno) : "write failed";
  if (d_file != nullptr) discard();
  throw std::runtime_error("cannot write " + d_name + ": " + why);
}

void WriteGuard::failWith(int cause) {
  fail(cause != 0 ? std::strerror(cause) : "");
}

void WriteGuard::discard() {
  d_file->close();
  if (d_descriptor >= 0) ::close(d_descriptor);
  // Unlinked before it leaves the pending list (in reset), so that a signal
  // in between finds at most a name that is gone.
  if (!d_temporary.empty())
    ::unlink(d_temporary.c_str());
  else if (d_removeOnFailure)
    ::unlink(d_target.c_str());
  reset();
}

void WriteGuard::reset() {
  d_file = nullptr;
  d_temporary.clear();
  d_descriptor = -1;
  d_removeOnFailure = false;
  d_finished = false;
  dropPending(d_pending);
}

void removeUnfinishedOnSignals() {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current;
    if (::sigaction(number, nullptr, &current) != 0 ||
        current.sa_handler == SIG_IGN)
      continue;
    struct sigaction handler = {};
    handler.sa_handler = removePendingAndEnd;
    sigemptyset(&handler.sa_mask);
    ::sigaction(number, &handler, nullptr);
  }
}

OutputFile::OutputFile()
    : d_stream(&std::cout), d_uncaught(std::uncaught_exceptions()) {
  for (;;) {
    const std::string name = interactive::getFileName(outputPrompt);
    if (name.empty()) return;
    if (d_guard.open(d_file, name, std::ios_base::out)) {
      d_stream = &d_file;
      return;
    }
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

namespace {

// Whether name is a file that can be read to its end: a regular file, or a
// link to one.
bool isRegularFile(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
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
    if (isRegularFile(name)) {
      d_stream.reset(new std::ifstream(name, mode | std::ios_base::in));
      if (d_stream->is_open()) {
        d_name = name;
        return;
      }
    }
    std::cout << "Failure opening file, try again." << std::endl;
  }
}

InputFile::~InputFile() {}

}  // namespace ioutils
}  // namespace kalvor
