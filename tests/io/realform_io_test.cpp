/*
 * Checks the names given to real forms and the lists and tables that use them. The first test
 * calls the naming routine directly with a grading; the others send a line such as "B3 sc s"
 * through the interactive dialogue, which yields a group and its interface, and work from those.
 * The interface numbers forms in its own shown order, so names are compared as sets where only the
 * collection of forms matters, and in sequence where the numbering is under test.
 */
#include "realform_io.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cartan_io.h"
#include "complexredgp.h"
#include "complexredgp_io.h"
#include "interactive.h"
#include "io/scripted_input.h"

namespace kalvor {
namespace {

using lietype::InnerClassType;
using lietype::LieType;
using testing_support::ScriptedInput;

// Grading bit i belongs to simple root i, counted through the factors in order. A set bit makes
// the root noncompact, so A1 with 0x1 is sl(2,R) and with 0x0 su(2).
std::string name(ulong32 grading, const LieType& lt,
                 const InnerClassType& ict) {
  std::ostringstream strm;
  realform_io::printType(strm, RankFlags(grading), lt, ict);
  return strm.str();
}

TEST(RealFormNameTest, NamesFromGradings) {
  struct Case {
    LieType type;
    InnerClassType letters;
    ulong32 grading;
    const char* name;
  };
  // In B3 the set bit decides how many coordinate pairs have the sign opposite to the odd
  // coordinate: bit 0 gives one pair and so(5,2), bit 1 two and so(4,3), bit 2 three and so(6,1).
  // F and f number the roots from opposite ends, so 0x1 and 0x4 trade names. With letters C and s,
  // C covers both A2 factors, bits 0 to 3, so 0x10 is bit 4, the root of A1.
  const Case cases[] = {
      {{{'A', 1}}, {'s'}, 0x1, "sl(2,R)"},
      {{{'A', 1}}, {'c'}, 0x1, "sl(2,R)"},
      {{{'A', 1}}, {'s'}, 0x0, "su(2)"},
      {{{'A', 2}}, {'c'}, 0x1, "su(2,1)"},
      {{{'A', 2}}, {'c'}, 0x0, "su(3)"},
      {{{'A', 4}}, {'c'}, 0x2, "su(3,2)"},
      {{{'A', 2}}, {'s'}, 0x0, "sl(3,R)"},
      {{{'A', 3}}, {'s'}, 0x1, "sl(4,R)"},
      {{{'A', 3}}, {'s'}, 0x0, "sl(2,H)"},
      {{{'A', 3}}, {'s'}, 0x5, "sl(2,H)"},
      {{{'A', 3}, {'A', 3}}, {'C'}, 0x0, "sl(4,C)"},
      {{{'B', 3}}, {'s'}, 0x1, "so(5,2)"},
      {{{'B', 3}}, {'s'}, 0x2, "so(4,3)"},
      {{{'B', 3}}, {'s'}, 0x4, "so(6,1)"},
      {{{'B', 3}}, {'s'}, 0x0, "so(7)"},
      {{{'B', 4}}, {'s'}, 0x2, "so(4,5)"},
      {{{'B', 2}}, {'s'}, 0x1, "so(2,3)"},
      {{{'C', 3}}, {'c'}, 0x4, "sp(6,R)"},
      {{{'C', 3}}, {'c'}, 0x1, "sp(2,1)"},
      {{{'C', 3}}, {'c'}, 0x0, "sp(3)"},
      {{{'D', 4}}, {'c'}, 0x4, "so*(8)[0,1]"},
      {{{'D', 4}}, {'c'}, 0x8, "so*(8)[1,0]"},
      {{{'D', 4}}, {'c'}, 0x1, "so(6,2)"},
      {{{'D', 4}}, {'u'}, 0x0, "so(7,1)"},
      {{{'D', 4}}, {'u'}, 0x1, "so(5,3)"},
      {{{'D', 6}}, {'c'}, 0x10, "so*(12)[1,0]"},
      {{{'D', 6}}, {'c'}, 0x20, "so*(12)[0,1]"},
      {{{'D', 5}}, {'c'}, 0x8, "so*(10)"},
      {{{'D', 5}}, {'c'}, 0x2, "so(6,4)"},
      {{{'D', 5}}, {'s'}, 0x0, "so(9,1)"},
      {{{'D', 5}}, {'s'}, 0x1, "so(7,3)"},
      {{{'E', 6}}, {'c'}, 0x1, "e6(so(10).u(1))"},
      {{{'E', 6}}, {'c'}, 0x2, "e6(su(6).su(2))"},
      {{{'E', 6}}, {'c'}, 0x4, ""},
      {{{'E', 6}}, {'s'}, 0x0, "e6(f4)"},
      {{{'E', 6}}, {'s'}, 0x8, "e6(R)"},
      {{{'E', 7}}, {'s'}, 0x40, "e7(e6.u(1))"},
      {{{'E', 7}}, {'s'}, 0x4, ""},
      {{{'E', 8}}, {'s'}, 0x4, "e8(e7.su(2))"},
      {{{'F', 4}}, {'s'}, 0x1, "f4(R)"},
      {{{'F', 4}}, {'s'}, 0x4, "f4(so(9))"},
      {{{'f', 4}}, {'s'}, 0x1, "f4(so(9))"},
      {{{'f', 4}}, {'s'}, 0x4, "f4(R)"},
      {{{'g', 2}}, {'s'}, 0x2, "g2(R)"},
      {{{'T', 1}}, {'s'}, 0x0, "gl(1,R)"},
      {{{'T', 1}}, {'c'}, 0x0, "u(1)"},
      {{{'T', 3}}, {'s'}, 0x0, "gl(1,R)^3"},
      {{{'T', 1}, {'T', 1}}, {'s', 's'}, 0x0, "gl(1,R).gl(1,R)"},
      {{{'T', 1}, {'T', 1}}, {'C'}, 0x0, "gl(1,C)"},
      {{{'A', 1}, {'T', 1}}, {'s', 's'}, 0x1, "sl(2,R).gl(1,R)"},
      {{{'A', 1}, {'T', 1}}, {'s', 's'}, 0x0, "su(2).gl(1,R)"},
      // a complex pair takes the bits of both factors
      {{{'A', 2}, {'A', 2}, {'A', 1}}, {'C', 's'}, 0x10, "sl(3,C).sl(2,R)"},
      {{{'A', 2}, {'A', 2}, {'A', 1}}, {'C', 's'}, 0x0f, "sl(3,C).su(2)"},
      {{{'E', 8}, {'E', 8}}, {'s', 's'}, 0x101, "e8(R).e8(R)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(name(c.grading, c.type, c.letters), c.name) << c.name;
}

// The group of a Lie type line answered in one go, as the dialogue
// builds it.
struct Group {
  explicit Group(const std::string& line) {
    // The script must stay installed until getInteractive has returned, as its destructor puts
    // standard input back.
    ScriptedInput in(line + "\n");
    complexredgp::ComplexReductiveGroup* G = nullptr;
    complexredgp_io::Interface* I = nullptr;
    interactive::getInteractive(G, I);
    // The pointers set by the dialogue are owned here from now on. Members are destroyed in
    // reverse order, so the interface goes before the group.
    group.reset(G);
    interface.reset(I);
  }
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group;
  std::unique_ptr<complexredgp_io::Interface> interface;
};

std::vector<std::string> names(const realform_io::Interface& I) {
  std::vector<std::string> v;
  for (size_t n = 0; n < I.numRealForms(); ++n) v.push_back(I.typeName(n));
  return v;
}

// Order and repeated names are lost here, so a test that relies on the set must check the number
// of forms separately.
std::set<std::string> nameSet(const realform_io::Interface& I) {
  const std::vector<std::string> v = names(I);
  return std::set<std::string>(v.begin(), v.end());
}

TEST(RealFormInterfaceTest, RealFormsOfTheSimpleInnerClasses) {
  // the real forms of each inner class, from the classification
  struct Case {
    const char* line;
    std::set<std::string> forms;
  };
  // The labels matter in D4 with c: its two so*(8) forms are not conjugate and get [0,1] and
  // [1,0], whereas D5 has a single so*(10).
  const Case cases[] = {
      {"A1 sc s", {"su(2)", "sl(2,R)"}},
      {"A2 sc c", {"su(3)", "su(2,1)"}},
      {"A2 ad s", {"sl(3,R)"}},
      {"A3 sc c", {"su(4)", "su(3,1)", "su(2,2)"}},
      {"A3 sc s", {"sl(2,H)", "sl(4,R)"}},
      {"A5 ad s", {"sl(3,H)", "sl(6,R)"}},
      {"B2 sc s", {"so(5)", "so(4,1)", "so(2,3)"}},
      {"B3 sc s", {"so(7)", "so(6,1)", "so(5,2)", "so(4,3)"}},
      {"B4 ad s", {"so(9)", "so(8,1)", "so(7,2)", "so(6,3)", "so(4,5)"}},
      {"C3 sc c", {"sp(3)", "sp(2,1)", "sp(6,R)"}},
      {"D4 sc c",
       {"so(8)", "so(6,2)", "so*(8)[0,1]", "so*(8)[1,0]", "so(4,4)"}},
      {"D4 sc u", {"so(7,1)", "so(5,3)"}},
      {"D5 ad c", {"so(10)", "so(8,2)", "so*(10)", "so(6,4)"}},
      {"D5 ad s", {"so(9,1)", "so(7,3)", "so(5,5)"}},
      {"E6 sc c", {"e6", "e6(so(10).u(1))", "e6(su(6).su(2))"}},
      {"E6 sc s", {"e6(f4)", "e6(R)"}},
      {"E7 sc s", {"e7", "e7(e6.u(1))", "e7(so(12).su(2))", "e7(R)"}},
      {"E8 sc s", {"e8", "e8(e7.su(2))", "e8(R)"}},
      {"F4 sc s", {"f4", "f4(so(9))", "f4(R)"}},
      {"G2 sc s", {"g2", "g2(R)"}},
      {"A2.A2 sc C", {"sl(3,C)"}},
      {"T1 sc s", {"gl(1,R)"}},
      {"T1 sc c", {"u(1)"}},
      {"A1.T1 sc s s", {"su(2).gl(1,R)", "sl(2,R).gl(1,R)"}},
  };
  for (const Case& c : cases) {
    const Group g(c.line);
    const realform_io::Interface& I = g.interface->realFormInterface();
    EXPECT_EQ(nameSet(I), c.forms) << c.line;
    EXPECT_EQ(I.numRealForms(), g.group->numRealForms()) << c.line;
    EXPECT_EQ(I.numRealForms(), c.forms.size()) << c.line;  // names differ
  }
}

TEST(RealFormInterfaceTest, ShownOrderPutsTheCompactFormFirst) {
  struct Case {
    const char* line;
    const char* compact;
  };
  const Case cases[] = {{"A3 sc c", "su(4)"}, {"B3 sc s", "so(7)"},
                        {"D4 sc c", "so(8)"}, {"E7 sc s", "e7"},
                        {"E8 sc s", "e8"},    {"C3 sc c", "sp(3)"},
                        {"F4 sc s", "f4"},    {"G2 sc s", "g2"}};
  for (const Case& c : cases) {
    const Group g(c.line);
    const realform_io::Interface& I = g.interface->realFormInterface();
    // typeName yields a C string, so its characters are compared and not its address.
    EXPECT_STREQ(I.typeName(0), c.compact) << c.line;
    for (ulong32 rf = 0; rf < I.numRealForms(); ++rf) {
      // in and out translate between the two numberings and must undo each other in both
      // directions; a wrong entry would attach a name to another form.
      EXPECT_EQ(I.out(I.in(rf)), rf) << c.line;
      EXPECT_EQ(I.in(I.out(rf)), rf) << c.line;
    }
  }
  // E8: fewer Cayley transforms to the most split Cartan first
  const Group e8("E8 sc s");
  EXPECT_EQ(names(e8.interface->realFormInterface()),
            (std::vector<std::string>{"e8", "e8(e7.su(2))", "e8(R)"}));
}

// Going to the dual swaps types B and C, so B3 shows the sp forms of C3, and C3 the so forms of
// B3. For A3, D5 and E6 the type stays but the inner class changes: A3 with s lists the su forms
// that A3 with c has on its own side.
TEST(RealFormInterfaceTest, DualRealFormsAreNamedOnTheDualSide) {
  struct Case {
    const char* line;
    std::set<std::string> forms;
  };
  const Case cases[] = {
      {"B3 sc s", {"sp(3)", "sp(2,1)", "sp(6,R)"}},
      {"C3 sc c", {"so(7)", "so(6,1)", "so(5,2)", "so(4,3)"}},
      {"A3 sc s", {"su(4)", "su(3,1)", "su(2,2)"}},
      {"E6 sc s", {"e6", "e6(so(10).u(1))", "e6(su(6).su(2))"}},
      {"D5 sc c", {"so(9,1)", "so(7,3)", "so(5,5)"}},
      {"F4 sc s", {"f4", "f4(so(9))", "f4(R)"}},
      {"G2 sc s", {"g2", "g2(R)"}},
  };
  for (const Case& c : cases) {
    const Group g(c.line);
    const realform_io::Interface& D = g.interface->dualRealFormInterface();
    EXPECT_EQ(nameSet(D), c.forms) << c.line;
    EXPECT_EQ(D.numRealForms(), g.group->numDualRealForms()) << c.line;
  }
}

TEST(RealFormInterfaceTest, PrintRealFormsNumbersTheShownForms) {
  const Group g("B3 sc s");
  std::ostringstream strm;
  realform_io::printRealForms(strm, g.interface->realFormInterface());
  EXPECT_EQ(strm.str(), "0: so(7)\n1: so(6,1)\n2: so(5,2)\n3: so(4,3)\n");

  std::ostringstream empty;
  // An interface made without a group has no forms to number.
  realform_io::printRealForms(empty, realform_io::Interface());
  EXPECT_EQ(empty.str(), "");
}

TEST(BlockSizesTest, TablesOfKnownInnerClasses) {
  struct Case {
    const char* line;
    const char* table;
  };
  // Each column is two wider than the longest number: 453060 has six digits, so E8 uses fields of
  // eight. A2.A2 gives 6 because W is the symmetric group on three letters.
  const Case cases[] = {
      {"T1 sc s", "  1\n"},
      // SL(2): the finite-dimensional representation, the block of the
      // trivial representation of SL(2,R)
      {"A1 sc s", "  0  1\n  1  3\n"},
      // a complex group: one block of |W| elements
      {"A2.A2 sc C", "  6\n"},
      // the large block of split E8
      {"E8 sc s",
       "       0       0       1\n       0    3150   73410\n"
       "       1   73410  453060\n"},
  };
  for (const Case& c : cases) {
    const Group g(c.line);
    // The quasisplit form has all Cartan classes of the inner class, so filling for it makes them
    // available before the table is printed.
    g.group->fillCartan(g.group->quasisplit());
    std::ostringstream strm;
    complexredgp_io::printBlockSizes(strm, *g.interface);
    EXPECT_EQ(strm.str(), c.table) << c.line;
  }
}

TEST(GradingsTest, FundamentalClassListsTheFormsInInternalOrder) {
  const Group g("A1 sc s");
  std::ostringstream viaInterface, direct;
  complexredgp_io::printGradings(viaInterface, 0, *g.interface);
  const realform_io::Interface& I = g.interface->realFormInterface();
  // The direct call takes no interface, so the numbering is handed over as a list: entry rf holds
  // in(rf).
  std::vector<unsigned> shown;
  for (ulong32 rf = 0; rf < g.group->numRealForms(); ++rf)
    shown.push_back(I.in(rf));
  cartan_io::printGradings(direct, g.group->fundamental(), shown,
                           g.group->rootDatum());
  EXPECT_EQ(viaInterface.str(), direct.str());
  // Without this, two empty outputs would pass as equal.
  EXPECT_NE(viaInterface.str(), "");
}

}  // namespace
}  // namespace kalvor
