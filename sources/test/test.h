// Diagnostic commands of the working modes and their help-mode entries.
// Both adders have one instance per mode, selected by the mode tag.
#pragma once

#include "blockmode.h"
#include "commands.h"
#include "emptymode.h"
#include "mainmode.h"
#include "realmode.h"

namespace kalvor {
namespace test {

// Enters the test commands of the tag's mode into mode.
template <typename Tag>
void addTestCommands(commands::CommandMode& mode, Tag);

// Enters the help actions of the tag's mode's test commands into the help
// mode and their description "(test command)" into tags.
template <typename Tag>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags, Tag);

// The empty and real modes have no test commands.
template <>
void addTestCommands(commands::CommandMode& mode, emptymode::EmptymodeTag);
template <>
void addTestCommands(commands::CommandMode& mode, realmode::RealmodeTag);
// The main mode: roots and coroots in the simple-root basis.
template <>
void addTestCommands(commands::CommandMode& mode, mainmode::MainmodeTag);
// The block mode: "test", the KLV duality check of the block against its
// dual block.
template <>
void addTestCommands(commands::CommandMode& mode, blockmode::BlockmodeTag);

template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 emptymode::EmptymodeTag);
template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 mainmode::MainmodeTag);
template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 realmode::RealmodeTag);
template <>
void addTestHelp(commands::CommandMode& mode, commands::TagDict& tags,
                 blockmode::BlockmodeTag);

}  // namespace test
}  // namespace kalvor
