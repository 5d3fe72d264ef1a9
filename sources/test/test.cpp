#include "test.h"

#include <iostream>

#include "blocks.h"
#include "commands.h"
#include "error.h"
#include "helpmode.h"
#include "ioutils.h"
#include "kl.h"
#include "klsupport.h"
#include "kltest.h"
#include "prettyprint.h"
#include "rootdata.h"
#include "tags.h"

namespace kalvor {
namespace test {

namespace {

const char* test_tag = "(test command)";

void addNoHelp(commands::CommandMode& mode, commands::TagDict& tags,
               const char* name) {
  mode.add(name, helpmode::nohelp_h);
  commands::insertTag(tags, name, test_tag);
}

// Every root of rd, by number, in the basis of its simple roots, one per
// line, into an output file asked for.
void printAllInRootBasis(const rootdata::RootDatum& rd) {
  ioutils::OutputFile file;
  for (rootdata::RootNbr n = 0; n < rd.numRoots(); ++n)
    prettyprint::printInRootBasis(file, n, rd) << std::endl;
}

// The positive roots of rd in the basis of its simple roots.
void printPositiveInRootBasis(const rootdata::RootDatum& rd) {
  ioutils::OutputFile file;
  prettyprint::printInRootBasis(file, rd.posRootSet(), rd);
}

void roots_rootbasis_f() {
  try {
    printAllInRootBasis(mainmode::currentComplexGroup().rootDatum());
  } catch (error::InputError& e) {
    e("aborted");
  }
}

void posroots_rootbasis_f() {
  try {
    printPositiveInRootBasis(mainmode::currentComplexGroup().rootDatum());
  } catch (error::InputError& e) {
    e("aborted");
  }
}

// The coroots, as the roots of the dual datum, in the basis of the simple
// coroots.
void coroots_rootbasis_f() {
  const rootdata::RootDatum dual(mainmode::currentComplexGroup().rootDatum(),
                                 tags::DualTag());
  try {
    printAllInRootBasis(dual);
  } catch (error::InputError& e) {
    e("aborted");
  }
}

void poscoroots_rootbasis_f() {
  const rootdata::RootDatum dual(mainmode::currentComplexGroup().rootDatum(),
                                 tags::DualTag());
  try {
    printPositiveInRootBasis(dual);
  } catch (error::InputError& e) {
    e("aborted");
  }
}

// Checks the KLV polynomials of the block mode's block against those of
// the dual block, which the command builds and releases.
void test_f() {
  try {
    const kl::KLContext& klc = blockmode::currentKL();
    blocks::Block dual_block(blockmode::currentDualComplexGroup(),
                             blockmode::currentDualRealForm(),
                             realmode::currentRealForm(), false);
    klsupport::KLSupport dual_kls(dual_block);
    dual_kls.fill();
    kl::KLContext dual_klc(dual_kls);
    dual_klc.fill();
    const bool holds = kltest::dualityVerify(klc, dual_klc);
    std::cout << (holds ? "Succes" : "Failure") << std::endl;
  } catch (const error::MemoryOverflow&) {
    commands::reportFailure("memory overflow");
  } catch (error::InputError& e) {
    e("aborted");
  }
}

}  // namespace

template <>
void addTestCommands(commands::CommandMode&, emptymode::EmptymodeTag) {}

template <>
void addTestCommands(commands::CommandMode& mode, mainmode::MainmodeTag) {
  mode.add("roots_rootbasis", roots_rootbasis_f);
  mode.add("posroots_rootbasis", posroots_rootbasis_f);
  mode.add("coroots_rootbasis", coroots_rootbasis_f);
  mode.add("poscoroots_rootbasis", poscoroots_rootbasis_f);
}

template <>
void addTestCommands(commands::CommandMode&, realmode::RealmodeTag) {}

template <>
void addTestCommands(commands::CommandMode& mode, blockmode::BlockmodeTag) {
  mode.add("test", test_f);
}

template <>
void addTestHelp(commands::CommandMode&, commands::TagDict&,
                 emptymode::EmptymodeTag) {}

template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 mainmode::MainmodeTag) {
  addNoHelp(mode, tags, "rootdatum");
  addNoHelp(mode, tags, "roots_rootbasis");
  addNoHelp(mode, tags, "posroots_rootbasis");
  addNoHelp(mode, tags, "coroots_rootbasis");
  addNoHelp(mode, tags, "poscoroots_rootbasis");
}

template <>
void addTestHelp(commands::CommandMode&, commands::TagDict&,
                 realmode::RealmodeTag) {}

template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 blockmode::BlockmodeTag) {
  addNoHelp(mode, tags, "test");
}

}  // namespace test
}  // namespace kalvor
