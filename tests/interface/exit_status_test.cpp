// How the program ends, as a script sees it: the exit status of a session,
// and a standard output whose reader goes away, which stops the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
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
  const struct {
    const char* what;
    const char* script;
    int status;
  } cases[] = {
      {"a clean session", "type\nA1 sc s\ncmatrix\nqq\n", 0},
      {"an abandoned question", "type\n?\nqq\n", 0},
      {"an empty line in help mode", "help\n\nq\nqq\n", 0},
      {"an unknown word at the top", "foo\nqq\n", 2},
      {"an unknown word in a mode", "type\nA1 sc s\nfoo\nqq\n", 2},
      {"an unknown word in help mode", "help\nfoo\nq\nqq\n", 2},
      {"an ambiguous word", "k\nqq\n", 2},
      {"a failed command", "type\nA1 sc s\ncmatrix\n/dev/full\nqq\n", 2},
      {"end of input", "type\nA1 sc s\n", 1},
      {"end of input after an unknown word", "foo\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const Session r = runProgram(dir, c.script);
    EXPECT_EQ(0, r.signal);
    EXPECT_EQ(c.status, r.status);
  }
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
  EXPECT_FALSE(std::filesystem::exists(dir.file("kgb.txt")));
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE('.', e.path().filename().string()[0]) << e.path();
}

// Reads fd until what has come, or up to its end.
void readUntil(int fd, const std::string& what) {
  std::string got;
  char c;
  while (got.find(what) == std::string::npos && read(fd, &c, 1) == 1)
    got += c;
}

// The reader goes while the program waits at the prompt: the echo of the
// next line fails, and that line's command does not run.
TEST(ExitStatusTest, AReaderThatGoesAtThePromptStopsTheNextCommand) {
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
  const std::string first = "type\nA1 sc s\nrealform\n1\n";
  ASSERT_EQ(ssize_t(first.size()), write(in[1], first.data(), first.size()));
  readUntil(out[0], "real: ");
  close(out[0]);
  const std::string next = "kgb\nkgb.txt\nqq\n";
  ASSERT_EQ(ssize_t(next.size()), write(in[1], next.data(), next.size()));
  close(in[1]);
  const Session r = program.wait();
  EXPECT_EQ(0, r.signal);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(readerGone, r.err);
  EXPECT_FALSE(std::filesystem::exists(dir.file("kgb.txt")));
}

// Without a reader from the start the first write fails, the banner's: not
// even the first command runs.
TEST(ExitStatusTest, AStandardOutputWithoutReaderStopsBeforeTheFirstCommand) {
  int ends[2];
  ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
  close(ends[0]);
  ScratchDir dir;
  RunOptions options;
  options.standardOutput = ends[1];
  const Session r = runProgram(
      dir, "type\nA1 sc s\nrealform\n1\nkgb\nkgb.txt\nqq\n", options);
  close(ends[1]);
  EXPECT_EQ(0, r.signal);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ(readerGone, r.err);
  EXPECT_FALSE(std::filesystem::exists(dir.file("kgb.txt")));
}

// Other failures of the standard output are reported, from the first
// command that wrote to it on, and the session goes on to its end.
TEST(ExitStatusTest, OtherFailuresOfTheStandardOutputLetTheSessionGoOn) {
  const struct {
    const char* what;
    const char* path;
    int flags;
    const char* error;
  } cases[] = {
      {"a full device", "/dev/full", O_WRONLY,
       "error: cannot write the standard output: No space left on device\n"},
      {"a descriptor not open for writing", "/dev/null", O_RDONLY,
       "error: cannot write the standard output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int out = open(c.path, c.flags | O_CLOEXEC);
    ASSERT_LE(0, out);
    ScratchDir dir;
    RunOptions options;
    options.standardOutput = out;
    const Session r = runProgram(
        dir, "type\nA1 sc s\nrealform\n1\nkgb\nkgb.txt\nqq\n", options);
    close(out);
    EXPECT_EQ(2, r.status);
    EXPECT_EQ(0u, r.err.find(c.error)) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("kgb.txt")));
  }
}

}  // namespace
}  // namespace kalvor
