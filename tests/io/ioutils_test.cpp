/*
 * Checks digit counts, space skipping and line folding on plain strings, then the file dialogues
 * on real files. ScriptedInput supplies the names, the constructors of OutputFile and InputFile
 * ask for them and open the files, and the tests compare captured messages and file contents. A
 * TempDir is declared before the files that live in it, because its destructor removes the
 * directory. HooksTest puts known functions into readline's global completion hooks and checks
 * that the input dialogue gives them back.
 */
#include "ioutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <readline/readline.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "error.h"
#include "interactive.h"
#include "io/filewrite_fixtures.h"
#include "io/scripted_input.h"

namespace kalvor {
namespace {

using testing_support::failure;
using testing_support::ScriptedInput;

TEST(DigitsTest, Table) {
  // Zero still takes one digit. The other cases sit on both sides of a power of the base: 255
  // needs 8 binary digits and 256 = 2^8 needs 9. 4294967295 is the largest 32-bit value, where a
  // power of the base computed in 32 bits would overflow.
  const struct {
    ulong32 a, base;
    unsigned digits;
  } cases[] = {{0, 10, 1},   {9, 10, 1},   {10, 10, 2},
               {99, 10, 2},  {100, 10, 3}, {4294967295u, 10, 10},
               {255, 2, 8},  {256, 2, 9},  {4294967295u, 16, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(c.digits, ioutils::digits(c.a, c.base)) << c.a << " " << c.base;
}

TEST(SkipSpacesTest, StopsAtTheFirstOtherCharacterOrTheEnd) {
  // The first call passes blank, tab, newline and blank and leaves the x unread, so get() returns
  // it. The second call finds only blanks and must stop at the end of the stream.
  std::istringstream s(" \t\n x ");
  ioutils::skipSpaces(s);
  EXPECT_EQ('x', s.get());
  ioutils::skipSpaces(s);
  EXPECT_EQ(std::char_traits<char>::eof(), s.peek());
}

// Fixes the indentation at 4 and the width at 79, so a continuation line has room for 75
// characters of text. A line may break before a character of pre and after a character of post.
std::string fold(const std::string& line, const char* pre, const char* post) {
  std::ostringstream s;
  ioutils::foldLine(s, line, pre, post, 4, 79);
  return s.str();
}

TEST(FoldLineTest, PinnedCases) {
  // A line of 79 characters fits. A stretch without a break is cut into pieces of 75, and this
  // holds for the first piece too, although it carries no indentation.
  const std::string a75(75, 'a'), a79(79, 'a');
  // The string has 100 characters. The last comma within the first 79 is at position 69, so the
  // first piece holds 70 characters and the other 30 follow.
  std::string tenCommas;  // commas at 9, 19, ..., 99
  for (int i = 0; i < 10; ++i) tenCommas += "aaaaaaaaa,";
  // Breaks come before the blanks at 78, 150 and 222, one position ahead of those numbers. From 78
  // the 75 free columns reach position 152, so 150 is the last usable blank and the piece has 72
  // characters.
  std::string dualMap = "[";  // "[0, 1, ..., 59]"; 22, 40 and 58 begin
  for (int i = 0; i < 60; ++i)  // at positions 79, 151 and 223
    dualMap += std::to_string(i) + (i < 59 ? ", " : "]");

  // Two cases differ by one column: a comma as the 79th character still ends its line, while a
  // comma as the 80th comes too late and the text is cut at 75. With breaks before blanks, the
  // blank moves to the next line and follows the indentation, which makes five spaces.
  const struct {
    const char* what;
    std::string line;
    const char* pre;
    const char* post;
    std::string folded;
  } cases[] = {
      {"exactly the width", a79, "", ",", a79},
      {"one over, no break", a79 + "b", "", ",", a75 + "\n    aaaab"},
      {"last comma within the width", tenCommas, "", ",",
       tenCommas.substr(0, 70) + "\n    " + tenCommas.substr(70)},
      {"a comma at the last column", std::string(78, 'a') + ",bbb", "", ",",
       std::string(78, 'a') + ",\n    bbb"},
      {"only comma beyond the width", a79 + ",bb", "", ",",
       a75 + "\n    aaaa,bb"},
      {"break before a blank at the width", a79 + " bbb", " ", "",
       a79 + "\n     bbb"},
      {"long stretch without breaks", std::string(300, 'a'), "", ",",
       a75 + "\n    " + a75 + "\n    " + a75 + "\n    " + a75},
      {"dual map", dualMap, " ", "",
       dualMap.substr(0, 78) + "\n    " + dualMap.substr(78, 72) + "\n    " +
           dualMap.substr(150, 72) + "\n    " + dualMap.substr(222)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.folded, fold(c.line, c.pre, c.post)) << c.what;
}

// Splits folded output into its lines, without their indentation.
std::vector<std::string> pieces(const std::string& folded, unsigned width) {
  std::vector<std::string> result;
  std::istringstream s(folded);
  std::string l;
  bool first = true;
  // The width is checked with the indentation still in place, since both count towards the 79
  // columns. Empty text gives no pieces.
  while (std::getline(s, l)) {
    EXPECT_LE(l.size(), width) << folded;
    if (!first) {
      EXPECT_EQ("    ", l.substr(0, 4)) << folded;
      // Exactly four characters go, so a blank at which the line was broken stays at the front of
      // its piece, where the random test looks for it.
      l.erase(0, 4);
    }
    result.push_back(l);
    first = false;
  }
  return result;
}

TEST(FoldLineTest, RandomLinesKeepEveryCharacterAndBreakAtBreakCharacters) {
  // The fixed seed makes a failing line come up again on the next run.
  std::mt19937 gen(20240611);
  const char* alphabet = "ab1, ";
  // Letter indices 0 to 4 cover the five characters of the alphabet, of which the comma and the
  // blank are possible breaks. Length 0 is included, so the empty line can occur too.
  std::uniform_int_distribution<int> letter(0, 4), length(0, 400);
  for (int round = 0; round < 500; ++round) {
    std::string line;
    for (int n = length(gen); n > 0; --n) line += alphabet[letter(gen)];
    for (const bool preBlank : {true, false}) {
      const char* pre = preBlank ? " " : "";
      const char* post = preBlank ? "" : ",";
      const std::string folded = fold(line, pre, post);
      const std::vector<std::string> p = pieces(folded, 79);
      std::string joined;
      for (const std::string& s : p) joined += s;
      // Joining the pieces must give back the line, so folding adds nothing but newlines and
      // indentation.
      ASSERT_EQ(line, joined)
          << "line: \"" << line << "\" pre \"" << pre << '"';
      // The last piece is left out because no break follows it. Writing i + 1 < p.size() also
      // keeps the loop from running when there are no pieces, where p.size() - 1 would wrap
      // around.
      for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const bool atBreak = preBlank ? p[i + 1][0] == ' ' : p[i].back() == ',';
        // A piece may end away from a break character only if it was cut at the full 75
        // characters.
        EXPECT_TRUE(atBreak || p[i].size() == 75)
            << "line: \"" << line << "\" piece " << i;
      }
    }
  }
}

// A fresh directory for files, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    // mkdtemp fills in the XXXXXX itself, so it needs a writable array and not a literal.
    char name[] = "/tmp/kalvor_ioutils_XXXXXX";
    d_path = mkdtemp(name);
  }
  ~TempDir() { std::system(("rm -rf " + d_path).c_str()); }
  std::string file(const std::string& name) const { return d_path + "/" + name; }
  const std::string& path() const { return d_path; }

 private:
  std::string d_path;
};

// A file that cannot be opened reads as the empty string, just like an empty file; exists() tells
// the two apart.
std::string contents(const std::string& path) {
  std::ifstream f(path);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FileNameTest, FirstWordOfTheAnswer) {
  // Leading blanks and the second word are dropped, an empty line gives an empty name, and an
  // answer starting with a question mark throws whatever follows it.
  ScriptedInput in("  name.txt second\n\n  ?x\n");
  EXPECT_EQ("name.txt", interactive::getFileName("p: "));
  EXPECT_EQ("", interactive::getFileName("p: "));
  EXPECT_THROW(interactive::getFileName("p: "), error::InputError);
}

TEST(OutputFileTest, EmptyAnswerMeansStandardOutput) {
  ScriptedInput in("\n");
  ioutils::OutputFile file;
  // Comparing addresses shows that the object stands for std::cout itself and not for a copy of
  // its buffer.
  EXPECT_EQ(&std::cout, &static_cast<std::ostream&>(file));
}

TEST(OutputFileTest, NamedFileIsTruncatedAndWritten) {
  TempDir dir;
  const std::string path = dir.file("listing");
  // The old text is longer than the new, so a file opened without truncation would show its tail.
  std::ofstream(path) << "old contents that must go\n";
  ScriptedInput in(path + " ignored\n");
  {
    // The inner block ends the life of the file, which closes it before the contents are read
    // back.
    ioutils::OutputFile file;
    file << "new" << std::endl;
  }
  EXPECT_EQ("new\n", contents(path));
}

// A Unix socket bound in dir, left there.
std::string socketIn(const TempDir& dir) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string name = dir.file("socket");
  // The address starts zeroed and at most its size less one is copied, so the path stays
  // terminated.
  std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // bind creates the entry in the directory. Closing the descriptor does not remove it, so the
  // name stays behind as something that cannot be opened for writing.
  EXPECT_EQ(0, ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address));
  ::close(s);
  return name;
}

