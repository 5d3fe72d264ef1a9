// The block mode: the block of the current real form and a dual real form.
//
// The entry action asks for the dual real form (among those of the real
// form's most split Cartan class) and builds the dual complex group and the
// dual real group. The block, its KL support, its KL context and its W-graph
// are built on first use, in that order of dependency, and kept until the
// mode is left; every command that needs one of them obtains it through the
// accessors below, so each is computed at most once per stay in the mode. A
// KL context whose computation ran out of memory stays stored unfilled and
// is filled again on the next request.
#pragma once

#include "blocks.h"
#include "commands.h"
#include "complexredgp.h"
#include "constants.h"
#include "kl.h"
#include "realredgp.h"
#include "wgraph.h"

namespace kalvor {
namespace blockmode {

// Selects the block-mode variants of the command and help adders.
struct BlockmodeTag {};

// The mode object, built and filled on the first call.
commands::CommandMode& blockMode();

// The dual complex group, the dual real group and the dual real form;
// valid while the block mode is active.
complexredgp::ComplexReductiveGroup& currentDualComplexGroup();
realredgp::RealReductiveGroup& currentDualRealGroup();
ulong32 currentDualRealForm();

// The block of the main group for the current real form and dual real
// form, built on the first call. Valid while the block mode is active.
blocks::Block& currentBlock();

// The filled KL context of the block, built (with its support) or refilled
// as needed. Throws error::MemoryOverflow when memory runs out in the
// support or in the recursion; what was made stays stored, unfilled, and
// the next call fills it.
kl::KLContext& currentKL();

// The W-graph of the filled KL context, built on the first call.
wgraph::WGraph& currentWGraph();

// Enters the help actions of the block-mode commands into the help mode
// and their descriptions into tags (a name already tagged keeps its tag).
void addBlockHelp(commands::CommandMode& mode, commands::TagDict& tags);

}  // namespace blockmode
}  // namespace kalvor
