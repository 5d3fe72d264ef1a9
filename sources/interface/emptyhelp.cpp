/*
 * Gives help mode its entries for the empty-mode commands: an action that answers the typed name
 * and a one-line description for "?".
 */
#include "emptyhelp.h"

#include "helpmode.h"

namespace kalvor {
namespace emptyhelp {

namespace {

const char* help_tag = "enters help mode";
const char* qq_tag = "exits the program";
const char* extract_graph_tag =
    "reads block and KL binary files and prints W-graph";
const char* extract_cells_tag =
    "reads block and KL binary files and prints W-cells";

void help_h() { helpmode::printHelp("help.help"); }
void qq_h() { helpmode::printHelp("qq.help"); }

}  // namespace

void addEmptyHelp(commands::CommandMode& mode, commands::TagDict& tags) {
  mode.add("help", help_h);
  mode.add("qq", qq_h);
  // No message file is printed for these two; typing them in help mode gives the stock apology,
  // while "?" still lists them with a description.
  mode.add("extract-graph", helpmode::nohelp_h);
  mode.add("extract-cells", helpmode::nohelp_h);

  commands::insertTag(tags, "help", help_tag);
  commands::insertTag(tags, "qq", qq_tag);
  commands::insertTag(tags, "extract-graph", extract_graph_tag);
  commands::insertTag(tags, "extract-cells", extract_cells_tag);
}

}  // namespace emptyhelp
}  // namespace kalvor
