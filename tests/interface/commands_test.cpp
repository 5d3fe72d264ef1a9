/*
 * Drives the command loop with scripted input and checks which commands run, which modes are
 * entered and left, and what is printed. Three modes, outer above middle above inner, have
 * functions that append to the shared list events, which tests compare with an expected sequence.
 * A fourth mode, failing, holds commands that throw in different ways. The fixture CommandsTest
 * links the three modes, clears the log before a test and leaves modes still active after it.
 */
#include "commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "error.h"
#include "input.h"
#include "io/scripted_input.h"

namespace kalvor {
namespace {

using testing_support::ScriptedInput;

// A chain of three modes built as the program builds its own: each deeper
// mode starts with a copy of the table of the mode above it.
std::vector<std::string> events;
bool innerRefuses = false;

void log(const std::string& e) { events.push_back(e); }

void outerEntry() { log("enter outer"); }
void outerExit() { log("exit outer"); }
// Entering this mode reads one line of input, so a script must supply it right after the command
// that leads here: "A4" is accepted, while "?" makes readAnswer throw. The InputError is turned
// into the EntryError that the command loop takes as a refusal.
void middleEntry() {
  input::InputBuffer answer;
  try {
    input::readAnswer(answer, "group: ");
  } catch (error::InputError&) {
    log("middle refused");
    throw commands::EntryError();
  }
  log("enter middle");
}
void middleExit() { log("exit middle"); }
void innerEntry() {
  if (innerRefuses) {
    log("inner refused");
    throw commands::EntryError();
  }
  log("enter inner");
}
void innerExit() { log("exit inner"); }

void outerQ() { log("outer q"); }
void outerType() { log("outer type"); }
void middleType() { log("middle type"); }
void cmatrix() { log("cmatrix"); }
// The number comes from the rest of the command's own line, so the log shows whether that line
// outlived the dialogues of the modes entered on the way.
void kgb() {
  int n = -1;
  commands::currentLine() >> n;
  log("kgb " + std::to_string(n));
}
void block() { throw error::MemoryOverflow(); }
// Commands that fail in the ways a command can.
void failAllocation() { throw std::bad_alloc(); }
void failNumeric() { throw error::NumericOverflow(); }
void failFile() { throw std::runtime_error("Block file too short"); }
void failOutput() { throw error::OutputError(); }
void failOther() { throw 7; }
// A command that catches its failure and reports it itself.
void failReported() {
  try {
    throw error::MemoryOverflow();
  } catch (const error::MemoryOverflow&) {
    // The exception ends here and the loop sees a normal return, so this call alone can make the
    // failure count.
    commands::reportFailure("memory overflow");
  }
}
// A line of a dialogue that cannot be read.
void failReading() { throw input::ReadError(EIO); }
void blocksizes() {  // a dialogue answered with "?"
  input::InputBuffer answer;
  input::readAnswer(answer, "number: ");
  log("blocksizes");
}
void blockstabilizer() {  // a dialogue reading without readAnswer
  input::InputBuffer answer;
  answer.getline(std::cin, "number: ", false);
  log("blockstabilizer");
}
void nothing() {}

commands::CommandMode& outer() {
  static commands::CommandMode mode("outer: ", outerEntry, outerExit,
                                    commands::defaultError);
  if (mode.empty()) {
    mode.add("", commands::relax_f);
    mode.add("help", nothing);
    mode.add("q", outerQ);
    mode.add("qq", commands::exitInteractive);
    mode.add("type", outerType);
  }
  return mode;
}

commands::CommandMode& middle() {
  static commands::CommandMode mode("middle: ", middleEntry, middleExit,
                                    commands::defaultError);
  if (mode.empty()) {
    // The copy comes first, so that the add calls below replace the copied "type" and "q", while
    // "help", "qq" and the empty name stay those of outer.
    commands::addCommands(mode, outer());
    mode.add("type", middleType);
    mode.add("cmatrix", cmatrix);
    mode.add("q", commands::exitMode);
    mode.add("realform", nothing);
  }
  return mode;
}

commands::CommandMode& inner() {
  static commands::CommandMode mode("inner: ", innerEntry, innerExit,
                                    commands::defaultError);
  if (mode.empty()) {
    commands::addCommands(mode, middle());
    for (const char* name : {"kgborder", "blocku"}) mode.add(name, nothing);
    mode.add("kgb", kgb);
    mode.add("block", block);
    mode.add("blocksizes", blocksizes);
    mode.add("blockstabilizer", blockstabilizer);
  }
  return mode;
}

// A mode of its own whose commands fail in each way a command can.
commands::CommandMode& failing() {
  static commands::CommandMode mode("failing: ", commands::relax_f,
                                    commands::relax_f, commands::defaultError);
  if (mode.empty()) {
    mode.add("qq", commands::exitInteractive);
    mode.add("ok", cmatrix);
    mode.add("alloc", failAllocation);
    mode.add("numeric", failNumeric);
    mode.add("file", failFile);
    mode.add("output", failOutput);
    mode.add("other", failOther);
    mode.add("reported", failReported);
    mode.add("unreadable", failReading);
  }
  return mode;
}

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The modes outlive a single test, so they are linked once; linking again would add a second
    // pointer to each deeper mode.
    if (outer().next().empty()) {
      outer().next().push_back(&middle());
      middle().next().push_back(&inner());
    }
    events.clear();
    innerRefuses = false;
  }
  // A loop left by an exception leaves its modes active.
  void TearDown() override { commands::exitInteractive(); }