// Each name that cannot be written is reported with the cause of the call
// that failed, and the name is asked again.
TEST(OutputFileTest, UnopenableFileIsReportedWithItsCauseAndAskedAgain) {
  TempDir dir;
  const std::string good = dir.file("good");
  // The link points to itself, so resolving it never ends.
  ASSERT_EQ(0, ::symlink("loop", dir.file("loop").c_str()));
  // A single name of 256 characters is one more than the usual limit of 255.
  const std::string longName = dir.file(std::string(256, 'n'));
  // The causes are the C library's texts for the system errors, so the test depends on its
  // wording.
  const struct {
    std::string name, cause;
  } cases[] = {
      {dir.file("missing/sub"), "No such file or directory"},
      {dir.path(), "Is a directory"},
      {dir.file("loop"), "Too many levels of symbolic links"},
      {longName, "File name too long"},
      {socketIn(dir), "No such device or address"},  // as ">" refuses it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One bad name and then a good one: a single report is expected, after which the text must
    // arrive in the good file.
    ScriptedInput in(c.name + "\n" + good + "\n");
    ::testing::internal::CaptureStderr();
    {
      ioutils::OutputFile file;
      file << "text";
    }
    EXPECT_EQ("cannot write " + c.name + ": " + c.cause +
                  "\nFailed to open file for writing, try again.\n",
              ::testing::internal::GetCapturedStderr());
    EXPECT_EQ("text", contents(good));
  }
}

