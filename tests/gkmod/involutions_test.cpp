/*
 * Checks the numbered table of twisted involutions of an inner class, and that the KL computation
 * object carries one. The table is built from a complex group, then queried by number for the Weyl
 * group element, its dual, its Cartan class and the action of the generators, and by element for
 * the number. Rank-one and torus cases compare against values known by hand. The broad case
 * recomputes every entry through the Weyl group, so it does not rely on the table's own
 * bookkeeping.
 */
#include "involutions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cartanset.h"
#include "complexredgp.h"
#include "gkmod_fixtures.h"
#include "klcomputations.h"
#include "weyl.h"

namespace kalvor {
namespace {

using fixtures::InnerClassCase;
using fixtures::SC;
using involutions::InvolutionSet;
using involutions::UndefInvolution;

// The number of w in W with twist(w) = w^-1, counted over all of W.
ulong32 countTwistedInvolutions(const weyl::WeylGroup& W) {
  ulong32 count = 0;
  const ulong32 order = W.order().toUlong();
  // Visits every element, so the cost is the order of W; among the small inner classes the largest
  // is F4, with 1152 elements.
  for (ulong32 n = 0; n < order; ++n) {
    const weyl::WeylElt w = W.toWeylElt(n);
    if (W.translation(w, W.twist()) == W.inverse(w)) ++count;
  }
  return count;
}

TEST(InvolutionSetTest, EmptySet) {
  const InvolutionSet I;
  EXPECT_EQ(I.size(), 0u);
  EXPECT_EQ(I.rank(), 0u);
}

TEST(InvolutionSetTest, TorusHasTheIdentityOnly) {
  const auto G = fixtures::innerClass({{'T', 1}}, "s", SC);
  const InvolutionSet I(*G);
  ASSERT_EQ(I.size(), 1u);
  EXPECT_EQ(I.rank(), 0u);
  EXPECT_EQ(I.involution(0), weyl::Identity);
  EXPECT_EQ(I.cartan(0), 0u);
  EXPECT_EQ(I.involutionNbr(weyl::Identity, G->weylGroup()), 0u);
}

TEST(InvolutionSetTest, RankOne) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s", SC);
  const InvolutionSet I(*G);
  const weyl::WeylGroup& W = G->weylGroup();
  const weyl::WeylElt s = W.genIn(0);
  ASSERT_EQ(I.size(), 2u);
  EXPECT_EQ(I.involution(0), weyl::Identity);
  EXPECT_EQ(I.involution(1), s);
  EXPECT_EQ(I.action(0, 0), 1u);
  EXPECT_EQ(I.action(0, 1), 0u);
  EXPECT_EQ(I.cartan(0), 0u);
  EXPECT_EQ(I.cartan(1), 1u);
  EXPECT_EQ(I.involutionNbr(weyl::Identity, W), 0u);
  EXPECT_EQ(I.involutionNbr(s, W), 1u);
  // (w0 . s)^-1 = 1 for w = s, and w0 = s for w = 1.
  EXPECT_EQ(I.dualInvolution(0), s);
  EXPECT_EQ(I.dualInvolution(1), weyl::Identity);
}

// Over the small inner classes: every twisted involution numbered once,
// by increasing length, with a symmetric action, the class of the class
// set, and a dual that is a twisted involution of the dual twist.
TEST(InvolutionSetTest, SmallInnerClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    const InvolutionSet I(*G);
    const weyl::WeylGroup& W = G->weylGroup();
    // Asserted because the loop below indexes by I.size(); a wrong count would make the remaining
    // checks meaningless.
    ASSERT_EQ(I.size(), countTwistedInvolutions(W));
    EXPECT_EQ(I.size(), G->numInvolutions());
    const weyl::WeylGroup dW(W, tags::DualTag());
    const ulong32 top = W.involutionLength(W.longest());
    for (ulong32 i = 0; i < I.size(); ++i) {
      SCOPED_TRACE("involution " + std::to_string(i));
      const weyl::WeylElt& w = I.involution(i);
      EXPECT_EQ(W.translation(w, W.twist()), W.inverse(w));
      if (i > 0) {
        EXPECT_LE(W.involutionLength(I.involution(i - 1)),
                  W.involutionLength(w));
      }
      // The round trip forces the entries to be distinct. With the count above and the test that
      // each one is a twisted involution, the table must be exactly the full set.
      EXPECT_EQ(I.involutionNbr(w, W), i);
      EXPECT_EQ(I.cartan(i), G->cartanClassSet().classNumber(w));
      const weyl::WeylElt& d = I.dualInvolution(i);
      EXPECT_EQ(dW.translation(d, dW.twist()), dW.inverse(d));
      // Duality reverses the length grading: in A1 the lengths 0 and 1 have duals of lengths 1 and
      // 0, with top = 1.
      EXPECT_EQ(dW.involutionLength(d), top - W.involutionLength(w));
      for (ulong32 t = 0; t < I.rank(); ++t) {
        const weyl::Generator s = static_cast<weyl::Generator>(t);
        const ulong32 j = I.action(s, i);
        ASSERT_LT(j, I.size());
        EXPECT_EQ(I.action(s, j), i);
        weyl::WeylElt v = w;
        W.leftMult(v, s);
        // When s twisted-commutes with w, s w twist(s) is w again, so left multiplication alone
        // gives the new involution: in A1, 1 goes to s. Otherwise the twisted conjugate is meant:
        // with trivial twist in A2, s2 takes s1 to s2 s1 s2.
        if (!W.hasTwistedCommutation(s, w)) W.mult(v, W.twist()[s]);
        EXPECT_EQ(I.involution(j), v);
      }
    }
  }
}

TEST(InvolutionSetTest, HelperRefillsTheSameTables) {
  const auto G = fixtures::innerClass({{'B', 3}}, "s", SC);
  involutions::helper::Helper h(*G);
  // Taken before the second fill, to keep the first result for comparison; a fill that appended
  // instead of starting over would fail the size check.
  const InvolutionSet before = h;
  h.fill(*G);
  ASSERT_EQ(h.size(), before.size());
  for (ulong32 i = 0; i < h.size(); ++i) {
    EXPECT_EQ(h.involution(i), before.involution(i));
    EXPECT_EQ(h.dualInvolution(i), before.dualInvolution(i));
    EXPECT_EQ(h.cartan(i), before.cartan(i));
  }
}

TEST(KLComputationsTest, HoldsTheInvolutionsOfTheGroup) {
  const klcomputations::KLComputations empty;
  EXPECT_EQ(empty.complexGroup(), nullptr);
  EXPECT_EQ(empty.involutionSet().size(), 0u);

  const auto G = fixtures::innerClass({{'A', 2}}, "c", SC);
  const klcomputations::KLComputations k(*G);
  // Pointer equality: k refers to the caller's group, not a copy. G is declared first and so
  // outlives k.
  EXPECT_EQ(k.complexGroup(), G.get());
  EXPECT_EQ(k.involutionSet().size(), 4u);  // 1 and the three reflections
}

}  // namespace
}  // namespace kalvor
