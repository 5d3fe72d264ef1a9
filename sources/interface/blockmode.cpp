#include "blockmode.h"

#include <cassert>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "basic_io.h"
#include "bitmap.h"
#include "block_io.h"
#include "complexredgp_io.h"
#include "error.h"
#include "filekl.h"
#include "filewrite.h"
#include "helpmode.h"
#include "interactive.h"
#include "ioutils.h"
#include "kgb.h"
#include "kgb_io.h"
#include "kl_io.h"
#include "klsupport.h"
#include "mainmode.h"
#include "realmode.h"
#include "realredgp_io.h"
#include "special.h"
#include "tags.h"
#include "test.h"
#include "wgraph_io.h"

namespace kalvor {
namespace blockmode {

namespace {

// The mode's state: owned while the mode is active, null otherwise. The
// dual real group refers to the dual complex group, the support to the
// block, the context to the support; the block refers to the main group.
std::unique_ptr<complexredgp::ComplexReductiveGroup> dual_G_C_pointer;
std::unique_ptr<realredgp::RealReductiveGroup> dual_G_R_pointer;
std::unique_ptr<blocks::Block> block_pointer;
std::unique_ptr<klsupport::KLSupport> kls_pointer;
std::unique_ptr<kl::KLContext> klc_pointer;
std::unique_ptr<wgraph::WGraph> WGr_pointer;

// Deletes the objects in the reverse order of their dependencies, so that
// none outlives what it refers to.
void block_mode_exit() {
  WGr_pointer.reset();
  klc_pointer.reset();
  kls_pointer.reset();
  block_pointer.reset();
  dual_G_R_pointer.reset();
  dual_G_C_pointer.reset();
}

void block_mode_entry() {
  try {
    realredgp::RealReductiveGroup& G_R = realmode::currentRealGroup();
    G_R.fillCartan();
    complexredgp::ComplexReductiveGroup& G = mainmode::currentComplexGroup();
    const std::vector<ulong32> drfl = G.dualRealFormLabels(G_R.mostSplit());
    unsigned drf;
    interactive::getInteractive(drf, mainmode::currentComplexInterface(),
                                drfl, tags::DualTag());
    dual_G_C_pointer = std::make_unique<complexredgp::ComplexReductiveGroup>(
        G, tags::DualTag());
    dual_G_R_pointer = std::make_unique<realredgp::RealReductiveGroup>(
        *dual_G_C_pointer, drf);
    dual_G_R_pointer->fillCartan();
  } catch (error::InputError& e) {
    block_mode_exit();
    e("no dual real form set");
    throw commands::EntryError();
  } catch (...) {  // the mode is not entered: keep no half-made state
    block_mode_exit();
    throw;
  }
}

// The Cartan classes that the real form and the dual real form share, as
// a set of the main group's classes.
bitmap::BitMap commonCartans() {
  return blocks::common_Cartans(realmode::currentRealGroup(),
                                currentDualRealGroup());
}

// A new group leaves the block and real modes, which were built on the old
// one.
void type_f() {
  mainmode::changeComplexGroup("complex group and real form not changed", [] {
    commands::exitMode();
    commands::exitMode();
  });
}

// A new real form leaves the block mode, whose objects belonged to the old
// one.
void realform_f() { realmode::changeRealForm(commands::exitMode); }

// The K\G/B of G_R over the Cartan classes it shares with other (numbered
// in G_R's complex group), after the line label with those classes and the
// line of their K\G/B size.
void printSmallKGB(const char* label, realredgp::RealReductiveGroup& G_R,
                   realredgp::RealReductiveGroup& other) {
  const bitmap::BitMap cs = blocks::common_Cartans(G_R, other);
  std::cout << label;
  basic_io::seqPrint(std::cout, cs.begin(), cs.end(), ",", "{", "}\n");
  const cartanset::CartanClassSet& cartans =
      G_R.complexGroup().cartanClassSet();
  std::cout << "partial kgb size: "
            << cartans.exactKGBSize(G_R.realForm(), cs) << std::endl;
  cartans.KGB_size(G_R.realForm(), cs);  // throws when too large
  ioutils::OutputFile file;
  const kgb::KGB kgb(G_R, cs);
  kgb_io::printKGB(file, kgb);
}

void small_kgb_f() {
  printSmallKGB("relevant Cartan classes: ", realmode::currentRealGroup(),
                currentDualRealGroup());
}

void small_dual_kgb_f() {
  printSmallKGB("relevant Cartan classes for dual group: ",
                currentDualRealGroup(), realmode::currentRealGroup());
}

void block_f() {
  ioutils::OutputFile file;
  block_io::printBlock(file, currentBlock());
}

void small_block_f() {
  ioutils::OutputFile file;
  const blocks::Block block(mainmode::currentComplexGroup(),
                            realmode::currentRealForm(),
                            currentDualRealForm(), true);
  block_io::printBlock(file, block);
}

// The block of the dual group, the two real forms exchanged; built before
// the output question.
void dualBlock(bool small) {
  const blocks::Block block(currentDualComplexGroup(), currentDualRealForm(),
                            realmode::currentRealForm(), small);
  ioutils::OutputFile file;
  block_io::printBlock(file, block);
}

void dual_block_f() { dualBlock(false); }
void small_dual_block_f() { dualBlock(true); }

void dual_map_f() {
  const blocks::Block& block = currentBlock();
  const blocks::Block dual_block(currentDualComplexGroup(),
                                 currentDualRealForm(),
                                 realmode::currentRealForm(), false);
  const std::vector<blocks::BlockElt> m = blocks::dual_map(block, dual_block);
  std::ostringstream line;
  basic_io::seqPrint(line, m.begin(), m.end(), ", ", "[", "]\n");
  ioutils::OutputFile file;
  ioutils::foldLine(file, line.str(), " ", "", 4, 79);
}

void blockd_f() {
  ioutils::OutputFile file;
  block_io::printBlockD(file, currentBlock());
}

void blocku_f() {
  ioutils::OutputFile file;
  block_io::printBlockU(file, currentBlock());
}

void blockorder_f() {
  blocks::Block& block = currentBlock();
  std::cout << "block size: " << block.size() << std::endl;
  ioutils::OutputFile file;
  block.fillBruhat();
  kgb_io::printBruhatOrder(file, block.bruhatOrder());
}

// Runs write, which writes the file guard guards, and checks the file to
// its close. A failed write is reported naming the file, and nothing of it
// is kept.
template <typename Write>
void writeChecked(filewrite::WriteGuard& guard, Write write) {
  try {
    write(guard.stream());
  } catch (const error::OutputError&) {
    guard.fail();
  } catch (const std::runtime_error& e) {  // a block the format cannot hold
    guard.fail(e.what());
  }
  guard.finish();
}

// A binary output file asked for with prompt, written through its guard;
// not open when the answer was empty. It may not be the file of other.
struct BinaryOutput {
  filewrite::WriteGuard guard;