TEST(OutputFileTest, QuestionMarkAbandons) {
  ScriptedInput in("?\n");
  EXPECT_THROW(ioutils::OutputFile(), error::InputError);
}

// Opens for reading, which creates nothing, so the check does not alter what it looks at.
bool exists(const std::string& path) {
  return std::ifstream(path).is_open();
}

TEST(OutputFileTest, AFailedListingThrowsWhenItsFileIsClosed) {
  // Opening /dev/full succeeds but writes to it fail for lack of space, so the error arises only
  // after the name has been accepted.
  ScriptedInput in("/dev/full\n");
  EXPECT_EQ("cannot write /dev/full: No space left on device", failure([] {
              ioutils::OutputFile file;
              file << "listing" << std::endl;
            }));
}

TEST(OutputFileTest, AListingEndedByAnotherFailureLeavesNoFile) {
  TempDir dir;
  const std::string path = dir.file("listing");
  ScriptedInput in(path + "\n");
  // std::endl has flushed the first lines when bad_alloc is thrown. Unwinding destroys the file
  // object, and the incomplete listing must not remain under the chosen name.
  EXPECT_THROW(
      {
        ioutils::OutputFile file;
        file << "the first lines" << std::endl;
        throw std::bad_alloc();
      },
      std::bad_alloc);
  EXPECT_FALSE(exists(path));
}

// These two do nothing; only their addresses matter, as values that the hooks can be recognised
// by.
char* sentinelGenerator(const char*, int) { return nullptr; }
void sentinelDisplay(char**, int, int) {}

