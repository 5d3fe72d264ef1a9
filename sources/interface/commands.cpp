#include "commands.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <stack>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "error.h"

namespace kalvor {
namespace commands {

namespace {

// The active modes; the top is the current mode.
std::stack<const CommandMode*> modeStack;
// Full command names waiting for the mode just entered.
std::stack<const char*> commandStack;
// The last line read at the command prompt.
input::InputBuffer commandLine;
bool runFlag = false;
// Whether a command of this session has failed.
bool sessionFailed = false;

// The next command word: a pending name, or the first word of a new line.
const char* getCommand(const CommandMode* mode) {
  static std::string nameString;

  if (!commandStack.empty()) {
    const char* name = commandStack.top();
    commandStack.pop();
    return name;
  }
  nameString.clear();
  commandLine.getline(std::cin, mode->prompt(), true);
  commandLine >> nameString;
  return nameString.c_str();
}

// Reads a line into commandLine and its first word into word; unused.
[[maybe_unused]] std::istream& getInteractive(std::istream& is,
                                              std::string& word,
                                              const char* prompt) {
  commandLine.getline(is, prompt, true);
  commandLine >> word;
  return is;
}

void ambiguous(const std::vector<const char*>& candidates, const char* name) {
  std::cout << name << " : ambiguous (";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) std::cout << ",";
    std::cout << candidates[i];
  }
  std::cout << ")" << std::endl;
}

// Runs name, a full command name, if mode has it; otherwise enters the
// sub-mode that leads to it and leaves the name pending there.
void dispatch(const char* name, const CommandMode* mode) {
  const CommandDict::const_iterator own = mode->find(name);
  if (own != mode->end()) {
    own->second();
    return;
  }
  for (const CommandMode* sub : mode->next())
    if (sub->findName(name) != nullptr) {
      sub->entry();
      modeStack.push(sub);
      commandStack.push(name);
      return;
    }
}

std::string standardOutputFailure(int cause) {
  return std::string("cannot write the standard output: ") +
         (cause != 0 ? std::strerror(cause) : "write failed");
}

// Whether the reader of the standard output has gone, after a write to it
// failed with cause (0 when not known): a pipe or socket without reader
// refuses with EPIPE, and a descriptor whose other side has closed (a
// socket, a terminal) polls as hung up or in error, whatever the write's
// errno was.
bool readerGone(int cause) {
  if (cause == EPIPE) return true;
  pollfd out = {STDOUT_FILENO, 0, 0};
  return poll(&out, 1, 0) == 1 && (out.revents & (POLLHUP | POLLERR)) != 0;
}

// A write to the standard output failed with cause: when its reader has
// gone, reports it and ends the session.
void stopIfReaderGone(int cause) {
  if (!readerGone(cause)) return;
  std::cerr << "error: " << standardOutputFailure(cause) << std::endl;
  throw StandardOutputGone();
}

// The buffer of std::cout while a StandardOutputCause lives. The program
// has one thread: stdio is called without its locks.
class CauseKeepingBuffer : public std::streambuf {
 public:
  // The errno of the first failure since the last call, or 0.
  int takeCause() {
    const int cause = d_cause;
    d_cause = 0;
    return cause;
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    if (::fputc_unlocked(c, stdout) != EOF) return c;
    keepCause();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t written =
        ::fwrite_unlocked(s, 1, std::size_t(n), stdout);
    if (written < std::size_t(n)) keepCause();
    return std::streamsize(written);
  }
  int sync() override {
    if (std::fflush(stdout) == 0) return 0;
    keepCause();
    return -1;
  }

 private:
  void keepCause() {
    if (d_cause == 0) d_cause = errno;
  }

  int d_cause = 0;
};

CauseKeepingBuffer causeKeepingBuffer;
CauseKeepingBuffer* causeKeeping = nullptr;  // the buffer while installed

// Everything written on the standard output must have reached it. The line
// editor writes there too, through stdio, which alone records its failures.
void checkStandardOutput() {
  // The cause of a write that failed during the command is kept by the
  // buffer; errno tells it only when this flush is the write that failed.
  errno = 0;
  const bool flushed = static_cast<bool>(std::cout.flush());
  const int kept = causeKeeping != nullptr ? causeKeeping->takeCause() : 0;
  const int cause = kept != 0 ? kept : errno;
  const bool echoFailed = std::ferror(stdout) != 0;
  std::cout.clear();
  std::clearerr(stdout);
  if (!flushed || echoFailed) stopIfReaderGone(cause);
  if (!flushed) reportFailure(standardOutputFailure(cause));
}

// Everything written on the standard error must have reached it: error
// reports, help texts and listings sent there. A loss cannot be reported
// where it happened; it fails the session.
void checkStandardError() {
  if (std::cerr.flush()) return;
  std::cerr.clear();
  sessionFailed = true;
}

// Runs name as dispatch does. Whatever a command raises ends that command
// only: it is reported and the loop goes on in the mode that is current
// afterwards. What the command had built stays only where its owner keeps
// a consistent state (the objects of the modes are made whole or not at
// all).
void execute(const char* name, const CommandMode* mode) {
  try {
    dispatch(name, mode);
  } catch (const StandardOutputGone&) {
    throw;
  } catch (const input::ReadError&) {
    throw;  // the session cannot go on
  } catch (const EntryError&) {
    // the entry action has said why
  } catch (error::InputError& e) {
    e("aborted");
  } catch (const input::EndOfInput&) {
    // end of input inside a dialogue abandons it like "?"
    error::InputError()("aborted");
  } catch (const error::MemoryOverflow&) {
    reportFailure("memory overflow");
  } catch (const std::bad_alloc&) {
    reportFailure("memory overflow");
  } catch (const error::NumericOverflow&) {
    reportFailure("numeric overflow (a number beyond 32 bits)");
  } catch (const error::NumericUnderflow&) {
    reportFailure("numeric underflow (a negative result)");
  } catch (const error::OutputError&) {
    reportFailure("output failed");
  } catch (const error::InnerClassError&) {
    reportFailure("real form not in the current inner class");
  } catch (const std::exception& e) {
    reportFailure(e.what());
  } catch (...) {
    reportFailure("unknown failure");
  }
}

}  // namespace

