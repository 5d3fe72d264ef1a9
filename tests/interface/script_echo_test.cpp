// The echo of a script read from a file: each prompt and the line read at
// it, then a line end, as plain text whatever terminal the environment
// names and however long the line is.
#include <gtest/gtest.h>

#include <string>

#include "gkmod/filekl_fixtures.h"
#include "interface/program_session.h"

namespace kalvor {
namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::ScratchDir;
using testing_support::Session;

const char* const fileQuestion =
    "Name an output file (return for stdout, ? to abandon): ";

// A file name of n characters in the current directory; a long one is led
// by "./" steps, as a file name itself has at most 255.
std::string nameOfLength(std::size_t n) {
  const std::size_t steps = n > 200 ? (n - 20) / 2 : 0;
  std::string name;
  for (std::size_t i = 0; i < steps; ++i) name += "./";
  return name + std::string(n - name.size(), 'k');
}

// What a kgbSession echoes and prints after the banner when answer is the
// line read for the file name; the listing goes into that file.
std::string transcript(const std::string& answer) {
  return std::string(
             "empty: type\n"
             "Lie type: A1 sc s\n"
             "main: realform\n"
             "(weak) real forms are:\n"
             "0: su(2)\n"
             "1: sl(2,R)\n"
             "enter your choice: 1\n"
             "real: kgb\n"
             "kgbsize: 3\n") +
         fileQuestion + answer + "\nreal: qq\n";
}

// A session that lists K\G/B of sl(2,R) into the file typed.
std::string kgbSession(const std::string& typed) {
  return "type\nA1 sc s\nrealform\n1\nkgb\n" + typed + "\nqq\n";
}

std::string afterBanner(const std::string& out) {
  const std::string::size_type start = out.find("empty: ");
  return start == std::string::npos ? out : out.substr(start);
}

// 80 columns hold the question and an answer of 25 characters exactly, 79
// one of 24: the line editor's display wrapped or scrolled there.
TEST(ScriptEchoTest, EachLineIsEchoedAfterItsPromptAsPlainText) {
  const struct {
    const char* what;
    const char* term;  // null: unset
    const char* columns;
    const char* lines;
  } environments[] = {
      {"TERM unset", nullptr, nullptr, nullptr},
      {"TERM dumb", "dumb", nullptr, nullptr},
      {"TERM xterm", "xterm", nullptr, nullptr},
      {"TERM xterm, 40 columns", "xterm", "40", "10"},
      {"TERM dumb, 300 columns", "dumb", "300", "50"},
  };
  for (const auto& e : environments) {
    for (const std::size_t length : {10, 24, 25, 26, 300}) {
      SCOPED_TRACE(std::string(e.what) + ", an answer of " +
                   std::to_string(length));
      const std::string name = nameOfLength(length);
      ASSERT_EQ(length, name.size());
      ScratchDir dir;
      RunOptions options;
      options.environment = {
          {"TERM", e.term}, {"COLUMNS", e.columns}, {"LINES", e.lines}};
      const Session r = runProgram(dir, kgbSession(name), options);
      EXPECT_EQ(0, r.status) << r.err;
      EXPECT_EQ(std::string::npos, r.out.find_first_of("\x1b\r\b"));
      EXPECT_EQ(transcript(name), afterBanner(r.out));
      EXPECT_NE("", testing_support::contents(dir.file(name)));
    }
  }
}

// A line edited in the script is echoed as the line editor gives it.
TEST(ScriptEchoTest, AnEditedLineIsEchoedAsRead) {
  ScratchDir dir;
  RunOptions options;
  options.environment = {{"TERM", "xterm"}};
  const Session r = runProgram(dir, kgbSession("kgb.tyz\x7f\x7fxt"), options);
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(transcript("kgb.txt"), afterBanner(r.out));
  EXPECT_NE("", testing_support::contents(dir.file("kgb.txt")));
}

}  // namespace
}  // namespace kalvor
