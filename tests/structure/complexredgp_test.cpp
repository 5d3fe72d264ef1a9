/*
 * Checks that a reductive group object answers for its inner class: it reports its Lie type, gives
 * access to the fundamental fiber and the Cartan classes, and serves as the source for building
 * its dual. The first tests use fixed small cases. The duality test fills a group and its dual
 * separately and matches them form by form, so both must be filled through form 0 before their
 * classes are compared.
 */
#include "complexredgp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "innerclass_fixtures.h"

namespace kalvor {
namespace {

using complexredgp::ComplexReductiveGroup;
using fixtures::AD;
using fixtures::innerClass;
using fixtures::InnerClassCase;
using fixtures::SC;
using lietype::LieType;

TEST(ComplexReductiveGroupTest, LieTypeListsTheSimpleFactorsThenTheTorus) {
  struct Case {
    LieType type;
    std::string letters;
    LieType expected;
  };
  // In the last case the torus stands in the middle: A1, T2, A3 comes back as A1, A3, T2, with the
  // simple factors kept in their order.
  const std::vector<Case> cases = {
      {{{'E', 8}}, "s", {{'E', 8}}},
      {{{'A', 2}, {'T', 1}}, "cc", {{'A', 2}, {'T', 1}}},
      {{{'T', 3}}, "c", {{'T', 3}}},
      {{{'B', 2}, {'G', 2}}, "ss", {{'B', 2}, {'G', 2}}},
      {{{'A', 1}, {'T', 2}, {'A', 3}}, "csc", {{'A', 1}, {'A', 3}, {'T', 2}}},
  };
  for (const Case& c : cases) {
    const auto G = innerClass(c.type, c.letters);
    LieType lt = {{'X', 9}};  // replaced
    complexredgp::lieType(lt, *G);
    EXPECT_EQ(lt, c.expected) << fixtures::name(c.type);
  }
}

TEST(ComplexReductiveGroupTest, QueriesForwardToTheFundamentalFiber) {
  // SL(2,R) and SU(2): the quasisplit form has both roots noncompact.
  const auto G = innerClass({{'A', 1}}, "s");
  EXPECT_EQ(G->quasisplit(), 0u);
  EXPECT_EQ(G->rank(), 1u);
  EXPECT_EQ(G->semisimpleRank(), 1u);
  ASSERT_EQ(G->numRealForms(), 2u);
  EXPECT_EQ(G->noncompactRoots(0).size(), 2u);
  EXPECT_TRUE(G->noncompactRoots(1).empty());
  EXPECT_EQ(G->distinguished(), fixtures::identity(1));
  EXPECT_EQ(G->numCartanClasses(), 1u);
  EXPECT_EQ(G->twistedInvolution(0), weyl::Identity);
  EXPECT_EQ(G->cartanOrdering().size(), 1u);
  // Form 0 has noncompact roots, so a more split class is still to be found and the entry is
  // undefined; the compact form 1 ends at class 0. After the fill the split class is number 1, and
  // the two classes hold one twisted involution each.
  EXPECT_EQ(G->mostSplit(0), cartanset::UndefMostSplit);
  EXPECT_EQ(G->mostSplit(1), 0u);
  G->fillCartan(0);
  EXPECT_EQ(G->mostSplit(0), 1u);
  EXPECT_EQ(G->numInvolutions(), 2u);
}

// B3 and C3 are dual to each other, and for A2 and E6 with letter c the dual is the split inner
// class.
const std::vector<InnerClassCase> dualityCases = {
    {{{'A', 1}}, "s", SC},          {{{'A', 2}}, "c", AD},
    {{{'A', 3}}, "s", SC},          {{{'B', 3}}, "s", SC},
    {{{'C', 3}}, "s", AD},          {{{'D', 4}}, "u", SC},
    {{{'D', 5}}, "s", AD},          {{{'G', 2}}, "s", SC},
    {{{'F', 4}}, "s", SC},          {{{'E', 6}}, "c", SC},
    {{{'A', 2}, {'A', 2}}, "C", SC}, {{{'B', 2}, {'T', 1}}, "ss", SC},
};

TEST(ComplexReductiveGroupTest, DualGroupNumbersItsFormsAsTheDualForms) {
  for (const InnerClassCase& c : dualityCases) {
    SCOPED_TRACE(fixtures::name(c.type, c.letters, c.lattice));
    const auto G = innerClass(c.type, c.letters, c.lattice);
    ComplexReductiveGroup dG(*G, tags::DualTag());
    EXPECT_EQ(dG.numRealForms(), G->numDualRealForms());
    EXPECT_EQ(dG.numDualRealForms(), G->numRealForms());
    EXPECT_EQ(dG.distinguished(),
              rootdata::dualBasedInvolution(G->distinguished(),
                                            G->rootDatum()));
    // Twice dual gives the inner class back.
    ComplexReductiveGroup ddG(dG, tags::DualTag());
    EXPECT_EQ(ddG.distinguished(), G->distinguished());

    // theta -> -theta^t matches the classes of the two inner classes with
    // equal orbits; the classes of dual real form drf in G are those of
    // real form drf in the dual group, so they give its K\G/B.
    G->fillCartan(0);
    dG.fillCartan(0);
    EXPECT_EQ(dG.numCartanClasses(), G->numCartanClasses());
    EXPECT_EQ(dG.numInvolutions(), G->numInvolutions());
    for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
      EXPECT_EQ(G->dualCartanSet(drf).size(), dG.cartanSet(drf).size());
      // For simply connected A1 and drf = 0, both classes have orbit size 1 and dual fiber size 1,
      // which gives 2, the size for PGL(2,R).
      ulong32 kgb = 0;
      const bitmap::BitMap& classes = G->dualCartanSet(drf);
      for (auto it = classes.begin(); it != classes.end(); ++it)
        kgb += G->cartan(*it).orbitSize().toUlong() * G->dualFiberSize(drf, *it);
      EXPECT_EQ(kgb, dG.kgbSize(drf)) << "dual form " << drf;
    }
  }
}

}  // namespace
}  // namespace kalvor
