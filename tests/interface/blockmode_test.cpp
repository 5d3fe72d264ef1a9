#include "blockmode.h"

#include <gtest/gtest.h>

#include <string>

#include "commands.h"
#include "interface/blockmode_fixtures.h"
#include "mainmode.h"
#include "realmode.h"

namespace kalvor {
namespace {

using testing_support::enter;
using testing_support::enterBlockMode;

class BlockModeTest : public ::testing::Test {
 protected:
  void TearDown() override { commands::exitInteractive(); }
};

TEST_F(BlockModeTest, QuestionMarkRefusesEntryAndKeepsTheRealMode) {
  enter(mainmode::mainMode(), "B2 sc s\n");
  enter(realmode::realMode(), "2\n");
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(enter(blockmode::blockMode(), "?\n"), commands::EntryError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "no dual real form set\n");
  EXPECT_STREQ(commands::currentMode().prompt(), "real: ");
  // A later entry asks again.
  enter(blockmode::blockMode(), "2\n");
  EXPECT_STREQ(commands::currentMode().prompt(), "block: ");
}

// The block of each pair of real forms has the size of the entry of the
// block-size table (computed from the Cartan classes alone), and the KL
// context and W-graph are made once and shared.
TEST_F(BlockModeTest, BlockHasTheTabulatedSizeAndIsShared) {
  const struct {
    const char* type;
    const char* rf;
    const char* drf;
  } cases[] = {
      {"A1 sc s", "1", "1"}, {"A2 sc c", "1", ""},  {"B2 sc s", "2", "2"},
      {"B2 sc s", "2", "1"}, {"G2 sc s", "1", "1"}, {"A3 sc s", "1", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.rf + " " + c.drf);
    enterBlockMode(c.type, c.rf, c.drf);
    complexredgp::ComplexReductiveGroup& G = mainmode::currentComplexGroup();
    G.fillCartan(G.quasisplit());
    const blocks::Block& block = blockmode::currentBlock();
    EXPECT_EQ(block.size(), G.blockSize(realmode::currentRealForm(),
                                        blockmode::currentDualRealForm()));
    EXPECT_EQ(&blockmode::currentBlock(), &block);

    kl::KLContext& klc = blockmode::currentKL();
    EXPECT_TRUE(klc.isFilled());
    EXPECT_EQ(&klc.block(), &block);
    EXPECT_EQ(&blockmode::currentKL(), &klc);
    const wgraph::WGraph& wg = blockmode::currentWGraph();
    EXPECT_EQ(wg.size(), block.size());
    EXPECT_EQ(&blockmode::currentWGraph(), &wg);
    commands::exitInteractive();
  }
}

// Leaving the block mode drops its objects: a new entry with another dual
// real form builds the block of that form.
TEST_F(BlockModeTest, ReentryBuildsAfresh) {
  enterBlockMode("B2 sc s", "2", "2");
  const unsigned first = blockmode::currentDualRealForm();
  EXPECT_EQ(blockmode::currentBlock().dualRealForm(), first);
  commands::exitMode();
  enter(blockmode::blockMode(), "1\n");
  EXPECT_NE(blockmode::currentDualRealForm(), first);
  EXPECT_EQ(blockmode::currentBlock().dualRealForm(),
            blockmode::currentDualRealForm());
  EXPECT_EQ(blockmode::currentKL().size(), blockmode::currentBlock().size());
}

}  // namespace
}  // namespace kalvor
