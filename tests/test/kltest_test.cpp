#include "kltest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bitmap.h"
#include "gkmod/gkmod_fixtures.h"
#include "gkmod/kl_fixtures.h"
#include "io/scripted_input.h"
#include "kgb.h"
#include "realredgp.h"

namespace kalvor {
namespace {

using fixtures::InnerClassCase;
using fixtures::SC;
using fixtures::AD;

// The KLV polynomials of every block of these inner classes and those of
// its dual block satisfy the inversion relation. The dual real forms are
// those of the real form's most split Cartan class, as the block mode
// offers them.
TEST(DualityVerifyTest, HoldsForEveryBlockOfSmallGroups) {
  const std::vector<InnerClassCase> cases = {
      {{{'A', 1}}, "s", SC}, {{{'A', 1}}, "s", AD},
      {{{'A', 2}}, "s", SC}, {{{'A', 2}}, "c", SC},
      {{{'B', 2}}, "s", SC}, {{{'B', 2}}, "s", AD},
      {{{'G', 2}}, "s", SC}, {{{'A', 3}}, "s", SC},
      {{{'C', 3}}, "s", SC}, {{{'A', 1}, {'A', 1}}, "C", SC},
      {{{'A', 1}, {'T', 1}}, "ss", SC},
  };
  for (const InnerClassCase& ic : cases) {
    const auto G = fixtures::make(ic);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      G->fillCartan(rf);
      const std::vector<unsigned> drfs =
          G->dualRealFormLabels(G->mostSplit(rf));
      for (unsigned drf : drfs) {
        const fixtures::KLCase c = fixtures::klCase(fixtures::make(ic), rf, drf);
        const fixtures::KLCase d = fixtures::dualKLCase(c);
        ::testing::internal::CaptureStderr();
        const bool holds = kltest::dualityVerify(*c.context, *d.context);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(holds) << fixtures::name(ic) << " rf " << rf << " drf "
                           << drf << ": " << err;
        EXPECT_EQ(err, "");
      }
    }
  }
}

// The big block of split F4 (336 elements, polynomials up to degree 6).
TEST(DualityVerifyTest, HoldsForTheBigBlockOfSplitF4) {
  const fixtures::KLCase c = fixtures::klCase({{'F', 4}}, "s", SC, 0, 0);
  ASSERT_EQ(c.block->size(), 336u);
  const fixtures::KLCase d = fixtures::dualKLCase(c);
  EXPECT_TRUE(kltest::dualityVerify(*c.context, *d.context));
}

// The compact form of SU(2) has a block of one element: no pair is tested.
TEST(DualityVerifyTest, OneElementBlock) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s");
  const unsigned compact = fixtures::compactForm(*G);
  G->fillCartan(compact);
  const unsigned drf = G->dualRealFormLabels(G->mostSplit(compact))[0];
  const fixtures::KLCase c =
      fixtures::klCase(fixtures::innerClass({{'A', 1}}, "s"), compact, drf);
  ASSERT_EQ(c.block->size(), 1u);
  const fixtures::KLCase d = fixtures::dualKLCase(c);
  EXPECT_TRUE(kltest::dualityVerify(*c.context, *d.context));
}

struct BasePointRun {
  bool result;
  std::string listing;
};

BasePointRun checkBasePoint(const InnerClassCase& ic, unsigned rf) {
  const auto G = fixtures::make(ic);
  realredgp::RealReductiveGroup G_R(*G, rf);
  G_R.fillCartan();
  const kgb::KGB kgb(G_R, bitmap::BitMap());
  testing_support::ScriptedInput script("\n");
  ::testing::internal::CaptureStdout();
  const bool result = kltest::checkBasePoint(kgb);
  std::string out = ::testing::internal::GetCapturedStdout();
  // Drop the output-file question.
  const std::string question = "? to abandon): ";
  const std::size_t at = out.find(question);
  if (at != std::string::npos) out.erase(0, at + question.size());
  return BasePointRun{result, out};
}

// SL(2,R): the two closed orbits 0 and 1 both have the open orbit 2 as
// Cayley transform; the points of the last start (1) are listed.
TEST(CheckBasePointTest, SplitA1) {
  const InnerClassCase sl2 = {{{'A', 1}}, "s", SC};
  const auto G = fixtures::make(sl2);
  const unsigned compact = fixtures::compactForm(*G);
  const unsigned split = compact == 0 ? 1 : 0;
  const BasePointRun run = checkBasePoint(sl2, split);
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.listing, "(,,1)\n(1,1^,2)\n");
}

// Every element of length 0 of the compact form has a compact simple root:
// nothing is assigned and the listing shows "*".
TEST(CheckBasePointTest, CompactFormAssignsNothing) {
  const InnerClassCase su3 = {{{'A', 2}}, "c", SC};
  const BasePointRun run =
      checkBasePoint(su3, fixtures::compactForm(*fixtures::make(su3)));
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.listing, "(,,*)\n");
}

// Every real form of the small inner classes: the check ends, and a
// successful one lists each twisted involution once.
TEST(CheckBasePointTest, RunsOnEveryRealForm) {
  for (const InnerClassCase& ic : fixtures::smallInnerClasses()) {
    const auto G = fixtures::make(ic);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      realredgp::RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      const kgb::KGB kgb(G_R, bitmap::BitMap());
      const BasePointRun run = checkBasePoint(ic, rf);
      if (!run.result) continue;
      unsigned lines = 0;
      for (char ch : run.listing) lines += ch == '\n';
      EXPECT_EQ(lines, kgb.numInvolutions()) << fixtures::name(ic) << " " << rf;
    }
  }
}

}  // namespace
}  // namespace kalvor
