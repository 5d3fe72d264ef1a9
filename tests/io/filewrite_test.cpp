#include "filewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "gkmod/filekl_fixtures.h"
#include "io/filewrite_fixtures.h"

namespace kalvor {
namespace {

namespace fs = std::filesystem;
using testing_support::contents;
using testing_support::expectSameFile;
using testing_support::failure;
using testing_support::FileState;
using testing_support::openAndFinish;
using testing_support::ScratchDir;
using testing_support::stateOf;
using testing_support::temporaries;
using testing_support::writeThrough;

bool isRoot() { return ::geteuid() == 0; }

std::string directoryOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}

const char* const cannotBecomeUser = "cannot become the user";

// Runs f in a child process as user uid with group gid and the groups
// given, and returns what f returned. Only root can.
std::string runAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                  const std::function<std::string()>& f) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    std::string result = cannotBecomeUser;
    if (::setgroups(groups.size(), groups.data()) == 0 &&
        ::setgid(gid) == 0 && ::setuid(uid) == 0)
      result = f();
    if (::write(ends[1], result.data(), result.size()) < 0) _exit(1);
    _exit(0);
  }
  ::close(ends[1]);
  std::string result;
  char buf[512];
  ssize_t n;
  while ((n = ::read(ends[0], buf, sizeof buf)) > 0)
    result.append(buf, std::size_t(n));
  ::close(ends[0]);
  ::waitpid(pid, nullptr, 0);
  return result;
}

// A POSIX ACL as the kernel keeps it in an extended attribute: version 2,
// then per entry a 16-bit tag, 16-bit permissions and a 32-bit id.
enum AclTag { UserObj = 1, User = 2, GroupObj = 4, Mask = 0x10, Other = 0x20 };
const std::uint32_t NoId = 0xFFFFFFFF;

