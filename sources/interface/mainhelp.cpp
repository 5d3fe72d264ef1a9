/*
 * Gives help mode its entries for the main-mode commands. Each explained command has three parts
 * that must agree: a description, a small function naming its message file, and a pair of
 * registrations in addMainHelp under the same name. The function goes into the help mode's table,
 * the description into the tag dictionary.
 */
#include "mainhelp.h"

#include "helpmode.h"

namespace kalvor {
namespace mainhelp {

namespace {

// The empty mode has a "type" command too, but emptyhelp enters nothing for it, so this entry
// describes both.
const char* type_tag = "resets the group type";
const char* cmatrix_tag = "prints the Cartan matrix";
const char* simpleroots_tag = "outputs the simple roots in the lattice basis";
const char* simplecoroots_tag =
    "outputs the simple coroots in the lattice basis";
const char* roots_tag = "outputs the roots in the lattice basis";
const char* coroots_tag = "outputs the coroots in the lattice basis";
const char* posroots_tag = "outputs the positive roots in the lattice basis";
const char* poscoroots_tag =
    "outputs the positive coroots in the lattice basis";
const char* showdualforms_tag =
    "outputs the weak real forms for the dual group";
const char* showrealforms_tag =
    "outputs the weak real forms for this complex group";
const char* blocksizes_tag = "outputs the matrix of blocksizes";
const char* gradings_tag = "shows the gradings of the imaginary root system";
const char* dualkgb_tag = "prints the KGB data for a dual real form";

// A table action is a plain function pointer without arguments, so it cannot carry a file name;
// that is why each message file needs a function of its own.
void type_h() { helpmode::printHelp("type.help"); }
void cmatrix_h() { helpmode::printHelp("cmatrix.help"); }
void simpleroots_h() { helpmode::printHelp("simpleroots.help"); }
void simplecoroots_h() { helpmode::printHelp("simplecoroots.help"); }
void roots_h() { helpmode::printHelp("roots.help"); }
void coroots_h() { helpmode::printHelp("coroots.help"); }
void posroots_h() { helpmode::printHelp("posroots.help"); }
void poscoroots_h() { helpmode::printHelp("poscoroots.help"); }
void showdualforms_h() { helpmode::printHelp("showdualforms.help"); }
void showrealforms_h() { helpmode::printHelp("showrealforms.help"); }
void blocksizes_h() { helpmode::printHelp("blocksizes.help"); }
void gradings_h() { helpmode::printHelp("gradings.help"); }

}  // namespace

void addMainHelp(commands::CommandMode& mode, commands::TagDict& tags) {
  // add overwrites: if an earlier adder has entered one of these names, the action given here
  // takes its place.
  mode.add("type", type_h);
  mode.add("cmatrix", cmatrix_h);
  mode.add("simpleroots", simpleroots_h);
  mode.add("simplecoroots", simplecoroots_h);
  mode.add("roots", roots_h);
  mode.add("coroots", coroots_h);
  mode.add("posroots", posroots_h);
  mode.add("poscoroots", poscoroots_h);
  mode.add("showdualforms", showdualforms_h);
  mode.add("showrealforms", showrealforms_h);
  mode.add("blocksizes", blocksizes_h);
  mode.add("gradings", gradings_h);

  // insertTag works the other way round from add and keeps the first description. The names must
  // match those above letter for letter, since a misspelt one would be listed by "?" but not lead
  // to its explanation.
  commands::insertTag(tags, "type", type_tag);
  commands::insertTag(tags, "cmatrix", cmatrix_tag);
  commands::insertTag(tags, "simpleroots", simpleroots_tag);
  commands::insertTag(tags, "simplecoroots", simplecoroots_tag);
  commands::insertTag(tags, "roots", roots_tag);
  commands::insertTag(tags, "coroots", coroots_tag);
  commands::insertTag(tags, "posroots", posroots_tag);
  commands::insertTag(tags, "poscoroots", poscoroots_tag);
  commands::insertTag(tags, "showdualforms", showdualforms_tag);
  commands::insertTag(tags, "showrealforms", showrealforms_tag);
  commands::insertTag(tags, "blocksizes", blocksizes_tag);
  commands::insertTag(tags, "gradings", gradings_tag);
  // described, but not explained in help mode
  commands::insertTag(tags, "dualkgb", dualkgb_tag);
}

}  // namespace mainhelp
}  // namespace kalvor
