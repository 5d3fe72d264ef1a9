/*
 * Drives a line buffer from scripted standard input and checks the words it hands out, its
 * look-ahead for a question mark, and what it leaves in the readline history. A test scripts the
 * input, reads a line with getline, whose last argument decides whether the line enters the
 * history, and then extracts from the buffer. The history is one global list, so tests that
 * compare it clear it first.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error.h"
#include "io/scripted_input.h"

namespace kalvor {
namespace {

using testing_support::ScriptedInput;

std::vector<std::string> historyLines() {
  std::vector<std::string> lines;
  // history_get counts from history_base, not from zero, so the index has to be shifted.
  for (int i = 0; i < history_length; ++i)
    lines.push_back(history_get(history_base + i)->line);
  return lines;
}

TEST(InputBufferTest, NewBufferIsEmpty) {
  input::InputBuffer buf;
  std::string word;
  EXPECT_FALSE(buf >> word);
}

TEST(InputBufferTest, SecondLineReplacesFirstWithPositionAndFlags) {
  ScriptedInput in("alpha beta\n7 gamma\n");
  input::InputBuffer buf;
  buf.getline(std::cin, "", false);
  std::string word;
  int n = 0;
  buf >> word;
  // "beta" is no number, so this extraction fails; the next getline must clear that flag and the
  // old position, or 7 could not be read.
  EXPECT_FALSE(buf >> n);  // failure flag set
  buf.getline(std::cin, "", false);
  ASSERT_TRUE(buf >> n);
  EXPECT_EQ(7, n);
  buf.reset();
  ASSERT_TRUE(buf >> n);
  EXPECT_EQ(7, n);
}

TEST(InputBufferTest, HistoryTakesNonEmptyLinesOnly) {
  clear_history();
  ScriptedInput in("one\n\n   \ntwo\nthree\n");
  input::InputBuffer buf;
  // These four reads take "one", the empty line, the blank line and "two"; blanks count as
  // content, so only the empty line is left out.
  for (int i = 0; i < 4; ++i) buf.getline(std::cin, "", true);
  buf.getline(std::cin, "", false);
  EXPECT_EQ((std::vector<std::string>{"one", "   ", "two"}), historyLines());
}

TEST(InputBufferTest, EndOfInputKeepsThePreviousLine) {
  ScriptedInput in("last word");
  input::InputBuffer buf;
  buf.getline(std::cin, "", true);
  std::string word;
  buf >> word;
  EXPECT_THROW(buf.getline(std::cin, "", true), input::EndOfInput);
  EXPECT_THROW(buf.getline(std::cin, "", true), std::logic_error);
  // "last" went before the failed reads, so getting "word" now shows that they kept both text and
  // position.
  buf >> word;
  EXPECT_EQ("word", word);
}

TEST(InputBufferTest, HasQuestionMarkLooksAtTheFirstNonBlankOnly) {
  const struct {
    const char* line;
    bool mark;
    const char* next;  // the word extracted after the test
  } cases[] = {
      {"?", true, "?"},         {"  ?", true, "?"},
      {"?abc", true, "?abc"},   {"3?", false, "3?"},
      {"a ? b", false, "a"},    {"", false, ""},
      {"   ", false, ""},
  };
  for (const auto& c : cases) {
    ScriptedInput in(std::string(c.line) + "\n");
    input::InputBuffer buf;
    buf.getline(std::cin, "", false);
    EXPECT_EQ(c.mark, input::hasQuestionMark(buf)) << '"' << c.line << '"';
    std::string word;
    // The look-ahead must consume nothing: "  ?" still yields "?" here.
    buf >> word;
    EXPECT_EQ(c.next, word) << '"' << c.line << '"';
  }
}

TEST(InputBufferTest, HasQuestionMarkAfterTheLineIsConsumed) {
  ScriptedInput in("7 ?\n");
  input::InputBuffer buf;
  buf.getline(std::cin, "", false);
  int n = 0;
  buf >> n;
  EXPECT_TRUE(input::hasQuestionMark(buf));
  std::string rest;
  buf >> rest;
  EXPECT_EQ("?", rest);
  EXPECT_FALSE(input::hasQuestionMark(buf));  // at end of the line
  EXPECT_TRUE(buf.good());
}

TEST(InputBufferTest, ReadAnswerAbandonsOnQuestionMarkAndEndOfInput) {
  ScriptedInput in("fine\n ? no\n");
  input::InputBuffer buf;
  input::readAnswer(buf, "");
  EXPECT_THROW(input::readAnswer(buf, ""), error::InputError);
  EXPECT_THROW(input::readAnswer(buf, ""), error::InputError);
}

TEST(HistoryBufferTest, PrivateHistoryEndsWithTheBuffer) {
  clear_history();
  ScriptedInput in("cmd1\ncmd2\nA4\nB2\nsc\ncmd3\n");
  input::InputBuffer line;
  line.getline(std::cin, "", true);
  line.getline(std::cin, "", true);
  {
    input::HistoryBuffer outer;
    EXPECT_TRUE(historyLines().empty());
    outer.getline(std::cin, "", true);
    outer.getline(std::cin, "", true);
    EXPECT_EQ((std::vector<std::string>{"A4", "B2"}), historyLines());
    {
      input::HistoryBuffer inner;
      inner.getline(std::cin, "", true);
      EXPECT_EQ((std::vector<std::string>{"sc"}), historyLines());
    }
    // Private histories nest like a stack: the end of the inner scope brings back the outer list,
    // not the commands.
    EXPECT_EQ((std::vector<std::string>{"A4", "B2"}), historyLines());
  }
  EXPECT_EQ((std::vector<std::string>{"cmd1", "cmd2"}), historyLines());
  line.getline(std::cin, "", true);
  EXPECT_EQ((std::vector<std::string>{"cmd1", "cmd2", "cmd3"}),
            historyLines());
}

}  // namespace
}  // namespace kalvor
