/*
 * Builds real reductive groups from an inner class and a real form number, and compares what they
 * report with tabulated facts or with the inner class itself. The fixture innerClass() supplies
 * the inner class through a pointer, and the group is a view onto that same object, so the pointer
 * is declared first and outlives the group. Status flags and the component group can be read
 * straight after construction. Cartan queries depend on how far the classes have been enumerated,
 * so tests that need the most split class call fillCartan() first.
 */
#include "realredgp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "innerclass_fixtures.h"

namespace kalvor {
namespace {

using complexredgp::ComplexReductiveGroup;
using fixtures::AD;
using fixtures::innerClass;
using fixtures::Lattice;
using fixtures::SC;
using lietype::LieType;
using realredgp::RealReductiveGroup;

// The case tables fill this struct by position. The first four members are all bool, so reordering
// them would still compile and silently change the meaning of the rows.
struct Flags {
  bool connected, quasisplit, semisimple, split;
  unsigned components;  // the k of (Z/2)^k
};

// The component group is compared by its number of generators k, not by its order 2^k: PGL(2,R),
// with two components, is entered as 1.
void expectFlags(const RealReductiveGroup& G, const Flags& f) {
  EXPECT_EQ(G.isConnected(), f.connected);
  EXPECT_EQ(G.isQuasisplit(), f.quasisplit);
  EXPECT_EQ(G.isSemisimple(), f.semisimple);
  EXPECT_EQ(G.isSplit(), f.split);
  EXPECT_EQ(G.componentGroup().generators().size(), f.components);
}

TEST(RealReductiveGroupTest, StatusOfSmallGroups) {
  struct Case {
    LieType type;
    std::string letters;
    Lattice lattice;
    unsigned rf;
    Flags flags;
  };
  // Form 0 is quasisplit in each row that uses it; the rows with form 1 are not.
  const std::vector<Case> cases = {
      // SL(2,R) and SU(2).
      {{{'A', 1}}, "s", SC, 0, {true, true, true, true, 0}},
      {{{'A', 1}}, "s", SC, 1, {true, false, true, false, 0}},
      // PGL(2,R) has two components; SO(3) is connected.
      {{{'A', 1}}, "s", AD, 0, {false, true, true, true, 1}},
      {{{'A', 1}}, "s", AD, 1, {true, false, true, false, 0}},
      // The split torus R^x has two components, the compact one is a circle.
      {{{'T', 1}}, "s", SC, 0, {false, true, false, true, 1}},
      {{{'T', 1}}, "c", SC, 0, {true, true, false, false, 0}},
      // SL(2,R) x R^x and SU(2) x S^1 with a central torus.
      {{{'A', 1}, {'T', 1}}, "ss", SC, 0, {false, true, false, true, 1}},
      {{{'A', 1}, {'T', 1}}, "sc", SC, 1, {true, false, false, false, 0}},
      // SU(2,1) is quasisplit, not split.
      {{{'A', 2}}, "c", SC, 0, {true, true, true, false, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c.type, c.letters, c.lattice) + " form " +
                 std::to_string(c.rf));
    const auto G = innerClass(c.type, c.letters, c.lattice);
    const RealReductiveGroup R(*G, c.rf);
    // Addresses are compared, so a group that held an equal copy of the inner class would fail.
    EXPECT_EQ(&R.complexGroup(), G.get());
    EXPECT_EQ(R.realForm(), c.rf);
    expectFlags(R, c.flags);
  }
}

// Scaling a matrix by c multiplies its determinant by c^n, so the sign of the determinant survives
// in PGL(n,R) just for even n: one generator for n = 2, none for n = 3.
TEST(RealReductiveGroupTest, PGLnRHasTwoComponentsExactlyForEvenN) {
  for (unsigned n = 2; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const auto G = innerClass({{'A', n - 1}}, "s", AD);
    const RealReductiveGroup R(*G, 0);
    EXPECT_TRUE(R.isSplit());
    EXPECT_EQ(R.componentGroup().generators().size(), n % 2 == 0 ? 1u : 0u);
  }
}

TEST(RealReductiveGroupTest, SimplyConnectedAndCompactGroupsAreConnected) {
  struct Case {
    LieType type;
    std::string letters;
  };
  const std::vector<Case> cases = {
      {{{'A', 3}}, "s"}, {{{'A', 4}}, "c"}, {{{'B', 3}}, "s"},
      {{{'C', 4}}, "s"}, {{{'D', 4}}, "s"}, {{{'D', 5}}, "u"},
      {{{'G', 2}}, "s"}, {{{'F', 4}}, "s"}, {{{'E', 6}}, "s"},
      {{{'E', 7}}, "s"}, {{{'A', 2}, {'A', 2}}, "C"},
  };
  for (const Case& c : cases) {
    for (const Lattice lattice : {SC, AD}) {
      SCOPED_TRACE(fixtures::name(c.type, c.letters, lattice));
      const auto G = innerClass(c.type, c.letters, lattice);
      for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
        const RealReductiveGroup R(*G, rf);
        EXPECT_TRUE(R.isSemisimple());
        // Every real form when simply connected, the compact one always.
        if (lattice == SC || G->noncompactRoots(rf).empty()) {
          EXPECT_TRUE(R.isConnected()) << "form " << rf;
        }
        // This also covers the noncompact adjoint forms, whose connectedness is not fixed by the
        // condition above.
        EXPECT_EQ(R.isConnected(), R.componentGroup().generators().empty());
      }
    }
  }
}

TEST(RealReductiveGroupTest, SplitExactlyWhenTheMostSplitTorusIsSplit) {
  struct Case {
    LieType type;
    std::string letters;
  };
  const std::vector<Case> cases = {
      {{{'B', 3}}, "s"}, {{{'D', 4}}, "s"}, {{{'A', 4}}, "s"},
      {{{'A', 4}}, "c"}, {{{'E', 6}}, "s"}, {{{'E', 6}}, "c"},
      {{{'A', 1}, {'T', 1}}, "ss"}, {{{'A', 1}, {'T', 1}}, "sc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c.type, c.letters));
    const auto G = innerClass(c.type, c.letters);
    // Has to precede the loop: mostSplit() stays at UndefMostSplit until the classes are
    // enumerated, and its result is used below as a class number. One call serves all the forms.
    G->fillCartan(0);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      const RealReductiveGroup R(*G, rf);
      const cartanclass::Fiber& f = G->cartan(R.mostSplit()).fiber();
      EXPECT_EQ(R.isSplit(), f.minusRank() == G->rank()) << "form " << rf;
    }
  }
}

TEST(RealReductiveGroupTest, CartanQueriesFollowTheEnumeration) {
  const auto G = innerClass({{'C', 2}}, "s");  // Sp(4,R) is form 0
  RealReductiveGroup R(*G, 0);
  EXPECT_EQ(R.numCartan(), 1u);
  EXPECT_EQ(R.mostSplit(), cartanset::UndefMostSplit);
  EXPECT_EQ(R.noncompactRoots().size(), G->noncompactRoots(0).size());
  // Moves the class count from 1 to 4 and mostSplit() from undefined to 3, so the expectations
  // above and below cannot trade places.
  R.fillCartan();
  EXPECT_EQ(R.numCartan(), 4u);
  EXPECT_EQ(R.kgbSize(), 11u);
  EXPECT_EQ(R.mostSplit(), 3u);
  EXPECT_EQ(R.numInvolutions(), G->numInvolutions());
  EXPECT_EQ(R.cartanOrdering().size(), 4u);
  EXPECT_EQ(R.rank(), 2u);
  EXPECT_EQ(&R.weylGroup(), &G->weylGroup());
}

TEST(RealReductiveGroupTest, DefaultGroupIsFilledBySwap) {
  const auto G = innerClass({{'A', 1}}, "s", AD);
  RealReductiveGroup R;
  EXPECT_EQ(R.realForm(), 0u);
  EXPECT_TRUE(R.componentGroup().generators().empty());
  expectFlags(R, {false, false, false, false, 0});
  RealReductiveGroup built(*G, 0);
  R.swap(built);
  EXPECT_EQ(&R.complexGroup(), G.get());
  expectFlags(R, {false, true, true, true, 1});
  // The swap goes both ways: the built group is left with the all-false flags of a default one.
  expectFlags(built, {false, false, false, false, 0});
  EXPECT_EQ(R.kgbSize(), 1u);  // class 0 only so far
  R.fillCartan();
  EXPECT_EQ(R.kgbSize(), 2u);  // PGL(2,R)
}

}  // namespace
}  // namespace kalvor
