// What another user may do while a file is written, and failures of the
// calls that give a new file its identity, made to happen at a chosen call:
// this binary is linked with fsync, fchown, fsetxattr, openat and unlinkat
// wrapped.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "filewrite.h"
#include "gkmod/filekl_fixtures.h"
#include "io/filewrite_fixtures.h"

extern "C" {
int __real_fsync(int);
int __real_fchown(int, uid_t, gid_t);
int __real_fsetxattr(int, const char*, const void*, size_t, int);
int __real_openat(int, const char*, int, ...);
int __real_unlinkat(int, const char*, int);
}

namespace {

// Run at the next fsync, which a guard calls when the file is written and
// about to be checked: the moment another user acts.
std::function<void()> atFsync;

// Which call of fchown or fsetxattr (from 1) fails, and with what.
struct Injected {
  int call = 0;
  int error = 0;
  int calls = 0;

  bool fails() { return ++calls == call; }
};
Injected fchownFailure, fsetxattrFailure, unlinkatFailure;

// The modes the files made so far were created with, by name.
std::vector<std::pair<std::string, mode_t>> created;

}  // namespace

extern "C" int __wrap_fsync(int descriptor) {
  if (atFsync) {
    const std::function<void()> act = atFsync;
    atFsync = nullptr;
    act();
  }
  return __real_fsync(descriptor);
}

extern "C" int __wrap_fchown(int descriptor, uid_t owner, gid_t group) {
  if (fchownFailure.fails()) {
    errno = fchownFailure.error;
    return -1;
  }
  return __real_fchown(descriptor, owner, group);
}

extern "C" int __wrap_fsetxattr(int descriptor, const char* name,
                                const void* value, size_t size, int flags) {
  if (fsetxattrFailure.fails()) {
    errno = fsetxattrFailure.error;
    return -1;
  }
  return __real_fsetxattr(descriptor, name, value, size, flags);
}

extern "C" int __wrap_unlinkat(int directory, const char* name, int flags) {
  if (unlinkatFailure.fails()) {
    errno = unlinkatFailure.error;
    return -1;
  }
  return __real_unlinkat(directory, name, flags);
}

extern "C" int __wrap_openat(int directory, const char* name, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = mode_t(va_arg(arguments, int));
    va_end(arguments);
    created.emplace_back(name, mode);
  }
  return __real_openat(directory, name, flags, mode);
}