// Command-name completion as the command prompt installs it.
class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rl_completion_entry_function = sentinelGenerator;
    rl_completion_display_matches_hook = sentinelDisplay;
  }
  // Called after a dialogue, whether it opened a file or was abandoned.
  void expectHooksBack() {
    EXPECT_EQ(sentinelGenerator, rl_completion_entry_function);
    EXPECT_EQ(sentinelDisplay, rl_completion_display_matches_hook);
  }
};

TEST_F(HooksTest, InputFileAsksUntilAFileOpens) {
  TempDir dir;
  const std::string path = dir.file("data");
  std::ofstream(path) << "xyz";
  // A FIFO would block the opening until a writer comes; a device is no
  // file either.
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  // Five answers are refused before the good one: an empty line, a missing file, a directory, the
  // FIFO and a device.
  ScriptedInput in("\n" + dir.file("nonexistent") + "\n" + dir.path() + "\n" +
                   fifo + "\n/dev/null\n" + path + "\n");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ioutils::InputFile file("block information",
                          std::ios_base::in | std::ios_base::binary);
  std::string failures;
  // All five refusals print this line on standard output, but standard error has only four causes,
  // because the empty answer names no file.
  for (int i = 0; i < 5; ++i) failures += "Failure opening file, try again.\n";
  EXPECT_EQ("cannot read " + dir.file("nonexistent") +
                ": No such file or directory\n"
                "cannot read " + dir.path() + ": Is a directory\n"
                "cannot read " + fifo + ": not a regular file\n"
                "cannot read /dev/null: not a regular file\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(failures, ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(path, file.name());
  std::string s;
  static_cast<std::istream&>(file) >> s;
  EXPECT_EQ("xyz", s);
  expectHooksBack();
}

TEST_F(HooksTest, InputFileDisablesCommandCompletionWhileAsking) {
  // With a null entry function readline completes file names, which suits this question. The check
  // is static so that the hook's lambda needs no capture and can convert to a plain function
  // pointer.
  struct Probe {
    static void check() {
      EXPECT_EQ(nullptr, rl_completion_entry_function);
      EXPECT_EQ(nullptr, rl_completion_display_matches_hook);
    }
  };
  // The question is open while the line editor reads: watch it there.
  rl_startup_hook = [] {
    Probe::check();
    return 0;
  };
  ScriptedInput in("?\n");
  EXPECT_THROW(ioutils::InputFile("matrix information", std::ios_base::binary),
               error::InputError);
  // The hook is global and would otherwise run for every later readline call in the process.
  rl_startup_hook = nullptr;
  // The question ended in an exception here, so the hooks must be put back on that path as well.
  expectHooksBack();
}

TEST(BinaryFileTest, EmptyAnswerOpensNothing) {
  ScriptedInput in("\n");
  std::ofstream file;
  ::testing::internal::CaptureStderr();
  // An empty answer is a choice and not an error: the result is false, with no message and no
  // second question.
  EXPECT_FALSE(interactive::open_binary_file(file, "File name: "));
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(file.is_open());
}

TEST(BinaryFileTest, FailedNameThenGoodOneGivesAWritableStream) {
  TempDir dir;
  const std::string path = dir.file("block");
  ScriptedInput in(dir.file("no/such") + "\n" + path + "\n");
  std::ofstream file;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(interactive::open_binary_file(file, "File name: "));
  EXPECT_EQ("cannot write " + dir.file("no/such") +
                ": No such file or directory\n"
                "Failed to open file for writing, try again.\n",
            ::testing::internal::GetCapturedStderr());
  // The data contains a zero byte, so the count is passed here and again when the expected string
  // is built; a plain literal would end after the first byte.
  file.write("\x01\x00\x02", 3);
  EXPECT_TRUE(file.good());
  file.close();
  EXPECT_EQ(std::string("\x01\x00\x02", 3), contents(path));
}

TEST(BinaryFileTest, QuestionMarkLeavesTheStreamUnopened) {
  ScriptedInput in("?\n");
  std::ofstream file;
  // Abandoning throws, which keeps it apart from the empty answer and its false result.
  EXPECT_THROW(interactive::open_binary_file(file, "File name: "),
               error::InputError);
  EXPECT_FALSE(file.is_open());
}

}  // namespace
}  // namespace kalvor
