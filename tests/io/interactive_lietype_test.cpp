/*
 * Checks the parsing of Lie types and inner class symbols typed on one line. Checkers look ahead
 * in the buffer, explain a refusal on std::cerr and put the read position back; readers then
 * consume the same text and store the result. A reader therefore follows its checker on the same
 * buffer, and what it leaves serves the next question. The tables pair an input line with the
 * verdict and the exact complaint, which is empty for accepted lines.
 */
#include "interactive_lietype.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "input.h"
#include "io/stream_capture.h"

namespace kalvor {
namespace {

using lietype::InnerClassType;
using lietype::LieType;
using lietype::SimpleLieType;
using testing_support::Capture;

struct TypeCase {
  const char* line;
  bool accepted;
  const char* complaint;
};

TEST(LieTypeCheckTest, AcceptsValidTypesAndExplainsRefusals) {
  // The limit of 16 applies to the sum of the ranks: E8.E8 gives 16 and passes, while E8.E8.T1
  // gives 17. The two long numbers at the end are both congruent to 1 modulo 2^32, so a parser
  // that wrapped would take them for A1.
  const TypeCase cases[] = {
      {"A4.B3", true, ""},
      {"  A 4 .  B3", true, ""},
      {"E8.E8", true, ""},
      {"T3", true, ""},
      {"A2 sc", true, ""},
      {"F4", true, ""},
      {"G2.D4.C2.B2.A1.T1", true, ""},
      {"E8.E8.T1", false, "sorry, rank should not exceed 16\n"},
      {"A16.A1", false, "sorry, rank should not exceed 16\n"},
      {"a4", false, "sorry, bad type a (should be one of ABCDEFGT)\n"},
      {"f4", false, "sorry, bad type f (should be one of ABCDEFGT)\n"},
      {"H3", false, "sorry, bad type H (should be one of ABCDEFGT)\n"},
      {"", false, "sorry, bad type  (should be one of ABCDEFGT)\n"},
      {"A4.", false, "sorry, bad type  (should be one of ABCDEFGT)\n"},
      {"E9", false, "sorry, in type E the rank must be 6, 7 or 8\n"},
      {"A", false, "sorry, in type A the rank must be between 1 and 16\n"},
      // the rank rule comes before the total rank
      {"A17", false, "sorry, in type A the rank must be between 1 and 16\n"},
      {"B1", false, "sorry, in type B the rank must be between 2 and 16\n"},
      {"C1", false, "sorry, in type C the rank must be between 2 and 16\n"},
      {"D3", false, "sorry, in type D the rank must be between 4 and 16\n"},
      {"F5", false, "sorry, in type F the rank must be 4\n"},
      {"G3", false, "sorry, in type G the rank must be 2\n"},
      {"T0", false, "sorry, in type T the rank must be between 1 and 16\n"},
      {"A-1", false, "sorry, in type A the rank must be between 1 and 16\n"},
      // no wrap-around to a small rank
      {"A-4294967295", false,
       "sorry, in type A the rank must be between 1 and 16\n"},
      {"A4294967297", false,
       "sorry, in type A the rank must be between 1 and 16\n"},
  };
  for (const TypeCase& c : cases) {
    input::InputBuffer buf(c.line);
    Capture cerr(std::cerr);
    EXPECT_EQ(interactive_lietype::checkLieType(buf), c.accepted) << c.line;
    EXPECT_EQ(cerr.text(), c.complaint) << c.line;
    // the read position is restored
    EXPECT_EQ(buf.tellg(), std::streampos(0)) << c.line;
  }
}

// Unlike the full check, this one gives its verdict only through the return value, even for a
// total of 17.
TEST(LieTypeCheckTest, TotalRankIsSilent) {
  Capture cerr(std::cerr);
  input::InputBuffer big("E8.E8.T1"), fits("E8.E8");
  EXPECT_FALSE(interactive_lietype::checkTotalRank(big));
  EXPECT_TRUE(interactive_lietype::checkTotalRank(fits));
  EXPECT_EQ(cerr.text(), "");
}

TEST(LieTypeReadTest, ReadsFactorsAndLeavesTheRest) {
  struct Case {
    const char* line;
    LieType type;
    const char* rest;
  };
  // A torus of rank n is stored as n factors of rank 1, so T3 becomes three entries. Blanks after
  // the type are consumed in the search for another dot, which is why the rest starts at "sc"
  // without a space.
  const Case cases[] = {
      {"A4.B3", {{'A', 4}, {'B', 3}}, ""},
      {" A 4 . B3 sc c", {{'A', 4}, {'B', 3}}, "sc c"},
      {"T3", {{'T', 1}, {'T', 1}, {'T', 1}}, ""},
      {"A2 sc", {{'A', 2}}, "sc"},
      {"E6.T2 ad s c", {{'E', 6}, {'T', 1}, {'T', 1}}, "ad s c"},
  };
  for (const Case& c : cases) {
    input::InputBuffer buf(c.line);
    ASSERT_TRUE(interactive_lietype::checkLieType(buf)) << c.line;
    LieType lt;
    interactive_lietype::readLieType(lt, buf);
    EXPECT_EQ(lt, c.type) << c.line;
    std::string rest;
    // A type that ends the line leaves the buffer failed, and getline would then extract nothing;
    // clearing the flags lets it run in every case.
    buf.clear();
    std::getline(buf, rest);
    EXPECT_EQ(rest, c.rest) << c.line;
  }
}

struct InnerCase {
  LieType type;
  const char* line;
  bool accepted;
  const char* complaint;
  // These can differ from the letters typed, since the reader stores a normalized symbol.
  InnerClassType letters;  // when accepted
};

TEST(InnerClassTest, ChecksAndStoresTheLetters) {
  const char* const badU =
      "sorry, bad inner class symbol u\n"
      "(allowed only for types A_n, n > 1, D_n, and E6)\n";
  const char* const badC =
      "bad inner class symbol C\n(needs two identical consecutive types)\n";
  // C uses up two factors, so "Cs" covers three T1 factors, while in "sC" only one factor is left
  // for the C and it is refused. Typed u stays u for D4 but is stored as s for D5, A3 and E6, and
  // e is stored as c for B3.
  const InnerCase cases[] = {
      {{{'A', 2}, {'A', 2}}, "C", true, "", {'C'}},
      {{{'A', 1}, {'A', 2}}, "C", false, badC, {}},
      {{{'A', 2}, {'A', 2}}, "sC", false, badC, {}},
      {{{'T', 1}, {'T', 1}, {'T', 1}}, "ssc", true, "", {'s', 's', 'c'}},
      {{{'T', 1}, {'T', 1}, {'T', 1}}, "Cs", true, "", {'C', 's'}},
      {{{'D', 4}}, "u", true, "", {'u'}},
      {{{'D', 5}}, "u", true, "", {'s'}},
      {{{'A', 3}}, "u", true, "", {'s'}},
      {{{'E', 6}}, "u", true, "", {'s'}},
      {{{'B', 3}}, " e", true, "", {'c'}},
      {{{'A', 1}}, "u", false, badU, {}},
      {{{'E', 7}}, "u", false, badU, {}},
      {{{'B', 3}}, "u", false, badU, {}},
      {{{'T', 1}}, "u", false, badU, {}},
      {{{'A', 4}}, "x", false,
       "bad inner class symbol x (should be one of Ccesu)\n", {}},
      {{{'A', 4}, {'B', 3}}, "c", false, "too few inner class symbols\n", {}},
      {{{'A', 4}, {'B', 3}}, "c   ", false, "too few inner class symbols\n",
       {}},
      {{{'A', 4}}, "", false, "too few inner class symbols\n", {}},
      // extra symbols are not looked at
      {{{'A', 4}}, "s x y", true, "", {'s'}},
  };
  for (const InnerCase& c : cases) {
    // The output flag may silence the complaint but must not change the verdict, so each line runs
    // both ways on a fresh buffer.
    for (bool output : {true, false}) {
      input::InputBuffer buf(c.line);
      Capture cerr(std::cerr);
      EXPECT_EQ(interactive_lietype::checkInnerClass(buf, c.type, output),
                c.accepted)
          << c.line;
      EXPECT_EQ(cerr.text(), output ? c.complaint : "") << c.line;
      EXPECT_EQ(buf.tellg(), std::streampos(0)) << c.line;
      if (c.accepted) {
        // The initial 'x' shows that the reader replaces old contents instead of appending to
        // them.
        InnerClassType ict{'x'};
        interactive_lietype::readInnerClass(ict, buf, c.type);
        EXPECT_EQ(ict, c.letters) << c.line;
      }
    }
  }
}

TEST(InnerClassTest, CheckerStartsAtTheReadPosition) {
  // the rest of a Lie type line: "A2 sc c" after the type and the lattice
  input::InputBuffer buf("A2 sc c");
  LieType lt;
  interactive_lietype::readLieType(lt, buf);
  std::string word;
  buf >> word;
  // After the type and "sc" are taken, only " c" remains. A checker that went back to the start of
  // the line would meet A and refuse; one that did not restore its own starting point would leave
  // nothing for the reader below.
  EXPECT_TRUE(interactive_lietype::checkInnerClass(buf, lt, false));
  InnerClassType ict;
  interactive_lietype::readInnerClass(ict, buf, lt);
  EXPECT_EQ(ict, InnerClassType{'c'});
}

TEST(InnerClassTest, ExhaustedTypeAheadHasTooFewSymbols) {
  // a Lie type that ends the line leaves the buffer failed
  input::InputBuffer buf("E8");
  LieType lt;
  interactive_lietype::readLieType(lt, buf);
  // The failed state has to count as no symbols left, giving a refusal rather than a second look
  // at "E8".
  EXPECT_FALSE(interactive_lietype::checkInnerClass(buf, lt, false));
}

// The letter is echoed as given and lower case finds its rule too, although checkLieType refuses
// "f4" as a bad type. A letter without a rule prints nothing.
TEST(RankMessageTest, OneLinePerLetterWithARule) {
  std::ostringstream f, g, other;
  interactive_lietype::printRankMessage(f, 'f');
  interactive_lietype::printRankMessage(g, 'g');
  interactive_lietype::printRankMessage(other, 'X');
  EXPECT_EQ(f.str(), "sorry, in type f the rank must be 4\n");
  EXPECT_EQ(g.str(), "sorry, in type g the rank must be 2\n");
  EXPECT_EQ(other.str(), "");
}

}  // namespace
}  // namespace kalvor
