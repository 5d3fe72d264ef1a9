/*
 * Holds the complex group chosen by the user and runs the commands that work on it. Entering the
 * mode runs the dialogue and stores the group with its interface, "type" swaps in a new pair, and
 * leaving the mode frees them. Commands reach the pair through the two accessors, which assert
 * that it exists, so they may run only while the mode is active.
 */
#include "mainmode.h"

#include <cassert>
#include <iostream>
#include <memory>
#include <vector>

#include "basic_io.h"
#include "bitmap.h"
#include "emptymode.h"
#include "error.h"
#include "helpmode.h"
#include "interactive.h"
#include "ioutils.h"
#include "kgb.h"
#include "kgb_io.h"
#include "matrix.h"
#include "prettyprint.h"
#include "realform_io.h"
#include "realmode.h"
#include "realredgp.h"
#include "rootdata.h"
#include "special.h"
#include "tags.h"
#include "test.h"
#include "testprint.h"

namespace kalvor {
namespace mainmode {

namespace {

// Owned by the mode while it is active; null otherwise. The interface
// refers to the group.
std::unique_ptr<complexredgp::ComplexReductiveGroup> G_C_pointer;
// Declared after the group so that, at program end, it is destroyed first, while the group it
// refers to still exists.
std::unique_ptr<complexredgp_io::Interface> G_I_pointer;

// activate pushes the mode only after this returns, so the group is in place before any command
// can run; the throw keeps a mode without a group off the stack.
void main_mode_entry() {
  if (!changeComplexGroup("complex group not set"))
    throw commands::EntryError();
}

// Deeper modes read this group, so they must have been left already, as exitInteractive does by
// going innermost first.
void main_mode_exit() { replaceComplexGroup(nullptr, nullptr); }

// The reference points into the current group and dies with it: fetch it anew in each command and
// never keep it across a "type".
const rootdata::RootDatum& currentRootDatum() {
  return currentComplexGroup().rootDatum();
}

// Writes the vectors of [first, last) one per line, then a line end.
template <typename I>
void printVectors(std::ostream& strm, const I& first, const I& last) {
  basic_io::seqPrint(strm, first, last, "\n", "", "") << std::endl;
}

// The result can be ignored: after a refusal the old group is still current and the mode simply
// goes on with it.
void type_f() { changeComplexGroup("complex group not changed"); }

void cmatrix_f() {
  matrix::Matrix<int> M;
  rootdata::cartanMatrix(M, currentRootDatum());
  prettyprint::printMatrix(std::cout, M, 4);
}

void rootdatum_f() {
  ioutils::OutputFile file;
  testprint::print(file, currentRootDatum());
}

void roots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  ioutils::OutputFile file;
  printVectors(file, rd.roots().begin(), rd.roots().end());
}

void coroots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  ioutils::OutputFile file;
  printVectors(file, rd.coroots().begin(), rd.coroots().end());
}

void simpleroots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  printVectors(std::cout, rd.beginSimpleRoot(), rd.endSimpleRoot());
}

void simplecoroots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  printVectors(std::cout, rd.beginSimpleCoroot(), rd.endSimpleCoroot());
}

void posroots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  ioutils::OutputFile file;
  printVectors(file, rd.beginPosRoot(), rd.endPosRoot());
}

void poscoroots_f() {
  const rootdata::RootDatum& rd = currentRootDatum();
  ioutils::OutputFile file;
  printVectors(file, rd.beginPosCoroot(), rd.endPosCoroot());
}

void showrealforms_f() {
  std::cout << "(weak) real forms are:" << std::endl;
  realform_io::printRealForms(std::cout,
                              currentComplexInterface().realFormInterface());
}

void showdualforms_f() {
  std::cout << "(weak) dual real forms are:" << std::endl;
  realform_io::printRealForms(
      std::cout, currentComplexInterface().dualRealFormInterface());
}

void blocksizes_f() {
  complexredgp::ComplexReductiveGroup& G = currentComplexGroup();
  // Works on the current group itself, not on a copy, and must come before the sizes are printed.
  G.fillCartan(G.quasisplit());
  complexredgp_io::printBlockSizes(std::cout, currentComplexInterface());
}

// Enters the real mode, whose entry action asks for the real form.
void realform_f() { commands::activate(realmode::realMode()); }

