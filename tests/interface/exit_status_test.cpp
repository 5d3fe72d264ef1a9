// How the program ends, as a script sees it: the exit status of a session,
// and a standard output whose reader goes away, which stops the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "gkmod/filekl_fixtures.h"
#include "interface/program_session.h"

namespace kalvor {
namespace {

using testing_support::RunningProgram;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::ScratchDir;
using testing_support::Session;

TEST(ExitStatusTest, TheStatusTellsWhetherTheScriptRanAsWritten) {
  const char* const endOfInput =
      "error: uncaught standard exceptions on exit\nend of input\n";
  const struct {
    const char* what;
    const char* script;
    int status;
    const char* err;
  } cases[] = {
      {"a clean session", "type\nA1 sc s\ncmatrix\nqq\n", 0, ""},
      {"a refused entry", "type\n?\nqq\n", 0, "complex group not set\n"},
      {"an abandoned question", "type\nA1 sc s\nrealform\n1\nkgb\n?\nqq\n",
       0, "aborted\n"},
      {"an empty line in help mode", "help\n\nq\nqq\n", 0, nullptr},
      {"an unknown word at the top", "foo\nqq\n", 2, ""},
      {"an unknown word in a mode", "type\nA1 sc s\nfoo\nqq\n", 2, ""},
      {"an unknown word in help mode", "help\nfoo\nq\nqq\n", 2, nullptr},
      {"an ambiguous word", "k\nqq\n", 2, ""},
      {"a failed command", "type\nA1 sc s\nrealform\n1\nkgb\n/dev/full\nqq\n",
       2, "error: cannot write /dev/full: No space left on device\n"},
      {"end of input", "type\nA1 sc s\n", 1, endOfInput},
      {"end of input after an unknown word", "foo\n", 1, endOfInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const Session r = runProgram(dir, c.script);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(c.status, r.status);
    if (c.err != nullptr) {  // help mode writes its texts there
      EXPECT_EQ(c.err, r.err);
    }
  }
}

// The names in dir, but for the harness's files of the standard streams.
std::vector<std::string> filesIn(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (name != "stdout" && name != "stderr") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

const char* const readerGone =
    "error: cannot write the standard output: Broken pipe\n";

// Reads n bytes from fd, or up to its end.
void readBytes(int fd, std::size_t n) {
  char buf[100];
  while (n > 0) {
    const ssize_t got = read(fd, buf, std::min(n, sizeof buf));
    if (got <= 0) return;
    n -= static_cast<std::size_t>(got);
  }
}

// The reader takes the first 100 bytes and goes while the kgb listing (126
// KB, more than the pipe holds) is being written; the listing into a file
// that follows never runs.
TEST(ExitStatusTest, AReaderThatGoesStopsTheProgram) {
  int ends[2];
  ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
  ScratchDir dir;
  RunOptions options;
  options.standardOutput = ends[1];
  RunningProgram program(
      dir, "type\nE6 sc s\nrealform\n1\nkgb\n\nkgb\nkgb.txt\nqq\n", options);
  close(ends[1]);
  readBytes(ends[0], 100);
  close(ends[0]);
  const Session r = program.wait();
  EXPECT_EQ(0, r.signal);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(readerGone, r.err);
  EXPECT_EQ(std::vector<std::string>{"script"}, filesIn(dir));
}

// Reads fd until what has come, or up to its end.
void readUntil(int fd, const std::string& what) {
  std::string got;
  char c;
  while (got.find(what) == std::string::npos && read(fd, &c, 1) == 1)
    got += c;
}

void writeAll(int fd, const std::string& bytes) {
  ASSERT_EQ(ssize_t(bytes.size()), write(fd, bytes.data(), bytes.size()));
}

// The reader goes while the program waits for a line: the echo of that line
// fails, and nothing it asks for runs. klwrite has its matrix file open
// when it asks for the polynomial file; that file is removed. A file put
// in place before stays.
TEST(ExitStatusTest, AReaderThatGoesAtAPromptStopsBeforeTheNextLineRuns) {
  const std::string realForm = "type\nA1 sc s\nrealform\n1\n";
  typedef std::vector<std::string> Names;
  const struct {
    const char* what;
    std::string typed, prompt, next;
    Names files;
  } cases[] = {
      {"the command prompt", realForm, "real: ", "kgb\nkgb.txt\nqq\n",
       {"script"}},
      {"a question of a command", realForm + "klwrite\n1\nm.mat\n",
       "File name for polynomial output: ", "p.pol\nqq\n", {"script"}},
      {"a prompt after a listing into a file", realForm + "kgb\nkgb.txt\n",
       "kgb.txt\nreal: ", "kgb\nother.txt\nqq\n", {"kgb.txt", "script"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int in[2], out[2];
    ASSERT_EQ(0, pipe2(in, O_CLOEXEC));
    ASSERT_EQ(0, pipe2(out, O_CLOEXEC));
    ScratchDir dir;
    RunOptions options;
    options.standardInput = in[0];
    options.standardOutput = out[1];
    RunningProgram program(dir, "", options);
    close(in[0]);
    close(out[1]);
    writeAll(in[1], c.typed);
    readUntil(out[0], c.prompt);
    close(out[0]);
    writeAll(in[1], c.next);
    close(in[1]);
    const Session r = program.wait();
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(readerGone, r.err);
    EXPECT_EQ(c.files, filesIn(dir));
  }
}

// The writing end of a pipe or a socket pair, and the descriptor of its
// reader; -1, -1 when it cannot be made.
std::pair<int, int> channel(int socketType) {
  int ends[2];
  if (socketType == 0) {
    if (pipe2(ends, O_CLOEXEC) != 0) return {-1, -1};
  } else if (socketpair(AF_UNIX, socketType | SOCK_CLOEXEC, 0, ends) != 0) {
    return {-1, -1};
  }
  return {ends[1], ends[0]};
}

// Without a reader from the start the first write fails, the banner's: not
// even the first command runs. A socket whose peer has closed is such an
// output as much as a pipe.
TEST(ExitStatusTest, AStandardOutputWithoutReaderStopsBeforeTheFirstCommand) {
  const struct {
    const char* what;
    int socketType;  // 0: a pipe
  } cases[] = {
      {"a pipe", 0},
      {"a stream socket", SOCK_STREAM},
      {"a seqpacket socket", SOCK_SEQPACKET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::pair<int, int> ends = channel(c.socketType);
    ASSERT_LE(0, ends.first);
    close(ends.second);
    ScratchDir dir;
    RunOptions options;
    options.standardOutput = ends.first;
    const Session r = runProgram(
        dir, "type\nA1 sc s\nrealform\n1\nkgb\nkgb.txt\nqq\n", options);
    close(ends.first);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(readerGone, r.err);
    EXPECT_EQ(std::vector<std::string>{"script"}, filesIn(dir));
  }
}

// A terminal whose other side has closed refuses writes with EIO: its
// reader has gone too, and the line names that cause.
TEST(ExitStatusTest, ATerminalClosedOnItsOtherSideStopsTheProgram) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) GTEST_SKIP() << "no pseudo-terminal to be had";
  ASSERT_EQ(0, grantpt(master));
  ASSERT_EQ(0, unlockpt(master));
  const int terminal = open(ptsname(master), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_LE(0, terminal);
  close(master);
  ScratchDir dir;
  RunOptions options;
  options.standardOutput = terminal;
  const Session r = runProgram(
      dir, "type\nA1 sc s\nrealform\n1\nkgb\nkgb.txt\nqq\n", options);
  close(terminal);
  EXPECT_EQ(0, r.signal);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("error: cannot write the standard output: Input/output error\n",
            r.err);
  EXPECT_EQ(std::vector<std::string>{"script"}, filesIn(dir));
}

// A standard input that cannot be read is no end of input: the program
// ends naming the cause, and runs nothing more.
TEST(ExitStatusTest, AStandardInputThatCannotBeReadEndsTheProgram) {
  const struct {
    const char* what;
    const char* path;
    int flags;
    const char* err;
  } cases[] = {
      {"a directory", "/", O_RDONLY | O_DIRECTORY,
       "error: cannot read the standard input: Is a directory\n"},
      {"a descriptor not open for reading", "/dev/null", O_WRONLY,
       "error: cannot read the standard input: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int in = open(c.path, c.flags | O_CLOEXEC);
    ASSERT_LE(0, in);
    ScratchDir dir;
    RunOptions options;
    options.standardInput = in;
    const Session r = runProgram(dir, "", options);
    close(in);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ("empty: ", r.out.substr(r.out.rfind('\n') + 1));
  }
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() &&
         s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What a session writes on the standard error counts as what it writes on
// the standard output: lost there, it fails the session, which goes on to
// its end.
TEST(ExitStatusTest, AStandardErrorThatFailsFailsTheSession) {
  const std::string realForm = "type\nA1 sc s\nrealform\n1\n";
  const struct {
    const char* what;
    std::string script;
    int status;
  } cases[] = {
      {"nothing written there", realForm + "kgb\n\nqq\n", 0},
      {"a listing sent there", realForm + "kgb\n/dev/stderr\nqq\n", 2},
      {"a help text", "help\nkgb\nq\nqq\n", 2},
      {"the reason of a refused entry", "type\n?\nqq\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int err = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_LE(0, err);
    ScratchDir dir;
    RunOptions options;
    options.standardError = err;
    const Session r = runProgram(dir, c.script, options);
    close(err);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(c.status, r.status);
    EXPECT_TRUE(endsWith(r.out, ": qq\n")) << r.out;
  }
}

}  // namespace
}  // namespace kalvor
