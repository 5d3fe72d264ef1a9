#include "blockmode.h"

#include "helpmode.h"

namespace kalvor {
namespace blockmode {

namespace {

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