// The K\G/B of a dual real form offered at the most split Cartan class of
// the quasisplit form; the dual groups and the set are the command's own.
void dual_kgb_f() {
  complexredgp::ComplexReductiveGroup& G = currentComplexGroup();
  // The Cartan classes of the quasisplit form are filled first, because mostSplit below picks one
  // of them.
  G.fillCartan(G.quasisplit());
  const std::vector<ulong32> drfl =
      G.dualRealFormLabels(G.mostSplit(G.quasisplit()));
  unsigned drf;
  // Sets drf to one of the choices in drfl. An abandoned dialogue is not caught here; it passes to
  // the command loop before any dual group is built.
  interactive::getInteractive(drf, currentComplexInterface(), drfl,
                              tags::DualTag());

  // dG_R is built on dG, so dG is declared first and destroyed last.
  complexredgp::ComplexReductiveGroup dG(G, tags::DualTag());
  realredgp::RealReductiveGroup dG_R(dG, drf);
  dG_R.fillCartan();
  std::cout << "dual kgbsize: " << dG_R.exactKgbSize() << std::endl;
  // Called only for its exception: by now the exact size has been shown, and neither the output
  // file has been asked for nor the set built.
  dG_R.kgbSize();  // throws when too large

  ioutils::OutputFile file;
  const kgb::KGB kgb(dG_R, bitmap::BitMap());
  kgb_io::printKGB(file, kgb);
}

void help_f() { commands::activate(helpmode::helpMode()); }

}  // namespace

commands::CommandMode& mainMode() {
  static commands::CommandMode mode("main: ", main_mode_entry, main_mode_exit,
                                    commands::defaultError);
  if (mode.empty()) {
    // Must come first, since each later add replaces an entry of the same name. The empty mode's
    // "q", for example, only prints a help text; the add below turns it into exitMode. Copied
    // last, it would undo that, whereas "qq" is meant to come over as it is.
    commands::addCommands(mode, emptymode::emptyMode());
    mode.add("type", type_f);
    mode.add("cmatrix", cmatrix_f);
    mode.add("rootdatum", rootdatum_f);
    mode.add("roots", roots_f);
    mode.add("coroots", coroots_f);
    mode.add("simpleroots", simpleroots_f);
    mode.add("simplecoroots", simplecoroots_f);
    mode.add("posroots", posroots_f);
    mode.add("poscoroots", poscoroots_f);
    mode.add("realform", realform_f);
    mode.add("showdualforms", showdualforms_f);
    mode.add("showrealforms", showrealforms_f);
    mode.add("blocksizes", blocksizes_f);
    mode.add("dualkgb", dual_kgb_f);
    mode.add("help", help_f);
    mode.add("q", commands::exitMode);
    special::addSpecialCommands(mode, MainmodeTag());
    test::addTestCommands(mode, MainmodeTag());
  }
  return mode;
}

complexredgp::ComplexReductiveGroup& currentComplexGroup() {
  assert(G_C_pointer != nullptr);
  return *G_C_pointer;
}

complexredgp_io::Interface& currentComplexInterface() {
  assert(G_I_pointer != nullptr);
  return *G_I_pointer;
}

void replaceComplexGroup(complexredgp::ComplexReductiveGroup* G,
                         complexredgp_io::Interface* I) {
  G_C_pointer.reset(G);
  G_I_pointer.reset(I);
}

bool changeComplexGroup(const char* failure, void (*leave)()) {
  complexredgp::ComplexReductiveGroup* G = nullptr;
  complexredgp_io::Interface* I = nullptr;
  try {
    // Nothing current has been touched yet, so a dialogue that fails leaves the old group in use.
    // Exceptions other than InputError pass to the caller with the same effect.
    interactive::getInteractive(G, I);
  } catch (error::InputError& e) {
    e(failure);
    return false;
  }
  // Owned here until they become current.
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group(G);
  std::unique_ptr<complexredgp_io::Interface> interface(I);
  // Runs while the old group is still current, so the exit actions of modes built on it can still
  // use it. If leave throws, the two local owners free the new pair and the old one stays.
  leave();
  replaceComplexGroup(group.release(), interface.release());
  return true;
}

}  // namespace mainmode
}  // namespace kalvor
