/*
 * Checks the numbered Cartan classes of an inner class, from the single fundamental class a new
 * group holds to the full set that fillCartan adds real form by real form. A test builds a group,
 * fills one or more forms, then reads class sets, orbit sizes, the Cartan order, K\G/B sizes or
 * block sizes. Expected values come from elsewhere: brute force over the Weyl group, closed
 * formulas, known tables, or the same question put to the dual group. Queries about classes beyond
 * class 0 need the fill first.
 */
#include "cartanset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "cartanclass.h"
#include "complexredgp.h"
#include "error.h"
#include "innerclass_fixtures.h"
#include "weyl.h"

namespace kalvor {
namespace {

using cartanset::CartanClassSet;
using complexredgp::ComplexReductiveGroup;
using fixtures::AD;
using fixtures::innerClass;
using fixtures::InnerClassCase;
using fixtures::make;
using fixtures::members;
using fixtures::name;
using fixtures::SC;
using weyl::WeylElt;

typedef unsigned long long ulong64;

// Every element of W (order below 2^32).
std::vector<WeylElt> elements(const weyl::WeylGroup& W) {
  std::vector<WeylElt> v;
  const ulong32 order = W.order().toUlong();
  v.reserve(order);
  for (ulong32 n = 0; n < order; ++n) v.push_back(W.toWeylElt(n));
  return v;
}

// The w with w d(w) = 1, d the twist, in increasing order.
std::vector<WeylElt> twistedInvolutions(const weyl::WeylGroup& W) {
  std::vector<WeylElt> result;
  for (const WeylElt& w : elements(W)) {
    // mult changes its first argument, so the product w d(w) is built in a copy and w stays usable
    // for the result.
    WeylElt x = w;
    W.mult(x, W.translation(w, W.twist()));
    if (x == weyl::Identity) result.push_back(w);
  }
  std::sort(result.begin(), result.end());
  return result;
}

// The number of conjugacy classes of involutions of W, identity included.
unsigned involutionClassCount(const weyl::WeylGroup& W) {
  // An involution not yet seen opens a new class, and its whole class goes into seen, so later
  // members are skipped. The identity passes the same test and is its own class: for A1 the
  // elements 1 and s give 2.
  std::set<WeylElt> seen;
  unsigned count = 0;
  for (const WeylElt& w : elements(W)) {
    WeylElt x = w;
    W.mult(x, w);
    if (x != weyl::Identity || seen.count(w)) continue;
    ++count;
    std::vector<WeylElt> cl;
    W.conjugacyClass(cl, w);
    seen.insert(cl.begin(), cl.end());
  }
  return count;
}

// The number of (p,q)-clans: the K\G/B size of U(p,q).
ulong64 clans(unsigned p, unsigned q) {
  // For p = 2, q = 1: k = 0 gives C(3,2) = 3, k = 1 gives C(3,2) * 1 * C(1,1) = 3, and the sum is
  // 6, the size expected for SU(2,1) below. As k stops at min(p,q), none of the unsigned
  // differences wraps.
  ulong64 sum = 0;
  for (unsigned k = 0; k <= std::min(p, q); ++k) {
    // n! / (k! 2^k (p-k)! (q-k)!) as a product of binomials:
    // C(n, 2k) (2k)! / (k! 2^k) C(n-2k, p-k).
    const unsigned n = p + q;
    ulong64 t = 1;
    // After step i the product is C(n-2k+i, i), an integer, so the division leaves no remainder.
    // Dividing before multiplying would truncate.
    for (unsigned i = 1; i <= 2 * k; ++i) t = t * (n - 2 * k + i) / i;
    for (unsigned i = 1; i <= k; ++i) t *= 2 * i - 1;
    for (unsigned i = 1; i <= p - k; ++i) t = t * (n - 2 * k - (p - k) + i) / i;
    sum += t;
  }
  return sum;
}

// The real form without noncompact imaginary root on the fundamental
// Cartan, or numRealForms() when there is none.
unsigned compactForm(const ComplexReductiveGroup& G) {
  // The not-found value lies one past the last form, so ASSERT_LT against numRealForms() tells the
  // two outcomes apart.
  for (unsigned rf = 0; rf < G.numRealForms(); ++rf)
    if (G.noncompactRoots(rf).empty()) return rf;
  return static_cast<unsigned>(G.numRealForms());
}

// Small enough for tests that walk the whole Weyl group: the largest, that of D5, has 1920
// elements. The letter C covers two equal factors at once, while s, c and u go with one factor
// each.
const std::vector<InnerClassCase> smallInnerClasses = {
    {{{'A', 1}}, "s", SC},          {{{'A', 1}}, "s", AD},
    {{{'A', 2}}, "s", SC},          {{{'A', 2}}, "c", SC},
    {{{'A', 3}}, "s", SC},          {{{'A', 3}}, "c", AD},
    {{{'A', 4}}, "s", SC},          {{{'B', 2}}, "s", SC},
    {{{'B', 3}}, "s", AD},          {{{'C', 3}}, "s", SC},
    {{{'D', 4}}, "s", SC},          {{{'D', 4}}, "u", AD},
    {{{'D', 5}}, "s", SC},          {{{'D', 5}}, "c", SC},
    {{{'G', 2}}, "s", SC},          {{{'F', 4}}, "s", SC},
    {{{'A', 2}, {'A', 2}}, "C", SC}, {{{'A', 1}, {'A', 2}}, "cs", SC},
    {{{'A', 1}, {'T', 1}}, "ss", SC},
};

// Construction.

TEST(CartanClassSetTest, StartsWithTheFundamentalClass) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    const CartanClassSet& cs = G->cartanClassSet();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs.twistedInvolution(0), weyl::Identity);
    EXPECT_EQ(cs.ordering().size(), 1u);
    for (unsigned rf = 0; rf < cs.numRealForms(); ++rf) {
      EXPECT_EQ(cs.realFormLabels(0)[rf], rf);
      EXPECT_EQ(members(cs.support(rf)), std::vector<ulong32>{0});
      // Class 0 is most split exactly for the forms without noncompact
      // imaginary roots on it.
      EXPECT_EQ(cs.mostSplit(rf), G->noncompactRoots(rf).empty()
                                      ? 0
                                      : cartanset::UndefMostSplit);
    }
    // Class 0 carries the dual forms of its dual fiber only.
    const std::vector<ulong32>& dual = cs.dualRealFormLabels(0);
    // A dual form belongs on class 0 only if its label occurs there. For A1 the compact dual form
    // is missing here, because it lives on the split class.
    for (unsigned drf = 0; drf < cs.numDualRealForms(); ++drf)
      EXPECT_EQ(cs.dualSupport(drf).isElement(0),
                std::find(dual.begin(), dual.end(), drf) != dual.end());
  }
}