std::string aclValue(
    const std::vector<std::tuple<AclTag, unsigned, std::uint32_t>>& entries) {
  std::string v;
  const auto put = [&v](std::uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v += char((x >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  for (const auto& e : entries) {
    put(std::get<0>(e), 2);
    put(std::get<1>(e), 2);
    put(std::get<2>(e), 4);
  }
  return v;
}

// user::rw-, user:1234:rw-, group::r--, mask::rw-, other::r--
const std::string accessAcl = aclValue({{UserObj, 6, NoId},
                                        {User, 6, 1234},
                                        {GroupObj, 4, NoId},
                                        {Mask, 6, NoId},
                                        {Other, 4, NoId}});

bool setAttribute(const std::string& path, const char* name,
                  const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A mount that goes with the object.
class Mount {
 public:
  Mount(const std::string& source, const std::string& target,
        const char* type, unsigned long flags, const char* options)
      : d_target(target),
        d_mounted(::mount(source.c_str(), target.c_str(), type, flags,
                          options) == 0) {}
  ~Mount() {
    if (d_mounted) ::umount2(d_target.c_str(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool mounted() const { return d_mounted; }

 private:
  std::string d_target;
  bool d_mounted;
};

// Who can set up a kind of name.
enum Needs { Anyone, Root, SecondUser };

// Every kind of existing file: replaced by a new file where that file can
// be the same in all but its contents, else written in place. Either way
// the name holds the new contents and the file keeps its owner, group,
// mode, links and attributes.
TEST(WriteGuardTest, AWrittenFileKeepsWhatItWas) {
  const uid_t nobody = 65534;
  const gid_t shared = 1234;
  const struct Kind {
    const char* what;
    Needs needs;
    bool replaced;
    // Makes the old file and returns the name to write, or "" where the
    // file system cannot hold the kind.
    std::function<std::string(const ScratchDir&)> make;
    uid_t writer = 0;  // SecondUser: who writes
    gid_t writerGroup = 0;
  } kinds[] = {
      {"a file of its writer", Anyone, true,
       [](const ScratchDir& d) { return d.put("name", "old"); }},
      {"another owner", Root, true,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return ::chown(n.c_str(), 1234, 5678) == 0 &&
                        ::chmod(n.c_str(), 0640) == 0
                    ? n
                    : "";
       }},
      {"another group", Root, true,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return ::chown(n.c_str(), 0, 5678) == 0 ? n : "";
       }},
      {"set-id and sticky bits", Anyone, true,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return ::chmod(n.c_str(), 07754) == 0 ? n : "";
       }},
      {"an extended attribute", Anyone, true,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return setAttribute(n, "user.note", "kept") ? n : "";
       }},
      {"an access ACL", Anyone, true,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return setAttribute(n, "system.posix_acl_access", accessAcl) ? n : "";
       }},
      {"two hard links", Anyone, false,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return ::link(n.c_str(), d.file("other").c_str()) == 0 ? n : "";
       }},
      {"a chain of 40 links", Anyone, true,
       [](const ScratchDir& d) {
         d.put("file", "old");
         std::string to = "file";
         for (int i = 1; i <= 40; ++i) {
           const std::string link = "l" + std::to_string(i);
           fs::create_symlink(to, d.file(link));
           to = link;
         }
         return d.file(to);
       }},
      {"a descriptor of a deleted file", Anyone, false,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         const int fd = ::open(n.c_str(), O_RDONLY);  // open to the end
         return fd >= 0 && ::unlink(n.c_str()) == 0
                    ? "/proc/self/fd/" + std::to_string(fd)
                    : "";
       }},
      {"a 255-byte name", Anyone, true,
       [](const ScratchDir& d) { return d.put(std::string(255, 'n'), "old"); }},
      {"a group-shared file written by a member of the group", SecondUser,
       false,
       [](const ScratchDir& d) {
         const std::string n = d.put("name", "old");
         return ::chown(d.path().c_str(), 0, 1234) == 0 &&
                        ::chmod(d.path().c_str(), 02775) == 0 &&
                        ::chown(n.c_str(), 0, 1234) == 0 &&
                        ::chmod(n.c_str(), 0664) == 0
                    ? n
                    : "";
       },
       nobody, shared},
      {"another user's file in a sticky directory", SecondUser, false,
       [](const ScratchDir& d) {
         const std::string tmp = d.file("tmp");
         ::mkdir(tmp.c_str(), 0777);
         const std::string n = d.put("tmp/name", "old");
         return ::chmod(d.path().c_str(), 0755) == 0 &&
                        ::chmod(tmp.c_str(), 01777) == 0 &&
                        ::chown(n.c_str(), 1234, 1234) == 0 &&
                        ::chmod(n.c_str(), 0666) == 0
                    ? n
                    : "";
       },
       nobody, nobody},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    if (kind.needs != Anyone && !isRoot()) {
      std::cout << "[  SKIPPED ] " << kind.what << ": needs root\n";
      continue;
    }
    ScratchDir dir;
    const std::string name = kind.make(dir);
    if (name.empty()) {
      std::cout << "[  SKIPPED ] " << kind.what
                << ": the file system cannot hold it\n";
      continue;
    }
    const FileState before = stateOf(name);
    const std::string result =
        kind.needs == SecondUser
            ? runAs(kind.writer, kind.writerGroup, {kind.writerGroup},
                    [&] { return writeThrough(name, "new contents"); })
            : writeThrough(name, "new contents");
    if (result == cannotBecomeUser) {
      std::cout << "[  SKIPPED ] " << kind.what << ": " << result << "\n";
      continue;
    }
    EXPECT_EQ("", result);
    const FileState after = stateOf(name);
    EXPECT_EQ("new contents", after.contents);
    expectSameFile(before, after, kind.replaced);
    if (name.compare(0, 6, "/proc/") != 0) {
      EXPECT_TRUE(temporaries(directoryOf(name)).empty());
    }
    EXPECT_TRUE(temporaries(dir.path()).empty());
    EXPECT_FALSE(fs::exists(dir.file("name (deleted)")));
    if (before.links > 1) {
      EXPECT_EQ("new contents", contents(dir.file("other")));
    }
    for (int i = 1; fs::exists(dir.file("l" + std::to_string(i))); ++i)
      EXPECT_TRUE(fs::is_symlink(dir.file("l" + std::to_string(i))));
  }
}

