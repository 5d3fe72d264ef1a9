// Renames that fail or are interrupted where they cannot be made to on
// purpose: this binary is linked with renameat wrapped, so that a test can
// refuse one of the program's renames or raise a signal inside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "filewrite.h"
#include "gkmod/filekl_fixtures.h"
#include "io/filewrite_fixtures.h"

extern "C" int __real_renameat(int, const char*, int, const char*);

namespace {

// What the wrapped renameat does at its call number failAt (from 1): fail
// with error, or raise signal and then rename.
int renameCalls = 0;
int failAt = 0;
int error = 0;
int signalAt = 0;

}  // namespace

extern "C" int __wrap_renameat(int from, const char* old, int to,
                               const char* name) {
  ++renameCalls;
  if (renameCalls == failAt) {
    errno = error;
    return -1;
  }
  if (renameCalls == failAt + 1 && signalAt != 0) std::raise(signalAt);
  return __real_renameat(from, old, to, name);
}

namespace kalvor {
namespace {

using testing_support::contents;
using testing_support::expectSameFile;
using testing_support::FileState;
using testing_support::openAndFinish;
using testing_support::ScratchDir;
using testing_support::stateOf;
using testing_support::temporaries;

void inject(int call, int cause, int signal = 0) {
  renameCalls = 0;
  failAt = call;
  error = cause;
  signalAt = signal;
}

// The pair klwrite writes, both names holding an old file.
struct Pair {
  ScratchDir dir;
  std::string matrix = dir.put("pair.mat", "old matrix");
  std::string polynomials = dir.put("pair.pol", "old polynomials");
  FileState matrixBefore = stateOf(matrix);
  FileState polynomialsBefore = stateOf(polynomials);

  // Writes both and publishes them together; "" or the failure.
  std::string publish() {
    try {
      filewrite::WriteGuard first, second;
      openAndFinish(first, matrix, "new matrix");
      openAndFinish(second, polynomials, "new polynomials");
      filewrite::publishTogether(first, second);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

// A rename refused for a reason of structure (another file system, a
// mount, a sticky directory): the finished file is copied in place, so the
// name keeps its inode.
TEST(RefusedRenameTest, TheFileIsCopiedInPlace) {
  for (const int cause : {EXDEV, EBUSY, EPERM}) {
    SCOPED_TRACE(std::strerror(cause));
    ScratchDir dir;
    const std::string name = dir.put("name", "old");
    const FileState before = stateOf(name);
    inject(1, cause);
    EXPECT_EQ("", testing_support::writeThrough(name, "new contents"));
    const FileState after = stateOf(name);
    EXPECT_EQ("new contents", after.contents);
    expectSameFile(before, after, false);
    EXPECT_TRUE(temporaries(dir.path()).empty());
  }
}

TEST(RefusedRenameTest, AnotherFailureKeepsTheOldFile) {
  ScratchDir dir;
  const std::string name = dir.put("name", "old");
  inject(1, EIO);
  EXPECT_EQ("cannot write " + name + ": Input/output error",
            testing_support::writeThrough(name, "new contents"));
  EXPECT_EQ("old", contents(name));
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

// klwrite's second rename failing after the first succeeded: the old
// matrix file comes back, inode and all; the old polynomial file stays.
TEST(PairRenameTest, AFailedSecondRenamePutsTheFirstBack) {
  Pair pair;
  inject(2, EIO);
  EXPECT_EQ("cannot write " + pair.polynomials + ": Input/output error",
            pair.publish());
  const FileState matrix = stateOf(pair.matrix);
  EXPECT_EQ("old matrix", matrix.contents);
  expectSameFile(pair.matrixBefore, matrix, false);
  EXPECT_EQ("old polynomials", contents(pair.polynomials));
  EXPECT_TRUE(temporaries(pair.dir.path()).empty());
}

TEST(PairRenameTest, ARefusedSecondRenameIsCopiedInPlace) {
  Pair pair;
  inject(2, EXDEV);
  EXPECT_EQ("", pair.publish());
  EXPECT_EQ("new matrix", contents(pair.matrix));
  const FileState polynomials = stateOf(pair.polynomials);
  EXPECT_EQ("new polynomials", polynomials.contents);
  expectSameFile(pair.polynomialsBefore, polynomials, false);
  EXPECT_EQ(1u, stateOf(pair.matrix).links);
  EXPECT_TRUE(temporaries(pair.dir.path()).empty());
}

// A terminating signal between the two renames waits for the second: the
// program ends by it with both files in place.
TEST(PairRenameTest, ASignalBetweenTheRenamesComesAfterBoth) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    Pair pair;
    const pid_t child = fork();
    if (child == 0) {
      std::signal(signal, SIG_DFL);
      filewrite::removeUnfinishedOnSignals();
      inject(0, 0, signal);  // raised inside the first rename
      pair.publish();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_EQ("new matrix", contents(pair.matrix));
    EXPECT_EQ("new polynomials", contents(pair.polynomials));
    EXPECT_TRUE(temporaries(pair.dir.path()).empty());
  }
}

}  // namespace
}  // namespace kalvor