// Without roots the Weyl group is trivial and no Cayley transform exists, so class 0 is the most
// split one before any fill, and fillCartan adds nothing.
TEST(CartanClassSetTest, TorusHasOneClassKnownAtOnce) {
  const auto G = innerClass({{'T', 2}}, "c");
  const CartanClassSet& cs = G->cartanClassSet();
  ASSERT_EQ(cs.numRealForms(), 1u);
  EXPECT_EQ(cs.mostSplit(0), 0u);
  G->fillCartan(0);
  EXPECT_EQ(cs.size(), 1u);
  EXPECT_EQ(G->kgbSize(0), 1u);
}

// Enumeration against independent counts.

TEST(CartanClassSetTest, SplitFormsHaveOneClassPerClassOfInvolutions) {
  // In the split inner class the twist d is conjugation by the longest element w0. Then w d(w) =
  // (w w0)^2, and w -> w w0 turns twisted involutions into involutions and twisted conjugacy into
  // ordinary conjugacy. Hence the class count of the split form can be checked with W alone.
  const std::vector<InnerClassCase> cases = {
      {{{'A', 1}}, "s", SC}, {{{'A', 2}}, "s", SC}, {{{'A', 3}}, "s", AD},
      {{{'A', 4}}, "s", SC}, {{{'A', 5}}, "s", SC}, {{{'B', 2}}, "s", AD},
      {{{'B', 3}}, "s", SC}, {{{'B', 4}}, "s", SC}, {{{'C', 3}}, "s", SC},
      {{{'D', 4}}, "s", SC}, {{{'D', 5}}, "s", AD}, {{{'G', 2}}, "s", SC},
      {{{'F', 4}}, "s", SC}, {{{'E', 6}}, "s", SC}, {{{'E', 6}}, "s", AD},
  };
  for (const InnerClassCase& c : cases) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(G->quasisplit());
    EXPECT_EQ(G->cartanSet(0).size(), involutionClassCount(G->weylGroup()));
  }
}