  void run(const std::string& script,
           const commands::CommandMode& initial = outer()) {
    ScriptedInput in(script);
    commands::run(initial);
  }
};

typedef std::vector<std::string> Log;
typedef std::vector<std::string> Names;

Names extensions(const commands::CommandMode& mode, const char* word) {
  std::vector<const char*> v;
  mode.extensions(v, word);
  return Names(v.begin(), v.end());
}

// The result is sorted and names a command once even where a deeper mode holds a copy. Matching is
// case-sensitive and covers the whole word: "blocks" finds "blocksizes" but not "block", and "Kgb"
// finds nothing.
TEST_F(CommandsTest, ExtensionsCoverTheModeAndItsDeeperModesOnce) {
  const struct {
    const commands::CommandMode& mode;
    const char* word;
    Names names;
  } cases[] = {
      {outer(), "",
       {"", "block", "blocksizes", "blockstabilizer", "blocku", "cmatrix",
        "help", "kgb", "kgborder", "q", "qq", "realform", "type"}},
      {outer(), "q", {"q", "qq"}},
      {outer(), "blocks", {"blocksizes", "blockstabilizer"}},
      {outer(), "blocku", {"blocku"}},
      {outer(), "cm", {"cmatrix"}},
      {outer(), "type", {"type"}},
      {outer(), "x", {}},
      {outer(), "kgbx", {}},
      {outer(), "Kgb", {}},
      {inner(), "cm", {"cmatrix"}},
      {middle(), "h", {"help"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.names, extensions(c.mode, c.word))
        << c.mode.prompt() << "\"" << c.word << '"';
}

TEST_F(CommandsTest, FindNameLooksInTheOwnTableFirst) {
  const commands::Command* type = outer().findName("type");
  ASSERT_NE(nullptr, type);
  // Compares addresses: outer and middle both have a "type", and each must find its own entry.
  // "kgb" is missing in outer and comes from inner; "kg" is just a prefix and finds nothing.
  EXPECT_EQ(&outer().find("type")->second, type);
  EXPECT_EQ(&middle().find("type")->second, middle().findName("type"));
  EXPECT_EQ(&inner().find("kgb")->second, outer().findName("kgb"));
  EXPECT_EQ(nullptr, outer().findName("kg"));
  EXPECT_EQ(nullptr, inner().findName("nothing"));
}

TEST_F(CommandsTest, CheckName) {
  ::testing::internal::CaptureStdout();
  // A mere prefix gives 2, a name that nothing else extends gives 1, and "kgb", a full name that
  // "kgborder" extends, gives 0 and is the one call that prints.
  EXPECT_EQ(2, commands::checkName(outer(), "kg"));
  EXPECT_EQ(1, commands::checkName(outer(), "cmatrix"));
  EXPECT_EQ(0, commands::checkName(outer(), "kgb"));
  EXPECT_EQ("kgb : ambiguous (kgb,kgborder)\n",
            ::testing::internal::GetCapturedStdout());
}

TEST(CommandTablesTest, LaterAddReplacesFirstTagStays) {
  commands::CommandMode above("a: ", nothing, nothing, commands::defaultError);
  above.add("type", outerType);
  above.add("cmatrix", cmatrix);
  commands::CommandMode below("b: ", nothing, nothing, commands::defaultError);
  commands::addCommands(below, above);
  below.add("type", middleType);
  events.clear();
  // Replacing "type" in below must leave above untouched, since its table was copied.
  below.find("type")->second();
  below.find("cmatrix")->second();
  above.find("type")->second();
  EXPECT_EQ((Log{"middle type", "cmatrix", "outer type"}), events);

  // Tags follow the opposite rule to add: the first text for a name is kept. Printing goes in
  // character order, so "?" comes before the letters.
  commands::TagDict tags;
  commands::insertTag(tags, "kgb", "first");
  commands::insertTag(tags, "kgb", "second");
  commands::insertTag(tags, "block", "b");
  commands::insertTag(tags, "?", "list");
  std::ostringstream s;
  commands::printTags(s, tags);
  EXPECT_EQ("  - ? : list\n  - block : b\n  - kgb : first\n", s.str());
}

TEST_F(CommandsTest, DeepCommandEntersEveryModeOnTheWayAndKeepsTheLine) {
  // "kgb" lives in inner, so both deeper modes are entered first; the question of middle takes
  // "A4", and "qq" leaves from the inside out with the last line unread.
  run("kgb 17\nA4\nqq\nnever read\n");
  EXPECT_EQ((Log{"enter outer", "enter middle", "enter inner", "kgb 17",
                 "exit inner", "exit middle", "exit outer"}),
            events);
}

TEST_F(CommandsTest, UniquePrefixIsForwardedUnderItsFullName) {
  run("cm\nA4\nq\nqq\n");
  EXPECT_EQ((Log{"enter outer", "enter middle", "cmatrix", "exit middle",
                 "exit outer"}),
            events);
}

TEST_F(CommandsTest, RefusedEntryDropsTheCommandAndStaysInTheLastMode) {
  innerRefuses = true;
  // The "?" refuses middle, so the first kgb is dropped in outer. cmatrix asks again and gets
  // "A4"; the second kgb is refused by inner and the loop stays in middle. The first "q" therefore
  // leaves middle, and the second runs the command outer has under that name.
  run("kgb 5\n?\ncmatrix\nA4\nkgb 5\nq\nq\nqq\n");
  EXPECT_EQ((Log{"enter outer", "middle refused", "enter middle", "cmatrix",
                 "inner refused", "exit middle", "outer q", "exit outer"}),
            events);
}

TEST_F(CommandsTest, ExactNameOwnTableAmbiguityAndNotFound) {
  ::testing::internal::CaptureStdout();
  // The first "type" runs at once in outer although middle has one too. After "cm" has led into
  // middle, the same word runs the command of middle.
  run("type\n\nblocks\nkg\nnothing\ncm\nA4\ntype\nqq\n");
  EXPECT_EQ(
      "blocks : ambiguous (blocksizes,blockstabilizer)\n"
      "kg : ambiguous (kgb,kgborder)\n"
      "nothing: not found\n",
      ::testing::internal::GetCapturedStdout());
  EXPECT_EQ((Log{"enter outer", "outer type", "enter middle", "cmatrix",
                 "middle type", "exit middle", "exit outer"}),
            events);
}

TEST_F(CommandsTest, ReportedFailuresLeaveTheLoopRunning) {
  ::testing::internal::CaptureStderr();
  // End of input inside a dialogue abandons the command; at the prompt it
  // leaves the loop.
  EXPECT_THROW(run("block\nA4\nblocksizes\n ?\nkgb 3\nblockstabilizer\n"),
               input::EndOfInput);
  // In order: the throw of block, the " ?" given to blocksizes, and the input running out inside
  // blockstabilizer.
  EXPECT_EQ("error: memory overflow\naborted\naborted\n",
            ::testing::internal::GetCapturedStderr());
  // There are no exit entries, because the exception leaves the loop without running the exit
  // functions, and inner is still the current mode.
  EXPECT_EQ((Log{"enter outer", "enter middle", "enter inner", "kgb 3"}),
            events);
  EXPECT_STREQ("inner: ", commands::currentMode().prompt());
  EXPECT_TRUE(commands::failedCommand());
}

TEST_F(CommandsTest, EveryFailureIsReportedAndTheSessionGoesOn) {
  ::testing::internal::CaptureStderr();
  // std::bad_alloc must read the same as error::MemoryOverflow, and the thrown int shows that
  // failures not derived from std::exception are caught as well.
  run("alloc\nnumeric\nfile\noutput\nother\nok\nqq\n", failing());
  EXPECT_EQ(
      "error: memory overflow\n"
      "error: numeric overflow (a number beyond 32 bits)\n"
      "error: Block file too short\n"
      "error: output failed\n"
      "error: unknown failure\n",
      ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(Log{"cmatrix"}, events);
  EXPECT_TRUE(commands::failedCommand());
}

TEST_F(CommandsTest, AFailureACommandReportsItselfFailsTheSession) {
  ::testing::internal::CaptureStderr();
  run("reported\nok\nqq\n", failing());
  EXPECT_EQ("error: memory overflow\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(Log{"cmatrix"}, events);
  EXPECT_TRUE(commands::failedCommand());
}

// No command can read its answers any more: the loop ends at once.
TEST_F(CommandsTest, AnUnreadableInputLeavesTheLoop) {
  ::testing::internal::CaptureStderr();
  // Unlike the failures above, ReadError passes through the loop, and the empty log shows that
  // "ok" was never reached.
  EXPECT_THROW(run("unreadable\nok\nqq\n", failing()), input::ReadError);
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(Log{}, events);
}

TEST_F(CommandsTest, AWordThatNamesNoSingleCommandFails) {
  const struct {
    const char* script;
    const commands::CommandMode& initial;
    bool failed;
  } cases[] = {
      {"nothing\nqq\n", outer(), true},
      {"cm\nA4\nnothing\nqq\n", outer(), true},
      {"kg\nqq\n", outer(), true},
      {"\nqq\n", outer(), false},
      // a mode without the empty name lists all its names for an empty line
      {"\nqq\n", failing(), false},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    // Each run must start with the flag cleared: the fourth case expects false right after the
    // third left it true.
    run(c.script, c.initial);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.failed, commands::failedCommand()) << c.script;
  }
}

TEST_F(CommandsTest, AbandonedAndRefusedCommandsAreNoFailures) {
  innerRefuses = true;
  ::testing::internal::CaptureStderr();
  // middle refuses the first command; the first kgb then enters middle and is refused by inner, as
  // is the second, typed in middle itself. None of these marks the session as failed.
  run("cmatrix\n?\nkgb\nA4\nkgb\nqq\n");
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(commands::failedCommand());
}

}  // namespace
}  // namespace kalvor