// The inode flags of path (lsattr's letters as bits); false where the file
// system keeps none.
bool inodeFlags(const std::string& path, int& flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  const bool read = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return read;
}

bool setInodeFlags(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return set;
}

// A replaced file keeps its inode flags, as a file written by ">" does.
TEST(WriteGuardTest, InodeFlagsSurviveAReplacement) {
  ScratchDir dir;
  const std::string name = dir.put("name", "old");
  int flags = 0;
  const int kept = FS_NOATIME_FL | FS_NODUMP_FL | FS_SYNC_FL;  // A d S
  if (!inodeFlags(name, flags) || !setInodeFlags(name, flags | kept))
    GTEST_SKIP() << "no inode flags on this file system";
  ASSERT_TRUE(inodeFlags(name, flags));
  const FileState before = stateOf(name);
  EXPECT_EQ("", writeThrough(name, "new contents"));
  int after = 0;
  ASSERT_TRUE(inodeFlags(name, after));
  EXPECT_EQ(flags, after);
  EXPECT_EQ(kept, after & kept);
  expectSameFile(before, stateOf(name), true);
}

// The new file gets what the old one is when the write ends, as a file
// written in place by ">" would: a change of mode or attributes made
// meanwhile is kept.
TEST(WriteGuardTest, TheIdentityGivenIsTheOldFilesAtTheEnd) {
  ScratchDir dir;
  const std::string name = dir.put("name", "old");
  ASSERT_EQ(0, ::chmod(name.c_str(), 04755));
  const bool attributes = setAttribute(name, "user.note", "at the start");
  filewrite::WriteGuard guard;
  ASSERT_TRUE(guard.open(name));
  guard.stream() << "new contents";
  ASSERT_EQ(0, ::chmod(name.c_str(), 0700));
  if (attributes) {
    ASSERT_TRUE(setAttribute(name, "user.note", "at the end"));
  }
  const FileState changed = stateOf(name);
  guard.commit();
  const FileState after = stateOf(name);
  EXPECT_EQ("new contents", after.contents);
  EXPECT_EQ(0700u, after.mode & 07777);
  expectSameFile(changed, after, true);
}

// Clears the flags of a directory when it goes, so that it can be removed.
class FlagsCleared {
 public:
  explicit FlagsCleared(std::string path) : d_path(std::move(path)) {}
  ~FlagsCleared() { setInodeFlags(d_path, 0); }
  FlagsCleared(const FlagsCleared&) = delete;
  FlagsCleared& operator=(const FlagsCleared&) = delete;

 private:
  std::string d_path;
};

// In an append-only directory no temporary could be removed or renamed:
// an existing file is written in place and a new one made under its name,
// and nothing else is left there.
TEST(WriteGuardTest, AnAppendOnlyDirectoryGetsNoTemporary) {
  if (!isRoot()) GTEST_SKIP() << "append-only directories need root";
  ScratchDir dir;
  const std::string sub = dir.file("log");
  ASSERT_EQ(0, ::mkdir(sub.c_str(), 0755));
  const std::string old = dir.put("log/old", "old");
  int flags = 0;
  const FlagsCleared cleared(sub);
  if (!inodeFlags(sub, flags) || !setInodeFlags(sub, flags | FS_APPEND_FL))
    GTEST_SKIP() << "no append-only directories on this file system";
  const FileState before = stateOf(old);
  EXPECT_EQ("", writeThrough(old, "new contents"));
  EXPECT_EQ("", writeThrough(sub + "/new", "new file"));
  const FileState after = stateOf(old);
  EXPECT_EQ("new contents", after.contents);
  expectSameFile(before, after, false);
  EXPECT_EQ("new file", contents(sub + "/new"));
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(sub))
    entries.push_back(e.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ((std::vector<std::string>{"new", "old"}), entries);
}