// Form 0 is the quasisplit form, which meets all Cartan classes of the inner class, so filling it
// alone covers the whole set of twisted involutions.
TEST(CartanClassSetTest, OrbitSizesAddUpToTheTwistedInvolutions) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    const CartanClassSet& cs = G->cartanClassSet();
    const std::vector<WeylElt> all = twistedInvolutions(G->weylGroup());
    EXPECT_EQ(cs.numInvolutions(), all.size());
    // The classes partition the twisted involutions.
    const std::vector<std::vector<WeylElt>> classes = cs.expand();
    std::vector<WeylElt> joined;
    for (unsigned k = 0; k < classes.size(); ++k) {
      // binary_search relies on expand() returning each class in increasing order.
      EXPECT_TRUE(std::binary_search(classes[k].begin(), classes[k].end(),
                                     cs.twistedInvolution(k)));
      joined.insert(joined.end(), classes[k].begin(), classes[k].end());
    }
    std::sort(joined.begin(), joined.end());
    // The list all holds each twisted involution once, so equality rules out gaps and also an
    // element listed in two classes, which would make joined longer.
    EXPECT_EQ(joined, all);
  }
}

TEST(CartanClassSetTest, ClassesPerRealFormMatchKnownCounts) {
  struct Case {
    InnerClassCase group;
    unsigned classes;  // of the quasisplit form
  };
  // SL(n,R): floor(n/2) + 1; Sp(4,R): 4; split G2: 4.
  const std::vector<Case> cases = {
      {{{{'A', 1}}, "s", SC}, 2}, {{{{'A', 2}}, "s", SC}, 2},
      {{{{'A', 3}}, "s", SC}, 3}, {{{{'A', 4}}, "s", AD}, 3},
      {{{{'A', 5}}, "s", SC}, 4}, {{{{'A', 6}}, "s", SC}, 4},
      {{{{'A', 7}}, "s", SC}, 5}, {{{{'A', 16}}, "s", SC}, 9},
      {{{{'C', 2}}, "s", SC}, 4}, {{{{'G', 2}}, "s", SC}, 4},
  };
  // Type A(n-1) belongs to SL(n), so A16 means n = 17 and floor(17/2) + 1 = 9 classes. The most
  // split class must carry the highest number.
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.group));
    const auto G = make(c.group);
    G->fillCartan(0);
    EXPECT_EQ(G->cartanSet(0).size(), c.classes);
    EXPECT_EQ(G->mostSplit(0), G->numCartanClasses() - 1);
  }
}

TEST(CartanClassSetTest, UnitaryGroupsHaveMinPQPlusOneClassesAndClans) {
  // In the compact inner class of A(n-1) the forms are SU(p,q), p + q = n,
  // q = min(p,q) = 0 .. n/2: q + 1 Cartan classes, K\G/B = the clans.
  for (unsigned n : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 17u}) {
    SCOPED_TRACE(n);
    const auto G = innerClass({{'A', n - 1}}, "c");
    G->fillCartan(0);
    ASSERT_EQ(G->numRealForms(), n / 2 + 1);
    std::set<unsigned> qs;
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      // A form's number does not tell its p and q, so q is read back from the class count q + 1.
      // For n = 4 the counts 1, 2 and 3 stand for SU(4), SU(3,1) and SU(2,2), with 1, 10 and 21
      // clans.
      const unsigned q = G->cartanSet(rf).size() - 1;
      qs.insert(q);
      EXPECT_EQ(G->kgbSize(rf), clans(n - q, q)) << "SU(" << n - q << "," << q
                                                 << ")";
    }
    // Without this check, two forms with the same class count and matching size would pass
    // unnoticed.
    EXPECT_EQ(qs.size(), n / 2 + 1);
  }
}

