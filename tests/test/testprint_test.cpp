/*
 * Checks the text printed for root data, block data and Cartan classes. Each test feeds a scripted
 * dialogue to the interactive setup, which yields a group and its interface, then prints to a
 * string stream and compares the text. The layout is part of what is checked, down to empty lines
 * and indents.
 */
#include "testprint.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "complexredgp.h"
#include "complexredgp_io.h"
#include "interactive.h"
#include "io/scripted_input.h"
#include "io/stream_capture.h"

namespace kalvor {
namespace {

using testing_support::Capture;
using testing_support::ScriptedInput;

// A complex group chosen through the dialogue, its output dropped.
struct Group {
  explicit Group(const std::string& script) {
    // The script and the capture work through their lifetime: both last until the constructor
    // ends, so later output of a test is not swallowed.
    ScriptedInput in(script);
    const Capture out(std::cout);
    complexredgp::ComplexReductiveGroup* G = nullptr;
    complexredgp_io::Interface* I = nullptr;
    interactive::getInteractive(G, I);
    group.reset(G);
    interface.reset(I);
  }
  // Members are destroyed in reverse order, so the interface goes before the group.
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group;
  std::unique_ptr<complexredgp_io::Interface> interface;
};

std::string rootDatumListing(const std::string& script) {
  const Group g(script);
  std::ostringstream strm;
  testprint::print(strm, g.group->rootDatum());
  return strm.str();
}

// The vectors fit together: root [1,0] and coroot [2,-1] pair to 2, the radical vector (1,2) gives
// 2 - 2 = 0 with the coroot, and the coradical vector (0,1) gives 0 with the root.
TEST(TestPrintTest, RootDatumOfARankTwoGroup) {
  // rank 2, semisimple rank 1: the radical sections appear, and the root
  // basis has one line per lattice coordinate
  EXPECT_EQ(rootDatumListing("A1.T1\n1/2,1/2\n\ns s\n"),
            "cartan matrix :\n   2\n\n"
            "root basis :\n   1\n   0\n\n"
            "coroot basis :\n   2\n  -1\n\n"
            "radical basis :\n   1\n   2\n\n"
            "coradical basis :\n   0\n   1\n\n"
            "positive roots :\n[1,0]\n\n"
            "positive coroots :\n[2,-1]\n\n");
}

TEST(TestPrintTest, SemisimpleDatumHasNoRadicalSections) {
  const std::string listing = rootDatumListing("A2 sc c\n");
  // This also rules out the coradical section, whose heading contains the same word.
  EXPECT_EQ(listing.find("radical"), std::string::npos);
  // rfind with start 0 can only match at the beginning, so this tests a prefix.
  EXPECT_EQ(listing.rfind("cartan matrix :\n   2  -1\n  -1   2\n\nroot basis", 0),
            0u);
}

TEST(TestPrintTest, TorusHasEmptySections) {
  EXPECT_EQ(rootDatumListing("T1 sc s\n"),
            "cartan matrix :\n\nroot basis :\n\ncoroot basis :\n\n"
            "radical basis :\n   1\n\ncoradical basis :\n   1\n\n"
            "positive roots :\n\n\npositive coroots :\n\n\n");
}

TEST(TestPrintTest, BlockDataHeadingNamesTheGroup) {
  // In the longer scripts an empty line ends the list of kernel generators, before the inner class
  // letters.
  struct Case {
    const char* script;
    const char* second;
  };
  const Case cases[] = {
      {"A1 sc s\n", "for the simply connected group of type A1"},
      {"A1 ad s\n", "for the adjoint group of type A1"},
      {"E8 sc s\n", "for the simply connected group of type E8"},
      // GL(2): the derived group is simply connected
      {"A1.T1\n1/2,1/2\n\ns s\n",
       "for the simply connected group of type A1.T1"},
      // SL(2) x PGL(2)
      {"A1.A1\n1/2,0/2\n\ns s\n", "for the group of type A1.A1"},
  };
  for (const Case& c : cases) {
    const Group g(c.script);
    std::ostringstream strm;
    testprint::printBlockData(strm, *g.interface);
    const std::string expected = std::string(25, ' ') + "Block data\n" +
                                 std::string(16, ' ') + c.second +
                                 "\n\nCartan #0:\n";
    // Only the heading is compared; substr gives a shorter text if the output is too short, and
    // the test then fails without an exception.
    EXPECT_EQ(strm.str().substr(0, expected.size()), expected) << c.script;
  }
}

TEST(TestPrintTest, CartanClassesSeparatedByEmptyLines) {
  const Group g("A2 sc s\n");
  // The quasisplit form has all the Cartan classes of this inner class, so both are there to
  // print.
  g.group->fillCartan(g.group->quasisplit());
  std::ostringstream strm;
  testprint::printCartanClasses(strm, *g.interface);
  const std::string text = strm.str();
  size_t count = 0;
  for (size_t p = text.find("Cartan #"); p != std::string::npos;
       p = text.find("Cartan #", p + 1)) {
    ++count;
    // The first heading may stand at position 0, where p - 2 would wrap round.
    if (p > 0) {
      EXPECT_EQ(text.substr(p - 2, 2), "\n\n");
    }
  }
  EXPECT_EQ(count, g.group->numCartanClasses());
  EXPECT_EQ(count, 2u);  // SL(3,R): the fundamental and the split classes
  // Empty lines stand between classes only, so none may follow the last.
  EXPECT_NE(text.substr(text.size() - 2), "\n\n");
}

}  // namespace
}  // namespace kalvor
