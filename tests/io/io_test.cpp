/*
 * Creates small files in a temporary directory and checks that io::printFile copies a file
 * unchanged to a stream, whether the directory is passed apart or joined to the name, and that a
 * file with nothing to copy leaves the stream usable.
 */
#include "io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace kalvor {
namespace {

class PrintFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kalvor_io_XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so name must be a writable array. The final slash
    // lets a file name be appended directly.
    d_dir = std::string(mkdtemp(name)) + "/";
    std::ofstream(d_dir + "text.help") << "line one\n\tline two\n";
    std::ofstream(d_dir + "empty.help");
  }
  void TearDown() override { std::system(("rm -rf " + d_dir).c_str()); }
  std::string d_dir;
};

TEST_F(PrintFileTest, CopiesTheFileUnchanged) {
  std::ostringstream s;
  io::printFile(s, "text.help", d_dir.c_str());
  EXPECT_EQ("line one\n\tline two\n", s.str());
  std::ostringstream t;
  io::printFile(t, (d_dir + "text.help").c_str());
  EXPECT_EQ(s.str(), t.str());
}

TEST_F(PrintFileTest, MissingOrEmptyFilePrintsNothingAndLeavesTheStreamUsable) {
  for (const char* name : {"missing.help", "empty.help", ""}) {
    std::ostringstream s;
    io::printFile(s, name, d_dir.c_str());
    // A failed stream would silently drop later output, hence the extra write.
    EXPECT_TRUE(s.good()) << name;
    s << "after";
    EXPECT_EQ("after", s.str()) << name;
  }
}

}  // namespace
}  // namespace kalvor