TEST(CartanClassSetTest, KnownKGBAndBlockSizes) {
  struct Case {
    InnerClassCase group;
    unsigned classes;  // of the real form: picks it among the forms
    ulong32 kgb;
  };
  // SL(2,R) and PGL(2,R) both have two classes but differ in size: the larger K of PGL(2,R) joins
  // the two closed orbits, so 3 becomes 2.
  const std::vector<Case> cases = {
      {{{{'A', 1}}, "s", SC}, 2, 3},       // SL(2,R)
      {{{{'A', 1}}, "s", AD}, 2, 2},       // PGL(2,R)
      {{{{'A', 2}}, "c", SC}, 2, 6},       // SU(2,1)
      {{{{'C', 2}}, "s", SC}, 4, 11},      // Sp(4,R)
      {{{{'E', 8}}, "s", SC}, 10, 320206}  // split E8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.group));
    const auto G = make(c.group);
    G->fillCartan(0);
    // The class count is the key to the form. A final value of 1 shows that it picks a single
    // form; at 0 the size check would not have run.
    unsigned found = 0;
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      if (G->cartanSet(rf).size() == c.classes) {
        ++found;
        EXPECT_EQ(G->kgbSize(rf), c.kgb);
      }
    EXPECT_EQ(found, 1u);
  }
  // The block of split E8 with the split dual form.
  const auto E8 = innerClass({{'E', 8}}, "s");
  E8->fillCartan(0);
  EXPECT_EQ(E8->blockSize(0, 0), 453060u);
}

// A compact form has no noncompact imaginary root, so no Cayley transform leads away from class 0,
// and K = G leaves one orbit. Types A3, D5 and E6 take the letter c because their split inner
// class holds no compact form.
TEST(CartanClassSetTest, CompactFormHasOneClassAndOneOrbit) {
  const std::vector<InnerClassCase> cases = {
      {{{'A', 1}}, "s", AD}, {{{'A', 3}}, "c", SC}, {{{'B', 3}}, "s", SC},
      {{{'C', 3}}, "s", AD}, {{{'D', 4}}, "s", AD}, {{{'D', 5}}, "c", SC},
      {{{'G', 2}}, "s", SC}, {{{'F', 4}}, "s", SC}, {{{'E', 6}}, "c", SC},
      {{{'E', 7}}, "s", AD}, {{{'E', 8}}, "s", SC},
  };
  for (const InnerClassCase& c : cases) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    const unsigned rf = compactForm(*G);
    ASSERT_LT(rf, G->numRealForms());
    G->fillCartan(rf);
    EXPECT_EQ(G->numCartanClasses(), 1u);
    EXPECT_EQ(members(G->cartanSet(rf)), std::vector<ulong32>{0});
    EXPECT_EQ(G->kgbSize(rf), 1u);
    EXPECT_EQ(G->mostSplit(rf), 0u);
  }
}

TEST(CartanClassSetTest, BlockSizesAgreeWithTheDualInnerClass) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    // Duality exchanges real and dual real forms, so the block table of dG is the transpose of
    // that of G. The groups are filled separately, which makes this a comparison of two
    // computations.
    ComplexReductiveGroup dG(*G, tags::DualTag());
    G->fillCartan(0);
    dG.fillCartan(0);
    ASSERT_EQ(dG.numRealForms(), G->numDualRealForms());
    ASSERT_EQ(dG.numDualRealForms(), G->numRealForms());
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf)
        EXPECT_EQ(G->blockSize(rf, drf), dG.blockSize(drf, rf))
            << "rf " << rf << ", drf " << drf;
  }
}

