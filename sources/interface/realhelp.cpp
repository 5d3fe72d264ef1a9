/*
 * Gives the help mode what it needs for the real-mode commands: an action and a one-line
 * description for each name. Each file-local action passes its own help file name to
 * helpmode::printHelp. addRealHelp then fills two separate tables in one call, the actions into
 * mode and the descriptions into tags, under the same nine names.
 */
#include "realhelp.h"

#include "helpmode.h"

namespace kalvor {
namespace realhelp {

namespace {

const char* components_tag = "describes component group of the real group";
const char* cartan_tag = "prints the conjugacy classes of Cartan subgroups";
const char* corder_tag = "shows Hasse diagram of ordering of Cartan classes";
// The main-mode description of "gradings" is entered first and stays.
const char* gradings_tag = "prints gradings of imaginary roots for real forms";
const char* realform_tag = "sets the real form for the group";
const char* realweyl_tag = "outputs the structure of the real Weyl group";
const char* strongreal_tag = "outputs information about strong real forms";
const char* kgb_tag = "prints the orbits of K on G/B";
const char* kgborder_tag = "prints the Bruhat ordering on K\\G/B";

void cartan_h() { helpmode::printHelp("cartan.help"); }
void gradings_h() { helpmode::printHelp("gradings.help"); }
void realform_h() { helpmode::printHelp("realform.help"); }
void realweyl_h() { helpmode::printHelp("realweyl.help"); }
void strongreal_h() { helpmode::printHelp("strongreal.help"); }
void kgb_h() { helpmode::printHelp("kgb.help"); }
void kgborder_h() { helpmode::printHelp("kgborder.help"); }

}  // namespace

void addRealHelp(commands::CommandMode& mode, commands::TagDict& tags) {
  // components and corder have no help file here, so both get the shared helpmode::nohelp_h; their
  // descriptions are still entered below.
  mode.add("components", helpmode::nohelp_h);
  mode.add("cartan", cartan_h);
  mode.add("corder", helpmode::nohelp_h);
  mode.add("gradings", gradings_h);
  mode.add("realform", realform_h);
  mode.add("realweyl", realweyl_h);
  mode.add("strongreal", strongreal_h);
  mode.add("kgb", kgb_h);
  mode.add("kgborder", kgborder_h);

  // Nothing but the spelling of the name links a description to its action, so a command renamed
  // or added above needs the same change here.
  commands::insertTag(tags, "components", components_tag);
  commands::insertTag(tags, "cartan", cartan_tag);
  commands::insertTag(tags, "corder", corder_tag);
  commands::insertTag(tags, "gradings", gradings_tag);
  commands::insertTag(tags, "realform", realform_tag);
  commands::insertTag(tags, "realweyl", realweyl_tag);
  commands::insertTag(tags, "strongreal", strongreal_tag);
  commands::insertTag(tags, "kgb", kgb_tag);
  commands::insertTag(tags, "kgborder", kgborder_tag);
}

}  // namespace realhelp
}  // namespace kalvor