CommandMode::CommandMode(const char* prompt, Action entry, Action exit,
                         ErrorAction error)
    : d_prompt(prompt), d_entry(entry), d_exit(exit), d_error(error) {}

CommandMode::~CommandMode() {}

void CommandMode::add(const char* name, const Command& c) {
  const CommandDict::iterator pos = d_map.find(name);
  if (pos == d_map.end())
    d_map.insert(CommandDict::value_type(name, c));
  else
    pos->second = c;
}

void CommandMode::setAction(const char* name, const Command& c) {
  const CommandDict::iterator pos = d_map.find(name);
  assert(pos != d_map.end());
  pos->second = c;
}

void CommandMode::extensions(NameSet& s, const char* name) const {
  const std::size_t n = std::strlen(name);
  for (CommandDict::const_iterator it = d_map.lower_bound(name);
       it != d_map.end() && std::strncmp(it->first, name, n) == 0; ++it)
    s.insert(it->first);
  for (const CommandMode* sub : d_next) sub->extensions(s, name);
}

void CommandMode::extensions(std::vector<const char*>& v,
                             const char* name) const {
  NameSet s;
  extensions(s, name);
  v.assign(s.begin(), s.end());
}

const Command* CommandMode::findName(const char* name) const {
  const CommandDict::const_iterator pos = d_map.find(name);
  if (pos != d_map.end()) return &pos->second;
  for (const CommandMode* sub : d_next)
    if (const Command* c = sub->findName(name)) return c;
  return nullptr;
}

void addCommands(CommandMode& mode, const CommandMode& source) {
  for (const CommandDict::value_type& entry : source)
    mode.add(entry.first, entry.second);
}

void insertTag(TagDict& t, const char* name, const char* tag) {
  t.insert(TagDict::value_type(name, tag));
}

std::ostream& printTags(std::ostream& strm, const TagDict& t) {
  for (const TagDict::value_type& entry : t)
    strm << "  - " << entry.first << " : " << entry.second << std::endl;
  return strm;
}

int checkName(const CommandMode& mode, const char* name) {
  if (mode.findName(name) == nullptr) return 2;
  std::vector<const char*> candidates;
  mode.extensions(candidates, name);
  if (candidates.size() < 2) return 1;
  ambiguous(candidates, name);
  return 0;
}

void activate(const CommandMode& mode) {
  mode.entry();
  modeStack.push(&mode);
}

void exitMode() {
  assert(!modeStack.empty());
  modeStack.top()->exit();
  modeStack.pop();
}

void exitInteractive() {
  while (!modeStack.empty()) exitMode();
  runFlag = false;
}

bool failedCommand() { return sessionFailed; }

input::InputBuffer& currentLine() { return commandLine; }

const CommandMode& currentMode() {
  assert(!modeStack.empty());
  return *modeStack.top();
}

void defaultError(const char* name) {
  std::cout << name << ": not found" << std::endl;
}

void relax_f() {}

StandardOutputCause::StandardOutputCause() {
  assert(causeKeeping == nullptr);
  std::cout.flush();
  causeKeeping = &causeKeepingBuffer;
  d_saved = std::cout.rdbuf(causeKeeping);
}

StandardOutputCause::~StandardOutputCause() {
  std::cout.flush();
  std::cout.rdbuf(d_saved);
  causeKeeping = nullptr;
}

void checkEcho(int cause) {
  if (std::ferror(stdout)) stopIfReaderGone(cause);
}

void reportFailure(const std::string& cause) {
  sessionFailed = true;
  std::cerr << "error: " << cause << std::endl;
}

void run(const CommandMode& initial) {
  sessionFailed = false;
  try {
    activate(initial);
    runFlag = true;
    while (runFlag && !modeStack.empty()) {
      const CommandMode* mode = modeStack.top();
      const char* name = getCommand(mode);
      std::vector<const char*> candidates;
      mode->extensions(candidates, name);
      if (candidates.empty()) {
        mode->error(name);
        sessionFailed = true;
      } else if (candidates.size() == 1 ||
                 std::strcmp(name, candidates[0]) == 0) {
        execute(candidates[0], mode);
      } else {
        ambiguous(candidates, name);
        // an empty line, which lists the help mode's names, asks for nothing
        if (*name != '\0') sessionFailed = true;
      }
      checkStandardOutput();
      checkStandardError();
    }
  } catch (const EntryError&) {
  }
}

}  // namespace commands
}  // namespace kalvor