TEST(CartanClassSetTest, ExactBlockSizesBeyond32BitsAgreeWithTheDual) {
  // Split B14 has blocks of more than 2^32 elements; the dual inner class
  // (adjoint C14) finds the same sizes from its own classes.
  const auto G = innerClass({{'B', 14}}, "s");
  ComplexReductiveGroup dG(*G, tags::DualTag());
  G->fillCartan(0);
  dG.fillCartan(0);
  std::uint64_t largest = 0;
  for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
    for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
      // exactBlockSize works in 64 bits, while blockSize has to throw above 0xFFFFFFFF rather than
      // return a truncated number. The bound itself still fits.
      const std::uint64_t n = G->exactBlockSize(rf, drf);
      EXPECT_EQ(n, dG.exactBlockSize(drf, rf)) << "rf " << rf << ", drf " << drf;
      if (n <= 0xFFFFFFFFu)
        EXPECT_EQ(G->blockSize(rf, drf), n);
      else
        EXPECT_THROW(G->blockSize(rf, drf), std::length_error);
      largest = std::max(largest, n);
    }
  // Shows that the throwing branch was reached at least once.
  EXPECT_GT(largest, 0xFFFFFFFFu);
}

TEST(CartanClassSetTest, FillOrderChangesNumbersButNotClasses) {
  const std::vector<InnerClassCase> cases = {
      {{{'C', 3}}, "s", SC}, {{{'B', 4}}, "s", AD}, {{{'D', 5}}, "c", SC},
      {{{'D', 6}}, "u", SC}, {{{'F', 4}}, "s", SC}, {{{'E', 6}}, "c", SC},
  };
  for (const InnerClassCase& c : cases) {
    const auto ref = make(c);
    ref->fillCartan(0);
    std::vector<WeylElt> refClasses;
    for (unsigned k = 0; k < ref->numCartanClasses(); ++k)
      refClasses.push_back(ref->twistedInvolution(k));
    std::sort(refClasses.begin(), refClasses.end());
    // Starting from each form in turn can make the classes turn up in a different order. The
    // reference group starts from form 0.
    for (unsigned first = 0; first < ref->numRealForms(); ++first) {
      SCOPED_TRACE(name(c) + ", filled first: " + std::to_string(first));
      const auto G = make(c);
      G->fillCartan(first);
      // Filling one form in a new group adds classes of that form only, so its class set holds
      // everything found so far. This must be read before the fill of form 0 adds the rest.
      const ulong32 found = static_cast<ulong32>(G->numCartanClasses());
      EXPECT_EQ(G->cartanSet(first).size(), found);
      G->fillCartan(0);
      std::vector<WeylElt> classes;
      for (unsigned k = 0; k < G->numCartanClasses(); ++k)
        classes.push_back(G->twistedInvolution(k));
      EXPECT_EQ(classes[0], weyl::Identity);
      std::sort(classes.begin(), classes.end());
      // Numbers may differ between fill orders, so sorted involutions are compared. That works
      // only if the representative of a class does not depend on the order of filling.
      EXPECT_EQ(classes, refClasses);
      for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
        EXPECT_EQ(G->kgbSize(rf), ref->kgbSize(rf));
        EXPECT_EQ(G->cartanSet(rf).size(), ref->cartanSet(rf).size());
        EXPECT_NE(G->mostSplit(rf), cartanset::UndefMostSplit);
      }
    }
  }
}

// The Cartan order.

// Each Cayley transform adds one dimension to the -1 eigenlattice.
TEST(CartanClassSetTest, CartanOrderRaisesTheRealRank) {
  const std::vector<InnerClassCase> cases = {
      {{{'B', 4}}, "s", SC}, {{{'C', 4}}, "s", AD}, {{{'D', 5}}, "c", SC},
      {{{'F', 4}}, "s", SC}, {{{'E', 7}}, "s", SC},
  };
  for (const InnerClassCase& c : cases) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    const poset::Poset& order = G->cartanOrdering();
    ASSERT_EQ(order.size(), G->numCartanClasses());
    for (unsigned j = 1; j < order.size(); ++j) {
      EXPECT_TRUE(order.lessThan(0, j)) << j;
      // below(j) leaves out j itself; otherwise the strict comparison of ranks would fail.
      for (ulong32 i : members(order.below(j)))
        EXPECT_LT(G->cartan(i).fiber().minusRank(),
                  G->cartan(j).fiber().minusRank())
            << i << " below " << j;
    }
  }
}