// A file mounted over a name cannot be renamed onto: it is written in
// place, and what the name shows keeps all but its contents.
TEST(WriteGuardTest, ABindMountedFileIsWrittenInPlace) {
  if (!isRoot()) GTEST_SKIP() << "mounts need root";
  ScratchDir dir;
  const std::string source = dir.put("source", "old"),
                    name = dir.put("name", "hidden");
  const Mount bind(source, name, nullptr, MS_BIND, nullptr);
  if (!bind.mounted()) GTEST_SKIP() << "no bind mounts here";
  const FileState before = stateOf(name);
  EXPECT_EQ("", writeThrough(name, "new contents"));
  const FileState after = stateOf(name);
  EXPECT_EQ("new contents", after.contents);
  expectSameFile(before, after, false);
  EXPECT_EQ("new contents", contents(source));
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

// Written in place, a file keeps its old contents until the first byte;
// a failure after that leaves it empty, never removed.
TEST(WriteGuardTest, AFailedWriteInPlaceLeavesTheFileEmpty) {
  for (const bool written : {false, true}) {
    SCOPED_TRACE(written ? "failed after writing" : "dropped unwritten");
    ScratchDir dir;
    const std::string name = dir.put("name", "old");
    ASSERT_EQ(0, ::link(name.c_str(), dir.file("other").c_str()));
    {
      filewrite::WriteGuard guard;
      ASSERT_TRUE(guard.open(name));
      if (written) {
        guard.stream() << std::string(100000, 'x');
        EXPECT_EQ("cannot write " + name +
                      ": stopped; the file, written in place, is left empty",
                  failure([&] { guard.fail("stopped"); }));
      }
    }
    EXPECT_EQ(written ? "" : "old", contents(name));
    EXPECT_EQ(2u, stateOf(name).links);
  }
}

// A name not yet taken gets what ">" would give it: here the group of a
// set-group-id directory and the directory's default ACL.
TEST(WriteGuardTest, ANewFileIsMadeAsTheShellMakesOne) {
  ScratchDir dir;
  const std::string sub = dir.file("shared");
  ASSERT_EQ(0, ::mkdir(sub.c_str(), 0775));
  if (isRoot()) {
    ASSERT_EQ(0, ::chown(sub.c_str(), 0, 5678));
  }
  ASSERT_EQ(0, ::chmod(sub.c_str(), 02775));
  const std::string defaultAcl = aclValue({{UserObj, 7, NoId},
                                           {User, 6, 1234},
                                           {GroupObj, 5, NoId},
                                           {Mask, 7, NoId},
                                           {Other, 4, NoId}});
  if (!setAttribute(sub, "system.posix_acl_default", defaultAcl))
    GTEST_SKIP() << "no ACLs on this file system";
  const std::string reference = sub + "/reference", name = sub + "/new";
  const int made = ::open(reference.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(made, 0);
  ::close(made);
  EXPECT_EQ("", writeThrough(name, "new contents"));
  const FileState expected = stateOf(reference), got = stateOf(name);
  EXPECT_EQ(expected.owner, got.owner);
  EXPECT_EQ(expected.group, got.group);
  EXPECT_EQ(expected.mode, got.mode);
  EXPECT_EQ(expected.attributes, got.attributes);
  EXPECT_EQ(1u, expected.attributes.count("system.posix_acl_access"));
  EXPECT_EQ("new contents", got.contents);
}

// No inode left for the temporary: the write fails with that cause and
// the old file stays whole (it is not written in place).
TEST(WriteGuardTest, AFileSystemWithoutFreeInodesKeepsTheOldFile) {
  if (!isRoot()) GTEST_SKIP() << "mounting a file system needs root";
  ScratchDir dir;
  const std::string root = dir.file("fs");
  ASSERT_EQ(0, ::mkdir(root.c_str(), 0755));
  const Mount tmpfs("none", root, "tmpfs", 0, "size=64k,nr_inodes=16");
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string name = root + "/name";
  std::ofstream(name) << "old";
  for (int i = 0;; ++i) {
    const std::string filler = root + "/f" + std::to_string(i);
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) break;
    ::close(fd);
  }
  EXPECT_EQ("cannot write " + name + ": No space left on device",
            writeThrough(name, "new contents"));
  EXPECT_EQ("old", contents(name));
  EXPECT_TRUE(temporaries(root).empty());
}

// Every kind of name with every way its write may end: only a committed
// write changes what the name holds, a link stays a link, and no temporary
// file is left.
TEST(WriteGuardTest, ANameHoldsItsOldFileOrTheWholeNewOne) {
  enum Name { New, Regular, Link, DanglingLink };
  enum End { Committed, Failed, Dropped, FailedAfterFinish };
  for (const Name kind : {New, Regular, Link, DanglingLink})
    for (const End end : {Committed, Failed, Dropped, FailedAfterFinish}) {
      SCOPED_TRACE("name kind " + std::to_string(kind) + ", end " +
                   std::to_string(end));
      ScratchDir dir;
      const std::string name = dir.file("name"), target = dir.file("target");
      if (kind == Regular) dir.put("name", "old");
      if (kind == Link) dir.put("target", "old");
      if (kind == Link || kind == DanglingLink)
        fs::create_symlink("target", name);
      if (kind == Regular) ::chmod(name.c_str(), 0640);
      if (kind == Link) ::chmod(target.c_str(), 0604);
      {
        filewrite::WriteGuard guard;
        ASSERT_TRUE(guard.open(name));
        guard.stream() << "new contents";
        if (end == Committed) guard.commit();
        if (end == Failed) {
          EXPECT_EQ("cannot write " + name + ": Block too long",
                    failure([&] { guard.fail("Block too long"); }));
        }
        if (end == FailedAfterFinish) {
          guard.finish();
          EXPECT_THROW(guard.fail("later"), std::runtime_error);
        }
      }
      const bool isLink = kind == Link || kind == DanglingLink;
      EXPECT_EQ(isLink, fs::is_symlink(name));
      const bool made = kind == New || kind == DanglingLink;
      EXPECT_EQ(end == Committed || !made, fs::exists(name));
      EXPECT_EQ(end == Committed ? "new contents" : made ? "" : "old",
                contents(name));
      const unsigned mode = kind == Regular ? 0640 : kind == Link ? 0604 : 0;
      if (end == Committed && mode != 0) {
        EXPECT_EQ(mode, stateOf(name).mode & 07777);
      }
      EXPECT_TRUE(temporaries(dir.path()).empty());
    }
}

TEST(WriteGuardTest, ANewFileGetsThePermissionsOfACreatedFile) {
  ScratchDir dir;
  const std::string name = dir.file("new"), plain = dir.file("plain");
  const mode_t saved = ::umask(027);
  EXPECT_EQ("", writeThrough(name, ""));
  std::ofstream(plain).close();
  ::umask(saved);
  EXPECT_EQ(stateOf(plain).mode, stateOf(name).mode);
  EXPECT_EQ(0640u, stateOf(name).mode & 0777);
}

TEST(WriteGuardTest, ANameThatCannotBeWrittenIsNotOpened) {
  ScratchDir dir;
  std::string to = "nothing";
  for (int i = 1; i <= 41; ++i) {  // one link more than open follows
    const std::string link = "l" + std::to_string(i);
    fs::create_symlink(to, dir.file(link));
    to = link;
  }
  const struct {
    std::string name;
    bool asRoot;  // root may write any file
  } cases[] = {{dir.file("missing/sub"), true}, {dir.path(), true},
               {dir.file("loop"), true},        {dir.file("l41"), true},
               {dir.file("readonly/sub"), true}, {dir.file("readonly"), false}};
  fs::create_symlink("loop", dir.file("loop"));
  dir.put("readonly", "kept");
  ::chmod(dir.file("readonly").c_str(), 0444);
  for (const auto& c : cases) {
    if (!c.asRoot && isRoot()) continue;
    SCOPED_TRACE(c.name);
    filewrite::WriteGuard guard;
    EXPECT_FALSE(guard.open(c.name));
    EXPECT_FALSE(guard.isOpen());
  }
  EXPECT_EQ("kept", contents(dir.file("readonly")));
  EXPECT_TRUE(fs::is_symlink(dir.file("loop")));
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

// A relative link whose text (4,087 bytes) and directory together are
// longer than a path may be: followed as the kernel follows it, one
// component after the other.
TEST(WriteGuardTest, ALinkLongerThanAPathWithItsDirectoryIsFollowed) {
  ScratchDir dir;
  const std::string component(254, 'd');
  std::vector<int> levels{::open(dir.path().c_str(), O_PATH | O_DIRECTORY)};
  std::string text;
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(0, ::mkdirat(levels.back(), component.c_str(), 0755));
    levels.push_back(
        ::openat(levels.back(), component.c_str(), O_PATH | O_DIRECTORY));
    ASSERT_GE(levels.back(), 0);
    text += component + "/";
  }
  const int old = ::openat(levels.back(), "target", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(3, ::write(old, "old", 3));
  ::close(old);
  text += "target";
  const std::string name = dir.file("link");
  ASSERT_GT(dir.path().size() + 1 + text.size(), std::size_t(PATH_MAX));
  ASSERT_EQ(0, ::symlink(text.c_str(), name.c_str()));
  EXPECT_EQ("", writeThrough(name, "new contents"));
  EXPECT_EQ("new contents", contents(name));
  EXPECT_TRUE(fs::is_symlink(name));
  // Too deep for a removal by path.
  ::unlinkat(levels.back(), "target", 0);
  for (std::size_t i = levels.size() - 1; i > 0; --i) {
    ::close(levels[i]);
    ::unlinkat(levels[i - 1], component.c_str(), AT_REMOVEDIR);
  }
  ::close(levels[0]);
}

TEST(WriteGuardTest, AStreamThatFailsOnlyAtItsCloseIsReported) {
  // A few bytes stay in the buffer, so every write succeeds and only the
  // end of the write finds the device full.
  filewrite::WriteGuard guard;
  ASSERT_TRUE(guard.open("/dev/full"));
  guard.stream() << "block";
  ASSERT_TRUE(guard.stream().good());
  EXPECT_EQ("cannot write /dev/full: No space left on device",
            failure([&] { guard.commit(); }));
  EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed
}

// Which names are the file a guard writes: its name, a link to it, another
// name of it, but not a device, even one named twice.
TEST(WriteGuardTest, WritesTellsTheSameRegularFile) {
  ScratchDir dir;
  dir.put("old", "x");
  dir.put("hard", "x");
  ASSERT_EQ(0, ::link(dir.file("hard").c_str(), dir.file("hard2").c_str()));
  fs::create_symlink("old", dir.file("link"));
  fs::create_symlink("new", dir.file("dangling"));
  const struct {
    std::string opened, named;
    bool same;
  } cases[] = {
      {dir.file("old"), dir.file("old"), true},
      {dir.file("old"), dir.path() + "/./old", true},
      {dir.file("old"), dir.file("link"), true},
      {dir.file("link"), dir.file("old"), true},
      {dir.file("old"), dir.file("hard"), false},
      {dir.file("hard"), dir.file("hard2"), true},  // written in place
      {dir.file("new"), dir.file("new"), true},
      {dir.file("new"), dir.file("dangling"), true},
      {dir.file("new"), dir.file("other"), false},
      {dir.file("old"), "/dev/null", false},
      {"/dev/null", "/dev/null", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opened + " then " + c.named);
    filewrite::WriteGuard guard;
    ASSERT_TRUE(guard.open(c.opened));
    EXPECT_EQ(c.same, guard.writes(c.named));
  }
}

// A name for the program's own standard output is that stream: written in
// order with the rest, and never rewound.
TEST(WriteGuardTest, TheStandardOutputByNameIsTheStream) {
  ::testing::internal::CaptureStdout();
  std::cout << "before ";
  std::string refusedSeek;
  {
    filewrite::WriteGuard guard;
    if (guard.open("/dev/stdout")) {
      guard.stream() << "listing ";
      std::cout << "between ";
      guard.stream() << "end ";
      guard.stream().seekp(0);
      refusedSeek = guard.stream().fail() ? "refused" : "done";
      guard.stream().clear();
      guard.commit();
    }
  }
  std::cout << "after";
  EXPECT_EQ("before listing between end after",
            ::testing::internal::GetCapturedStdout());
  EXPECT_EQ("refused", refusedSeek);
}

// The stream of a file tells and seeks its positions as a string stream
// does, through writes longer than its buffer, and holds the same bytes.
TEST(WriteGuardTest, AFileHoldsWhatAStringStreamWouldAfterWritesAndSeeks) {
  std::mt19937 random(20261227);
  ScratchDir dir;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("seed 20261227, round " + std::to_string(round));
    std::ostringstream expected;
    filewrite::WriteGuard guard;
    ASSERT_TRUE(guard.open(dir.file("f")));
    std::ostream& got = guard.stream();
    for (int step = 0; step < 30; ++step) {
      const unsigned what = random() % 10;
      if (what < 6) {
        const std::size_t n = random() % (what == 0 ? 200000 : 100);
        const std::string piece(n, char('a' + random() % 26));
        expected << piece;
        got << piece;
      } else if (what < 8) {
        const char c = char('A' + random() % 26);
        expected << c << std::endl;
        got << c << std::endl;
      } else if (what == 8) {
        ASSERT_EQ(expected.tellp(), got.tellp());
      } else {
        const std::streamoff to = random() % (1 + std::streamoff(expected.tellp()));
        expected.seekp(to);
        got.seekp(to);
      }
    }
    guard.commit();
    EXPECT_TRUE(contents(dir.file("f")) == expected.str());
  }
}

// A second rename that fails puts the first file back: the two names keep
// their old pair, the first even its inode.
TEST(PublishTogetherTest, AFailedSecondRenameKeepsTheOldPair) {
  ScratchDir dir;
  const std::string matrix = dir.put("pair.mat", "old matrix"),
                    polynomials = dir.put("pair.pol", "old polynomials");
  const FileState before = stateOf(matrix);
  filewrite::WriteGuard first, second;
  openAndFinish(first, matrix, "new matrix");
  openAndFinish(second, polynomials, "new polynomials");
  // A directory in the way of the second rename.
  ASSERT_EQ(0, ::unlink(polynomials.c_str()));
  ASSERT_EQ(0, ::mkdir(polynomials.c_str(), 0755));
  dir.put("pair.pol/inside", "");
  EXPECT_NE("", failure([&] { filewrite::publishTogether(first, second); }));
  const FileState after = stateOf(matrix);
  EXPECT_EQ("old matrix", after.contents);
  expectSameFile(before, after, false);
  EXPECT_TRUE(fs::is_directory(polynomials));
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

TEST(PublishTogetherTest, BothNamesChangeTogether) {
  ScratchDir dir;
  const std::string matrix = dir.put("pair.mat", "old matrix"),
                    polynomials = dir.file("new.pol");
  {
    filewrite::WriteGuard first, second;
    openAndFinish(first, matrix, "new matrix");
    openAndFinish(second, polynomials, "new polynomials");
    filewrite::publishTogether(first, second);
  }
  EXPECT_EQ("new matrix", contents(matrix));
  EXPECT_EQ("new polynomials", contents(polynomials));
  EXPECT_EQ(1u, stateOf(matrix).links);
  EXPECT_TRUE(temporaries(dir.path()).empty());
}

}  // namespace
}  // namespace kalvor
