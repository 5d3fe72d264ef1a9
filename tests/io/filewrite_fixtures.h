// What the tests of output files compare: everything a file is besides its
// name (contents, owner, group, mode, links, inode, extended attributes),
// and writes through a guard.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "filewrite.h"
#include "gkmod/filekl_fixtures.h"

namespace kalvor {
namespace testing_support {

struct FileState {
  std::string contents;
  uid_t owner;
  gid_t group;
  mode_t mode;
  nlink_t links;
  ino_t inode;
  std::map<std::string, std::string> attributes;
};

// The file path leads to, links followed.
inline FileState stateOf(const std::string& path) {
  FileState s{contents(path), 0, 0, 0, 0, 0, {}};
  struct stat st;
  EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
  s.owner = st.st_uid;
  s.group = st.st_gid;
  s.mode = st.st_mode;
  s.links = st.st_nlink;
  s.inode = st.st_ino;
  char names[4096];
  const ssize_t n = ::listxattr(path.c_str(), names, sizeof names);
  for (ssize_t p = 0; p < n;) {
    const std::string name(&names[p]);
    char value[4096];
    const ssize_t size =
        ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
    s.attributes[name] = std::string(value, size > 0 ? std::size_t(size) : 0);
    p += ssize_t(name.size()) + 1;
  }
  return s;
}

// Expects after to be before but for its contents, and for its inode
// exactly when the file was replaced.
inline void expectSameFile(const FileState& before, const FileState& after,
                           bool replaced) {
  EXPECT_EQ(before.owner, after.owner);
  EXPECT_EQ(before.group, after.group);
  EXPECT_EQ(before.mode, after.mode);
  EXPECT_EQ(before.links, after.links);
  EXPECT_EQ(before.attributes, after.attributes);
  EXPECT_EQ(replaced, before.inode != after.inode);
}

// The temporary files left in dir: names beginning with '.'.
inline std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> t;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.')
      t.push_back(e.path().filename().string());
  return t;
}

// The message of the std::runtime_error that f throws, or "" when none.
template <typename F>
std::string failure(F f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Writes text to name through a guard and commits it. "" on success, else
// "not opened" or the failure's message.
inline std::string writeThrough(const std::string& name,
                                const std::string& text) {
  try {
    filewrite::WriteGuard guard;
    if (!guard.open(name)) return "not opened";
    guard.stream() << text;
    guard.commit();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// guard opened on name, given text and finished.
inline void openAndFinish(filewrite::WriteGuard& guard,
                          const std::string& name, const std::string& text) {
  ASSERT_TRUE(guard.open(name)) << name;
  guard.stream() << text;
  guard.finish();
}

}  // namespace testing_support
}  // namespace kalvor