TEST(CartanClassSetTest, CartanClassesOfSLnAndSUpqFormAChain) {
  for (const std::string letter : {"s", "c"})
    for (unsigned n = 2; n <= 9; ++n) {
      SCOPED_TRACE(letter + std::to_string(n));
      const auto G = innerClass({{'A', n - 1}}, letter);
      G->fillCartan(0);
      const poset::Poset& order = G->cartanOrdering();
      // If class j has exactly j classes below it for j = 1 .. m-1, the relations add up to
      // m(m-1)/2, the number of pairs, so any two classes are comparable. With 4 classes that is 1
      // + 2 + 3 = 6.
      for (unsigned j = 1; j < order.size(); ++j)
        EXPECT_EQ(order.below(j).size(), j);
    }
}

// Twisted involutions.

// Checks that canonicalize(w) gives the canonical involution of class c and
// a conjugating element x with w_out = x^-1 w_in d(x).
void expectCanonical(const CartanClassSet& cs, const weyl::WeylGroup& W,
                     const WeylElt& w, unsigned c) {
  WeylElt v = w;
  const WeylElt x = cs.canonicalize(v);
  // A failed ASSERT returns from this helper only, and the caller's loop goes on with the next
  // element.
  ASSERT_EQ(v, cs.twistedInvolution(c));
  // e is built left to right as x^-1, then times w, then times d(x). Reaching v confirms the
  // conjugator and not just the representative.
  WeylElt e = W.inverse(x);
  W.mult(e, w);
  W.mult(e, W.translation(x, W.twist()));
  EXPECT_EQ(e, v);
  EXPECT_EQ(cs.classNumber(w), c);
}

TEST(CartanClassSetTest, CanonicalizeIsConstantOnEachClass) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    const CartanClassSet& cs = G->cartanClassSet();
    const std::vector<std::vector<WeylElt>> classes = cs.expand();
    for (unsigned k = 0; k < classes.size(); ++k) {
      // The representative needs no conjugation, so the conjugator must be the identity. It is
      // copied because canonicalize writes to its argument.
      WeylElt w = cs.twistedInvolution(k);
      EXPECT_EQ(cs.canonicalize(w), weyl::Identity);
      for (const WeylElt& v : classes[k]) expectCanonical(cs, G->weylGroup(), v, k);
    }
  }
}

// The Weyl groups are too large to walk here, up to 696729600 elements for E8, so random members
// are drawn from each class. The fixed seed makes a failing trial repeatable.
TEST(CartanClassSetTest, CanonicalizeRandomConjugatesInExceptionalGroups) {
  for (const InnerClassCase& c : std::vector<InnerClassCase>{
           {{{'E', 6}}, "s", SC}, {{{'E', 7}}, "s", SC}, {{{'E', 8}}, "s", SC}}) {
    const auto G = make(c);
    G->fillCartan(0);
    const CartanClassSet& cs = G->cartanClassSet();
    const weyl::WeylGroup& W = G->weylGroup();
    std::mt19937 rng(20240601);
    for (unsigned k = 0; k < cs.size(); ++k)
      for (unsigned trial = 0; trial < 20; ++trial) {
        WeylElt w = cs.twistedInvolution(k);
        weyl::WeylWord path;
        for (unsigned step = 0; step < 60; ++step) {
          const weyl::Generator s = rng() % W.rank();
          path.push_back(s);
          // One step is w -> s w d(s). As s is its own inverse, this is twisted conjugation, and w
          // stays in class k through all 60 steps. Using s on both sides could leave the class
          // when the twist is not trivial.
          W.leftMult(w, s);
          W.mult(w, W.twist()[s]);
        }
        SCOPED_TRACE(name(c) + ", class " + std::to_string(k) + ", trial " +
                     std::to_string(trial));
        expectCanonical(cs, W, w, k);
      }
  }
}