namespace kalvor {
namespace {

namespace fs = std::filesystem;
using testing_support::contents;
using testing_support::expectSameFile;
using testing_support::FileState;
using testing_support::ScratchDir;
using testing_support::stateOf;
using testing_support::temporaries;
using testing_support::writeThrough;

void injectNone() {
  atFsync = nullptr;
  fchownFailure = Injected();
  fsetxattrFailure = Injected();
  unlinkatFailure = Injected();
  created.clear();
}

// The temporary being written in dir.
std::string temporaryIn(const std::string& dir) {
  const std::vector<std::string> t = temporaries(dir);
  return t.size() == 1 ? dir + "/" + t[0] : "";
}

// home/sub/out.txt, with home the other user's: while the file is being
// written that user moves sub away, makes a new sub, and in the moved one
// puts a link to a secret file in place of the temporary or of out.txt.
// The writer neither reads nor writes through the link, and says so.
TEST(SwappedNameTest, TheWriteFailsAndNothingGoesThroughTheLink) {
  const struct {
    const char* what;
    bool temporary;  // the temporary replaced, else out.txt
    const char* error;
  } cases[] = {
      {"out.txt replaced by a link", false,
       "the file was moved or replaced while it was written"},
      {"the temporary replaced by a link", true,
       "was moved or replaced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    injectNone();
    ScratchDir dir;
    const std::string home = dir.file("home"), sub = home + "/sub",
                      moved = home + "/sub2";
    ASSERT_EQ(0, ::mkdir(home.c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(sub.c_str(), 0700));
    const std::string name = dir.put("home/sub/out.txt", "old");
    const std::string secret = dir.put("secret", "secret");
    ASSERT_EQ(0, ::chmod(secret.c_str(), 0600));
    std::string temporary;
    atFsync = [&] {
      temporary = fs::path(temporaryIn(sub)).filename().string();
      fs::rename(sub, moved);
      fs::create_directory(sub);
      const std::string replaced =
          moved + "/" + (c.temporary ? temporary : "out.txt");
      fs::remove(replaced);
      fs::create_symlink(secret, replaced);
    };
    const std::string result = writeThrough(name, "chosen by the other user");
    EXPECT_NE(std::string::npos, result.find("cannot write " + name + ": "))
        << result;
    EXPECT_NE(std::string::npos, result.find(c.error)) << result;
    EXPECT_EQ("secret", contents(secret));
    EXPECT_EQ(0600u, stateOf(secret).mode & 07777);
    EXPECT_TRUE(fs::is_empty(sub));
    EXPECT_TRUE(fs::is_symlink(moved + "/" +
                               (c.temporary ? temporary : "out.txt")));
    if (c.temporary) {
      EXPECT_EQ("old", contents(moved + "/out.txt"));
    } else {
      EXPECT_TRUE(temporaries(moved).empty());
    }
  }
}

// Giving the temporary the old file's identity fails: for want of
// resources the write fails and the old file stays; where the identity
// cannot be given the file is written in place, at the start as at the
// end (there by a copy).
TEST(IdentityFailureTest, OnlyACauseOfIdentityWritesInPlace) {
  const struct {
    const char* what;
    Injected* call;
    int number;  // the call's, from 1: the first at the start, then the end
    int error;
    bool needsRoot;  // fchown is called only for another owner
    bool written;    // else the old file stays and the write fails
  } cases[] = {
      {"fsetxattr: no room", &fsetxattrFailure, 1, ENOSPC, false, false},
      {"fsetxattr: no quota", &fsetxattrFailure, 1, EDQUOT, false, false},
      {"fsetxattr at the end: no room", &fsetxattrFailure, 2, ENOSPC, false,
       false},
      {"fchown: no quota", &fchownFailure, 1, EDQUOT, true, false},
      {"fsetxattr: refused", &fsetxattrFailure, 1, EPERM, false, true},
      {"fsetxattr: not supported", &fsetxattrFailure, 1, ENOTSUP, false, true},
      {"fsetxattr at the end: refused", &fsetxattrFailure, 2, EPERM, false,
       true},
      {"fchown: refused", &fchownFailure, 1, EPERM, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) {
      std::cout << "[  SKIPPED ] " << c.what << ": needs root\n";
      continue;
    }
    injectNone();
    ScratchDir dir;
    const std::string name = dir.put("name", std::string(50000, 'o'));
    if (::setxattr(name.c_str(), "user.note", "kept", 4, 0) != 0) {
      std::cout << "[  SKIPPED ] " << c.what << ": no attributes here\n";
      continue;
    }
    if (c.needsRoot) {
      ASSERT_EQ(0, ::chown(name.c_str(), 1234, 5678));
    }
    const FileState before = stateOf(name);
    c.call->call = c.number;
    c.call->error = c.error;
    const std::string result = writeThrough(name, "new contents");
    const FileState after = stateOf(name);
    if (c.written) {
      EXPECT_EQ("", result);
      EXPECT_EQ("new contents", after.contents);
    } else {
      EXPECT_EQ("cannot write " + name + ": " + std::strerror(c.error),
                result);
      EXPECT_TRUE(before.contents == after.contents);
    }
    expectSameFile(before, after, false);
    EXPECT_TRUE(temporaries(dir.path()).empty());
  }
  injectNone();
}

// The temporary that replaces a file is made no more open than 0600; a new
// name is made as ">" makes it.
TEST(TemporaryModeTest, AReplacementStartsPrivate) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over a 0644 file" : "a new name");
    injectNone();
    ScratchDir dir;
    const std::string name = dir.file("name");
    if (existing) {
      dir.put("name", "old");
      ASSERT_EQ(0, ::chmod(name.c_str(), 0644));
    }
    EXPECT_EQ("", writeThrough(name, "new contents"));
    ASSERT_EQ(1u, created.size());
    EXPECT_EQ(0, created[0].first.rfind(".name.", 0)) << created[0].first;
    EXPECT_EQ(existing ? 0600u : 0666u, created[0].second);
    if (existing) {
      EXPECT_EQ(0644u, stateOf(name).mode & 07777);
    }
  }
  injectNone();
}

// A temporary that cannot be removed is not left unsaid.
TEST(LeftTemporaryTest, ATemporaryThatCannotBeRemovedIsReported) {
  injectNone();
  ScratchDir dir;
  const std::string name = dir.put("name", "old");
  std::string temporary;
  ::testing::internal::CaptureStderr();
  {
    filewrite::WriteGuard guard;
    ASSERT_TRUE(guard.open(name));
    temporary = temporaryIn(dir.path());
    guard.stream() << "new contents";
    unlinkatFailure.call = 1;
    unlinkatFailure.error = EPERM;
    EXPECT_THROW(guard.fail("stopped"), std::runtime_error);
  }
  EXPECT_EQ("cannot remove " + temporary + ": Operation not permitted\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ("old", contents(name));
  EXPECT_TRUE(fs::exists(temporary));
  injectNone();
}

}  // namespace
}  // namespace kalvor
