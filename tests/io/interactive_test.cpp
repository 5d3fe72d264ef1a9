/*
 * Feeds scripted answers to the interactive dialogues and compares both the value chosen and the
 * exact text printed. A test first puts a ScriptedInput in scope, from which the dialogue reads,
 * and usually a Capture that collects std::cout or std::cerr, then makes the call. Numbers, Cartan
 * classes, complex groups, real forms and dual real forms follow in turn; the last two build their
 * group through the Group helper and pass its interface on. Results are mostly preset to 77, which
 * is no valid answer in these tests, so a variable left unwritten shows up.
 */
#include "interactive.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bitmap.h"
#include "error.h"
#include "input.h"
#include "io/scripted_input.h"
#include "io/stream_capture.h"
#include "realredgp.h"

namespace kalvor {
namespace {

using testing_support::Capture;
using testing_support::ScriptedInput;

// The callers keep the members below the capacity: set(4, {0, 1, 3}) has room for 0 to 3 and
// leaves 2 out, which gives the tests a number in range that is still not a member.
bitmap::BitMap set(ulong32 capacity, std::vector<ulong32> members) {
  bitmap::BitMap b(capacity);
  for (ulong32 m : members) b.insert(m);
  return b;
}

// script is the whole input of one dialogue, value is what the variable must hold afterwards, and
// complaints is how often the error line must be printed.
struct NumberCase {
  const char* script;
  ulong32 value;
  int complaints;  // wrong answers before the accepted one
};

TEST(NumberDialogueTest, NumberBelowABound) {
  // The bound 5 itself is excluded. In the fourth script 5 and 4294967295 are refused, giving two
  // complaints, and 2 is taken.
  const NumberCase cases[] = {
      {"3\n", 3, 0},
      {"  3abc\n", 3, 0},       // the digits, then anything
      {"x\n\n-1\n+2\n4\n", 4, 4},  // letters, empty, signs are wrong
      {"5\n4294967295\n2\n", 2, 2},
      {"99999999999\n0\n", 0, 1},  // beyond 32 bits: wrong, not wrapped
      {"4294967296\n1\n", 1, 1},   // 2^32 would wrap to 0
  };
  for (const NumberCase& c : cases) {
    ScriptedInput in(c.script);
    Capture out(std::cout);
    ulong32 n = 77;
    interactive::getInteractive(n, "enter your choice: ", 5);
    EXPECT_EQ(n, c.value) << c.script;
    // The expected text holds the complaints and nothing else, so the comparison also fails if the
    // prompt reaches std::cout.
    std::string expected;
    for (int i = 0; i < c.complaints; ++i)
      expected += "sorry, value must be between 0 and 4\n";
    EXPECT_EQ(out.text(), expected) << c.script;
  }
}

TEST(NumberDialogueTest, QuestionMarkAndEndOfInputLeaveTheValue) {
  // The scripts abandon at once, abandon after a wrong answer, run out after a wrong answer, and
  // hold no input at all. Text after the question mark makes no difference.
  for (const char* script : {" ?\n", "9\n?x\n", "9\n", ""}) {
    ScriptedInput in(script);
    Capture out(std::cout);
    ulong32 n = 77, m = 77;
    EXPECT_THROW(interactive::getInteractive(n, "choice: ", 5),
                 error::InputError)
        << script;
    EXPECT_EQ(n, 77u);
    // The first dialogue has used up its script, so the version taking a set gets a fresh copy.
    // The answer 9 is refused by both: it is outside the bound 5 and not in {0, 2}.
    ScriptedInput again(script);
    EXPECT_THROW(interactive::getInteractive(m, "choice: ", set(4, {0, 2}),
                                             nullptr),
                 error::InputError)
        << script;
    EXPECT_EQ(m, 77u);
  }
}

TEST(NumberDialogueTest, NumberFromASet) {
  const bitmap::BitMap vals = set(4, {0, 1, 3});
  // The number 2 is below the capacity but missing from the set, while 4 equals the capacity, so
  // both kinds of refusal are covered. 4294967299 is 2^32 + 3 and would wrap to the member 3; the
  // one complaint proves that it was refused first.
  const NumberCase cases[] = {
      {"3\n", 3, 0},
      {"2\n4\n1\n", 1, 2},  // not a member, beyond the capacity
      {"\n0\n", 0, 1},
      {"4294967299\n3\n", 3, 1},
  };
  for (const NumberCase& c : cases) {
    ScriptedInput in(c.script);
    Capture out(std::cout);
    ulong32 n = 77;
    interactive::getInteractive(n, "prompt: ", vals, nullptr);
    EXPECT_EQ(n, c.value) << c.script;
    std::string expected;
    for (int i = 0; i < c.complaints; ++i)
      expected += "sorry, value must be one of 0,1,3\n";
    EXPECT_EQ(out.text(), expected) << c.script;
  }
}

TEST(NumberDialogueTest, EmptySetAcceptsNothing) {
  // With no members every number is refused and only the question mark ends the dialogue. The two
  // numbers give two complaints, whose member list is empty, and the question mark adds none.
  ScriptedInput in("0\n1\n?\n");
  Capture out(std::cout);
  ulong32 n = 77;
  EXPECT_THROW(
      interactive::getInteractive(n, "prompt: ", bitmap::BitMap(3), nullptr),
      error::InputError);
  EXPECT_EQ(out.text(),
            "sorry, value must be one of \nsorry, value must be one of \n");
}

TEST(NumberDialogueTest, BitMapPrompt) {
  // The old text must vanish: the function replaces the string and does not append to it.
  std::string prompt = "old";
  interactive::bitMapPrompt(prompt, "cartan class", set(5, {0, 1, 3}));
  EXPECT_EQ(prompt, "cartan class (one of 0,1,3): ");
}

TEST(CartanClassDialogueTest, TypeAheadMemberAsksNothing) {
  input::InputBuffer line("gradings  3 rest");
  std::string word;
  // Extracting the command name moves the read position, so getCartanClass starts at "  3 rest".
  // It skips the blanks, finds the member 3, and the word behind it does no harm.
  line >> word;
  ScriptedInput in("");  // nothing may be read
  Capture out(std::cout);
  unsigned cn = 77;
  interactive::getCartanClass(cn, set(4, {0, 1, 3}), line);
  EXPECT_EQ(cn, 3u);
  EXPECT_EQ(out.text(), "");
}

TEST(CartanClassDialogueTest, TypeAheadNonMemberAsksWithoutComplaint) {
  // In turn: a number missing from the set, a word that is no number, nothing at all, and a number
  // beyond 32 bits. Each falls through to the question, which the scripted 1 answers.
  for (const char* typed : {"gradings 2", "gradings x", "gradings",
                            "gradings 99999999999"}) {
    input::InputBuffer line(typed);
    std::string word;
    line >> word;
    ScriptedInput in("1\n");
    Capture out(std::cout);
    unsigned cn = 77;
    interactive::getCartanClass(cn, set(4, {0, 1, 3}), line);
    EXPECT_EQ(cn, 1u) << typed;
    EXPECT_EQ(out.text(), "") << typed;
  }
}

TEST(CartanClassDialogueTest, SingleClassIsAnnounced) {
  // Nothing is extracted from this line, and its 0 is not in the set {5}. The result is 5 all the
  // same, because a set with one member leaves no choice, and the empty script shows that no
  // question is needed.
  input::InputBuffer line("cartan 0");
  ScriptedInput in("");
  Capture out(std::cout);
  unsigned cn = 77;
  interactive::getCartanClass(cn, set(6, {5}), line);
  EXPECT_EQ(cn, 5u);
  EXPECT_EQ(out.text(),
            "there is a unique conjugacy class of Cartan subgroups\n");
}

// A complex group chosen through the dialogue.
struct Group {
  // Runs the whole dialogue during construction. The script and the capture end with the
  // constructor, so a test can set up its own input and captures afterwards. An InputError passes
  // through to the caller, and no Group then exists.
  explicit Group(const std::string& script) {
    ScriptedInput in(script);
    Capture out(std::cout);
    complexredgp::ComplexReductiveGroup* G = nullptr;
    complexredgp_io::Interface* I = nullptr;
    interactive::getInteractive(G, I);
    // The dialogue hands back two raw pointers, and from here on the unique_ptrs own and delete
    // them.
    group.reset(G);
    interface.reset(I);
    shown = out.text();
  }
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group;
  // Declared after group and so destroyed before it: the interface refers to that group, as the
  // address comparison on complexGroup() in the next test shows.
  std::unique_ptr<complexredgp_io::Interface> interface;
  std::string shown;  // what the dialogue printed
};

TEST(ComplexGroupDialogueTest, OneLineAskNothingMore) {
  // Type, lattice and inner class stand on one line in the order in which they are asked, so the
  // dialogue prints nothing.
  const Group g("A4 sc c\n");
  EXPECT_EQ(g.shown, "");
  const layout::Layout& lo = g.interface->layout();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(lo.d_type, (lietype::LieType{{'A', 4}}));
  EXPECT_EQ(lo.d_inner, lietype::InnerClassType{'c'});
  EXPECT_EQ(&g.interface->complexGroup(), g.group.get());
  EXPECT_EQ(g.group->numRealForms(), 3u);  // su(5), su(4,1), su(3,2)
}

TEST(ComplexGroupDialogueTest, WordAfterTheTypeIsTheLatticeAnswer) {
  {  // trivial centre: the c is consumed, the inner class asked for
    const Group g("E8 c\ns\n");
    EXPECT_EQ(g.interface->layout().d_inner, lietype::InnerClassType{'s'});
  }
  {  // the c is consumed and the kernel asked for
    // The empty line answers the kernel question, for which the centre Z/5 is displayed, and the s
    // then answers the one about the inner class.
    const Group g("A4 c\n\ns\n");
    EXPECT_NE(g.shown.find("Z/5"), std::string::npos);
    EXPECT_EQ(g.interface->layout().d_inner, lietype::InnerClassType{'s'});
  }
  {
    // Here sc already answers the lattice question, so the c behind it is free to be the inner
    // class.
    const Group g("E8 sc c\n");
    EXPECT_EQ(g.interface->layout().d_inner, lietype::InnerClassType{'c'});
  }
}

TEST(ComplexGroupDialogueTest, UnfitInnerClassOnTheLineIsRejectedSilently) {
  Capture err(std::cerr);
  // C pairs two equal factors, which A2 and A1 are not. The next line then gives one letter for
  // each factor.
  const Group g("A2.A1 sc C\nc s\n");
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(g.interface->layout().d_inner, (lietype::InnerClassType{'c', 's'}));
}

TEST(ComplexGroupDialogueTest, InnerClassMustPreserveTheLattice) {
  // SL(2) x PGL(2): exchanging the factors does not preserve the lattice.
  // The letters left on the line are tried first, silently.
  Capture err(std::cerr);
  // The empty line ends the list of kernel generators. C takes both factors and is refused with
  // the single message captured; the s and c behind it then serve one factor each, with no further
  // line read.
  const Group g("A1.A1\n1/2,0/2\n\nC s c\n");
  EXPECT_EQ(err.text(),
            "sorry, that inner class is not compatible with the weight "
            "lattice\n");
  EXPECT_EQ(g.interface->layout().d_inner, (lietype::InnerClassType{'s', 'c'}));
  // the diagonal kernel is preserved: a complex group SL(2,C)/(Z/2)
  Capture err2(std::cerr);
  // Exchanging the factors sends the generator 1/2,1/2 to itself, so C is accepted at the first
  // try.
  const Group h("A1.A1\n1/2,1/2\n\nC\n");
  EXPECT_EQ(h.interface->layout().d_inner, lietype::InnerClassType{'C'});
  EXPECT_EQ(err2.text(), "");
}

TEST(ComplexGroupDialogueTest, QuestionMarkAtEachQuestionChangesNothing) {
  // The scripts stop at the type, at the kernel, at the inner class, after a refused type and
  // after one kernel generator; the last one simply runs out of input. All must end in the same
  // exception.
  for (const char* script :
       {"?\n", "A1\n?\n", "A1 sc\n?\n", "a1\n ?\n", "A1\n1/2\n?\n", "A1\n"}) {
    ScriptedInput in(script);
    Capture out(std::cout), err(std::cerr);
    complexredgp::ComplexReductiveGroup* G = nullptr;
    complexredgp_io::Interface* I = nullptr;
    EXPECT_THROW(interactive::getInteractive(G, I), error::InputError)
        << script;
    // Both pointers must still be null, so a caller that catches the exception has nothing to
    // delete.
    EXPECT_EQ(G, nullptr);
    EXPECT_EQ(I, nullptr);
  }
}

TEST(ComplexGroupDialogueTest, LieTypeLinesUseAPrivateHistory) {
  // The readline history is global to the process, so it is emptied first and given one known
  // entry. The dialogue reads two type lines, the refused a4 and the accepted A4, and neither may
  // remain in it.
  clear_history();
  add_history("type");
  const Group g("a4\nA4 sc c\n");
  ASSERT_EQ(history_length, 1);
  EXPECT_STREQ(history_get(history_base)->line, "type");
}

TEST(RealFormDialogueTest, SeveralFormsAreListedAndTranslated) {
  const Group g("B3 sc s\n");
  const realform_io::Interface& I = g.interface->realFormInterface();
  // shown is the number in the printed list, and I.out turns it into the internal number that rf
  // must receive. The loop runs through all forms, so a dialogue returning the typed number
  // untranslated fails wherever the two numberings differ.
  for (ulong32 shown = 0; shown < I.numRealForms(); ++shown) {
    ScriptedInput in(std::to_string(shown) + "\n");
    Capture out(std::cout);
    unsigned rf = 77;
    interactive::getInteractive(rf, *g.interface);
    EXPECT_EQ(rf, I.out(shown));
    EXPECT_EQ(out.text(),
              "(weak) real forms are:\n0: so(7)\n1: so(6,1)\n2: so(5,2)\n"
              "3: so(4,3)\n");
  }
  // Four forms are numbered 0 to 3, so 4 is the first number refused. The text is searched and not
  // compared whole, because the list of forms is printed as well.
  ScriptedInput in("4\n1\n");
  Capture out(std::cout);
  unsigned rf;
  interactive::getInteractive(rf, *g.interface);
  EXPECT_NE(out.text().find("sorry, value must be between 0 and 3\n"),
            std::string::npos);
}

TEST(RealFormDialogueTest, UniqueFormIsAnnounced) {
  const Group g("T1 sc s\n");
  ScriptedInput in("");
  Capture out(std::cout);
  unsigned rf = 77;
  interactive::getInteractive(rf, *g.interface);
  EXPECT_EQ(rf, 0u);
  EXPECT_EQ(out.text(), "there is a unique real form: gl(1,R)\n");
}

TEST(RealFormDialogueTest, RealGroupIsBuiltOnlyOnSuccess) {
  const Group g("A1 sc s\n");
  // Starts at form 0, so that the abandoned dialogue can be seen to leave the group as it was and
  // the successful one to change it.
  realredgp::RealReductiveGroup G_R(*g.group, 0);
  {
    ScriptedInput in("?\n");
    Capture out(std::cout);
    EXPECT_THROW(interactive::getInteractive(G_R, *g.interface),
                 error::InputError);
    EXPECT_EQ(G_R.realForm(), 0u);
  }
  // shown 0 is the compact form, not the quasisplit form 0
  const ulong32 compact = g.interface->realFormInterface().out(0);
  // If the compact form were number 0, the later check of realForm() would hold even if the
  // dialogue changed nothing.
  ASSERT_NE(compact, 0u);
  ScriptedInput in("0\n");
  Capture out(std::cout);
  interactive::getInteractive(G_R, *g.interface);
  EXPECT_EQ(G_R.realForm(), compact);
  EXPECT_EQ(&G_R.complexGroup(), g.group.get());
}

TEST(DualRealFormDialogueTest, ChoiceAmongListedForms) {
  const Group g("A3 sc s\n");  // dual forms su(4), su(3,1), su(2,2)
  const realform_io::Interface& D = g.interface->dualRealFormInterface();
  // The list holds internal numbers, with shown form 2 ahead of shown form 0. The output still
  // runs 0, 2, so the order follows the shown numbers and not the list.
  const std::vector<unsigned> drfl{D.out(2), D.out(0)};
  // The 1 names an existing dual form, su(3,1), but one outside the list, so it is refused.
  ScriptedInput in("1\n2\n");
  Capture out(std::cout);
  unsigned drf = 77;
  interactive::getInteractive(drf, *g.interface, drfl, tags::DualTag());
  EXPECT_EQ(drf, D.out(2));
  EXPECT_EQ(out.text(),
            "possible (weak) dual real forms are:\n0: su(4)\n2: su(2,2)\n"
            "sorry, value must be one of 0,2\n");
}

TEST(DualRealFormDialogueTest, SingleEntryIsAnnounced) {
  const Group g("A3 sc s\n");
  const realform_io::Interface& D = g.interface->dualRealFormInterface();
  ScriptedInput in("");
  Capture out(std::cout);
  unsigned drf = 77;
  // The only entry is given by its internal number and announced by its name. The script is empty
  // because no question is needed.
  interactive::getInteractive(drf, *g.interface,
                              std::vector<unsigned>{D.out(1)},
                              tags::DualTag());
  EXPECT_EQ(drf, D.out(1));
  EXPECT_EQ(out.text(), "there is a unique dual real form choice: su(3,1)\n");
}

TEST(DualRealFormDialogueTest, ChoiceAmongAllForms) {
  const Group g("A3 sc s\n");
  ScriptedInput in("2\n");
  Capture out(std::cout);
  unsigned drf = 77;
  // Without a list of candidates all dual forms are offered, and the typed 2 is translated to an
  // internal number as before.
  interactive::getInteractive(drf, *g.interface, tags::DualTag());
  EXPECT_EQ(drf, g.interface->dualRealFormInterface().out(2));
  EXPECT_EQ(out.text(),
            "(weak) dual real forms are:\n0: su(4)\n1: su(3,1)\n2: su(2,2)\n");

  const Group t("T1 sc s\n");
  ScriptedInput none("");
  Capture out2(std::cout);
  // The torus has one dual real form, so an announcement replaces both list and question. out2 is
  // compared by itself, without the text of the first dialogue.
  interactive::getInteractive(drf, *t.interface, tags::DualTag());
  EXPECT_EQ(out2.text(), "there is a unique dual real form: gl(1,R)\n");
}

}  // namespace
}  // namespace kalvor