TEST(CartanClassSetTest, TwistedInvolutionsActAsTheirClassInvolutions) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    const CartanClassSet& cs = G->cartanClassSet();
    const rootdata::RootDatum& rd = G->rootDatum();
    for (unsigned k = 0; k < cs.size(); ++k) {
      const WeylElt& w = cs.twistedInvolution(k);
      const cartanclass::Fiber& f = cs.cartan(k).fiber();
      EXPECT_EQ(cs.involutionMatrix(w), f.involution());
      EXPECT_EQ(cs.posImaginaryRootSum(w), rd.twoRho(f.imaginaryRootSet()));
      EXPECT_EQ(cs.posRealRootSum(w), rd.twoRho(f.realRootSet()));
      for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r) {
        // twistedAct changes v in place, so v starts as root r and ends as its image, which
        // rootInvolution()[r] names by number.
        latticetypes::LatticeElt v = rd.root(r);
        cs.twistedAct(w, v);
        EXPECT_EQ(v, rd.root(f.rootInvolution()[r]));
        EXPECT_EQ(cartanset::isImaginary(rd.root(r), w, G->weylGroup(), rd,
                                         G->distinguished()),
                  f.imaginaryRootSet().isElement(r));
      }
    }
  }
}

TEST(CartanClassSetTest, CayleyTransformsRaiseTheRealRankByOne) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    const CartanClassSet& cs = G->cartanClassSet();
    for (unsigned k = 0; k < cs.size(); ++k)
      for (unsigned j = 0; j < cs.cartan(k).simpleImaginary().size(); ++j) {
        WeylElt conj;
        // A Cayley transform in an imaginary root turns that root real, so the -1 eigenlattice
        // grows by one. The ASSERT comes first because the result is used as an index right after.
        const unsigned to = cs.cayley(k, j, &conj);
        ASSERT_LT(to, cs.size()) << k << ", " << j;
        EXPECT_EQ(cs.cartan(to).fiber().minusRank(),
                  cs.cartan(k).fiber().minusRank() + 1);
        EXPECT_EQ(cs.cayley(k, j, nullptr), to);
      }
  }
}

TEST(CartanClassSetTest, CayleyCrossDecompositionRebuildsTheInvolution) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    const weyl::WeylGroup& W = G->weylGroup();
    const rootdata::RootDatum& rd = G->rootDatum();
    for (const WeylElt& w : twistedInvolutions(W)) {
      rootdata::RootList cayley;
      weyl::WeylWord cross;
      cartanset::cayley_and_cross_part(cayley, cross, w, rd, W);
      EXPECT_TRUE(cartanset::checkDecomposition(w, cross, cayley, W, rd,
                                                G->distinguished()));
      // Read from the reduction steps in building order, the same parts.
      weyl::WeylWord steps;
      W.involutionOut(steps, w);
      rootdata::RootList cayley2;
      weyl::WeylWord cross2;
      cartanset::cayleyPart(cayley2, steps, rd, W);
      cartanset::crossPart(cross2, steps, W);
      EXPECT_EQ(cayley2, cayley);
      EXPECT_EQ(cross2, cross);
      // The Cayley roots are strongly orthogonal.
      for (unsigned i = 0; i < cayley.size(); ++i)
        for (unsigned j = 0; j < i; ++j) {
          // When the pairing is zero, reflecting in one root turns the sum into the difference. So
          // if the sum is no root, neither is the difference, and one sumIsRoot call covers both.
          EXPECT_FALSE(rd.sumIsRoot(cayley[i], cayley[j]));
          EXPECT_EQ(latticetypes::scalarProduct(rd.root(cayley[i]),
                                                rd.coroot(cayley[j])),
                    0);
        }
    }
  }
}

// Representatives with a prescribed grading.

TEST(MakeRepresentativeTest, FindsAnElementWithTheGrading) {
  for (const InnerClassCase& c : smallInnerClasses) {
    SCOPED_TRACE(name(c));
    const auto G = make(c);
    G->fillCartan(0);
    for (unsigned k = 0; k < G->numCartanClasses(); ++k) {
      const cartanclass::Fiber& f = G->cartan(k).fiber();
      // The simple imaginary roots and, within the width, positive ones.
      rootdata::RootList rl = f.simpleImaginary();
      for (rootdata::RootNbr r : members(f.imaginaryRootSet()))
        if (rl.size() < RANK_MAX && G->rootDatum().isPosRoot(r) &&
            std::find(rl.begin(), rl.end(), r) == rl.end())
          rl.push_back(r);
      // Taking the grading of an actual element x ensures that a solution exists. The result y may
      // be another element, so gradings are compared and not numbers.
      for (ulong32 x = 0; x < f.adjointFiberSize(); ++x) {
        const RankFlags g = cartanclass::restrictGrading(f.noncompactRoots(x), rl);
        const ulong32 y = cartanset::makeRepresentative(g, rl, f);
        EXPECT_LT(y, f.adjointFiberSize());
        EXPECT_EQ(cartanclass::restrictGrading(f.noncompactRoots(y), rl), g)
            << "class " << k << ", x " << x;
      }
    }
  }
}

