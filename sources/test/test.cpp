#include "test.h"

#include "helpmode.h"

namespace kalvor {
namespace test {

namespace {

const char* test_tag = "(test command)";

void addNoHelp(commands::CommandMode& mode, commands::TagDict& tags,
               const char* name) {
  mode.add(name, helpmode::nohelp_h);
  commands::insertTag(tags, name, test_tag);
}

}  // namespace

template <>
void addTestCommands(commands::CommandMode&, emptymode::EmptymodeTag) {}

template <>
void addTestCommands(commands::CommandMode&, realmode::RealmodeTag) {}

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