  explicit BinaryOutput(const char* prompt,
                        const BinaryOutput* other = nullptr) {
    interactive::open_binary_file(guard, prompt,
                                  other != nullptr ? &other->guard : nullptr);
  }
};

void blockwrite_f() {
  BinaryOutput out("File name for block output: ");
  if (!out.guard.isOpen()) {
    std::cout << "No file written.\n";
    return;
  }
  const blocks::Block& block = currentBlock();
  writeChecked(out.guard, [&](std::ostream& stream) {
    filekl::write_block_file(block, stream);
  });
  out.guard.publish();
  std::cout << "Binary file written.\n" << std::endl;
}

void blockstabilizer_f() {
  const bitmap::BitMap cs = commonCartans();
  unsigned cn;
  interactive::getCartanClass(cn, cs, commands::currentLine());
  ioutils::OutputFile file;
  realredgp_io::printBlockStabilizer(file, realmode::currentRealGroup(), cn,
                                     currentDualRealForm());
}

void klbasis_f() {
  kl::KLContext& klc = currentKL();
  ioutils::OutputFile file;
  file << "Full list of non-zero Kazhdan-Lusztig-Vogan polynomials:"
       << std::endl
       << std::endl;
  kl_io::printAllKL(file, klc);
}

void kllist_f() {
  const kl::KLContext& klc = currentKL();
  ioutils::OutputFile file;
  kl_io::printKLList(file, klc);
}

void primkl_f() {
  kl::KLContext& klc = currentKL();
  ioutils::OutputFile file;
  file << "Kazhdan-Lusztig-Vogan polynomials for primitive pairs:"
       << std::endl
       << std::endl;
  kl_io::printPrimitiveKL(file, klc);
}

// writeChecked announced by "Writing " what "... ": "Done." ends the line
// once the file is checked, a bare line end when the writing failed.
template <typename Write>
void announcedWrite(const char* what, filewrite::WriteGuard& guard,
                    Write write) {
  std::cout << "Writing " << what << "... " << std::flush;
  try {
    writeChecked(guard, write);
  } catch (...) {
    std::cout << std::endl;
    throw;
  }
  std::cout << "Done." << std::endl;
}

// The two files belong together: neither is put under its name unless both
// were written and checked, and then both are, in one step.
void klwrite_f() {
  BinaryOutput matrix("File name for matrix output: ");
  BinaryOutput polynomials("File name for polynomial output: ", &matrix);
  const kl::KLContext& klc = currentKL();
  if (matrix.guard.isOpen())
    announcedWrite("matrix entries", matrix.guard, [&](std::ostream& stream) {
      filekl::write_matrix_file(klc, stream);
    });
  if (polynomials.guard.isOpen())
    announcedWrite("polynomial coefficients", polynomials.guard,
                   [&](std::ostream& stream) {
                     filekl::write_KL_store(klc.polStore(), stream);
                   });
  if (matrix.guard.isOpen() && polynomials.guard.isOpen())
    filewrite::publishTogether(matrix.guard, polynomials.guard);
  else if (matrix.guard.isOpen())
    matrix.guard.publish();
  else if (polynomials.guard.isOpen())
    polynomials.guard.publish();
}

void wgraph_f() {
  const wgraph::WGraph& wg = currentWGraph();
  ioutils::OutputFile file;
  wgraph_io::printWGraph(file, wg);
}

void wcells_f() {
  const wgraph::DecomposedWGraph dg(currentWGraph());
  ioutils::OutputFile file;
  wgraph_io::printWDecomposition(file, dg);
}

const char* block_tag = "prints all the representations in a block";
const char* blockd_tag =
    "prints all representations in the block, alternative format";
const char* blocku_tag =
    "prints the unitary representations in the block at rho";
const char* blockorder_tag =
    "shows Hasse diagram of the Bruhat order on the blocks";
const char* blockwrite_tag = "writes the block information to disk";
const char* blockstabilizer_tag = "print the real Weyl group for the block";
const char* klwrite_tag = "writes the KL polynomials to disk";
const char* kllist_tag = "prints the list of distinct KL polynomials";
const char* primkl_tag = "prints the KL polynomials for primitive pairs";
const char* klbasis_tag = "prints the KL basis for the Hecke module";
const char* wcells_tag = "prints the Kazhdan-Lusztig cells for the block";
const char* wgraph_tag = "prints the W-graph for the block";

void block_h() { helpmode::printHelp("block.help"); }
void blockd_h() { helpmode::printHelp("blockd.help"); }
void blocku_h() { helpmode::printHelp("blocku.help"); }
void blockorder_h() { helpmode::printHelp("blockorder.help"); }
void blockwrite_h() { helpmode::printHelp("blockwrite.help"); }
void klwrite_h() { helpmode::printHelp("klwrite.help"); }
void kllist_h() { helpmode::printHelp("kllist.help"); }
void primkl_h() { helpmode::printHelp("primkl.help"); }
void klbasis_h() { helpmode::printHelp("klbasis.help"); }
void wcells_h() { helpmode::printHelp("wcells.help"); }
void wgraph_h() { helpmode::printHelp("wgraph.help"); }

}  // namespace

commands::CommandMode& blockMode() {
  static commands::CommandMode mode("block: ", block_mode_entry,
                                    block_mode_exit, commands::defaultError);
  if (mode.empty()) {
    commands::addCommands(mode, realmode::realMode());
    mode.add("type", type_f);
    mode.add("realform", realform_f);
    mode.add("smallkgb", small_kgb_f);
    mode.add("smalldualkgb", small_dual_kgb_f);
    mode.add("block", block_f);
    mode.add("smallblock", small_block_f);
    mode.add("dualblock", dual_block_f);
    mode.add("smalldualblock", small_dual_block_f);
    mode.add("dualmap", dual_map_f);
    mode.add("blockd", blockd_f);
    mode.add("blocku", blocku_f);
    mode.add("blockorder", blockorder_f);
    mode.add("blockwrite", blockwrite_f);
    mode.add("blockstabilizer", blockstabilizer_f);
    mode.add("klbasis", klbasis_f);
    mode.add("kllist", kllist_f);
    mode.add("primkl", primkl_f);
    mode.add("klwrite", klwrite_f);
    mode.add("wcells", wcells_f);
    mode.add("wgraph", wgraph_f);
    special::addSpecialCommands(mode, BlockmodeTag());
    test::addTestCommands(mode, BlockmodeTag());
  }
  return mode;
}

complexredgp::ComplexReductiveGroup& currentDualComplexGroup() {
  assert(dual_G_C_pointer != nullptr);
  return *dual_G_C_pointer;
}

realredgp::RealReductiveGroup& currentDualRealGroup() {
  assert(dual_G_R_pointer != nullptr);
  return *dual_G_R_pointer;
}

ulong32 currentDualRealForm() { return currentDualRealGroup().realForm(); }

blocks::Block& currentBlock() {
  if (block_pointer == nullptr)
    block_pointer = std::make_unique<blocks::Block>(
        mainmode::currentComplexGroup(), realmode::currentRealForm(),
        currentDualRealForm(), false);
  return *block_pointer;
}

kl::KLContext& currentKL() {
  if (klc_pointer == nullptr) {
    blocks::Block& block = currentBlock();
    // The support's tables are part of the KL computation: running out of
    // memory there is reported like in the recursion, and leaves the support
    // refillable.
    try {
      if (kls_pointer == nullptr)
        kls_pointer = std::make_unique<klsupport::KLSupport>(block);
      kls_pointer->fill();
      klc_pointer = std::make_unique<kl::KLContext>(*kls_pointer);
    } catch (const std::bad_alloc&) {
      throw error::MemoryOverflow();
    }
  }
  klc_pointer->fill();
  return *klc_pointer;
}

wgraph::WGraph& currentWGraph() {
  if (WGr_pointer == nullptr) {
    const kl::KLContext& klc = currentKL();
    auto wg = std::make_unique<wgraph::WGraph>(klc.support().rank());
    kl::wGraph(*wg, klc);
    WGr_pointer = std::move(wg);
  }
  return *WGr_pointer;
}

void addBlockHelp(commands::CommandMode& mode, commands::TagDict& tags) {
  mode.add("block", block_h);
  mode.add("blockd", blockd_h);
  mode.add("blocku", blocku_h);
  mode.add("blockorder", blockorder_h);
  mode.add("blockwrite", blockwrite_h);
  mode.add("blockstabilizer", helpmode::nohelp_h);
  mode.add("klwrite", klwrite_h);
  mode.add("kllist", kllist_h);
  mode.add("primkl", primkl_h);
  mode.add("klbasis", klbasis_h);
  mode.add("wcells", wcells_h);
  mode.add("wgraph", wgraph_h);

  commands::insertTag(tags, "block", block_tag);
  commands::insertTag(tags, "blockd", blockd_tag);
  commands::insertTag(tags, "blocku", blocku_tag);
  commands::insertTag(tags, "blockorder", blockorder_tag);
  commands::insertTag(tags, "blockwrite", blockwrite_tag);
  commands::insertTag(tags, "blockstabilizer", blockstabilizer_tag);
  commands::insertTag(tags, "klwrite", klwrite_tag);
  commands::insertTag(tags, "kllist", kllist_tag);
  commands::insertTag(tags, "primkl", primkl_tag);
  commands::insertTag(tags, "klbasis", klbasis_tag);
  commands::insertTag(tags, "wcells", wcells_tag);
  commands::insertTag(tags, "wgraph", wgraph_tag);
}

}  // namespace blockmode
}  // namespace kalvor