TEST(MakeRepresentativeTest, RefusesAGradingNoElementHas) {
  // A1: a root and its negative are noncompact together.
  const auto G = innerClass({{'A', 1}}, "s");
  const cartanclass::Fiber& f = G->fundamental();
  const rootdata::RootList rl = {0, 1};
  // 3 asks for both roots noncompact and is met by element 0; 0 asks for neither and is met by
  // element 1, the compact form; 1 asks for one root without the other and has no solution.
  EXPECT_EQ(cartanset::makeRepresentative(RankFlags(3), rl, f), 0u);
  EXPECT_EQ(cartanset::makeRepresentative(RankFlags(0), rl, f), 1u);
  EXPECT_THROW(cartanset::makeRepresentative(RankFlags(1), rl, f),
               std::logic_error);
  // A torus has a trivial adjoint fiber group.
  const auto T = innerClass({{'T', 1}}, "s");
  EXPECT_EQ(cartanset::makeRepresentative(RankFlags(0), {}, T->fundamental()),
            0u);
}

// Sizes and their limits.

TEST(CartanClassSetTest, SizesBeyond32BitsAreExactOrRefused) {
  // Real form 1 of C16 has 9 Cartan classes and more than 2^32 K\G/B
  // elements; the twisted involutions of its classes just fit.
  const auto G = innerClass({{'C', 16}}, "s");
  G->fillCartan(1);
  const CartanClassSet& cs = G->cartanClassSet();
  ulong64 kgb = 0, involutions = 0;
  for (ulong32 k : members(cs.support(1))) {
    // orbitSize holds prime exponents, so the product is formed here in 64 bits: exponents 3 for 2
    // and 1 for 3 give 8 * 3 = 24.
    ulong64 orbit = 1;
    for (unsigned i = 0; i < size::PRIMES_MAX; ++i)
      for (int e = 0; e < cs.cartan(k).orbitSize()[i]; ++e) orbit *= size::prime(i);
    involutions += orbit;
    kgb += orbit * cs.fiberSize(1, k);
  }
  // The premises of the case: the K\G/B sum must pass 32 bits for the throws below, while the
  // involution count must fit.
  ASSERT_GT(kgb, 0xFFFFFFFFull);
  ASSERT_LE(involutions, 0xFFFFFFFFull);
  EXPECT_THROW(G->kgbSize(1), std::length_error);
  EXPECT_THROW(cs.KGB_size(1, cs.support(1)), std::length_error);
  EXPECT_EQ(G->exactKgbSize(1), kgb);
  EXPECT_EQ(G->numInvolutions(G->cartanSet(1)), involutions);
  // An empty class set gives an empty sum, so the size is 0 even for a form whose full size is
  // refused.
  EXPECT_EQ(cs.KGB_size(1, bitmap::BitMap(cs.size())), 0u);
}

TEST(CartanClassSetTest, BlockSizeWithoutCommonClassIsZero) {
  const auto G = innerClass({{'A', 1}}, "s");
  G->fillCartan(0);
  // The compact form lives on class 0 only, the compact dual form on the
  // split class only.
  const unsigned rf = compactForm(*G);
  const ComplexReductiveGroup dG(*G, tags::DualTag());
  // Real form numbers of the dual group are the dual form numbers of G, so drf can be handed to
  // G->blockSize.
  const unsigned drf = compactForm(dG);
  EXPECT_EQ(G->blockSize(rf, drf), 0u);
}

}  // namespace
}  // namespace kalvor
