#include "kgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bitmap.h"
#include "cartanset.h"
#include "complexredgp.h"
#include "gkmod_fixtures.h"
#include "poset.h"
#include "realredgp.h"
#include "weyl.h"

namespace kalvor {
namespace {

using fixtures::AD;
using fixtures::InnerClassCase;
using fixtures::SC;
using gradings::Status;
using kgb::KGB;
using kgb::KGBElt;
using kgb::KGBEltPair;
using kgb::UndefKGB;
using realredgp::RealReductiveGroup;

const bitmap::BitMap allClasses;  // empty: the full set

weyl::WeylElt reflection(const weyl::WeylGroup& W, weyl::Generator s) {
  return W.genIn(W.toInternal(s));
}

// The invariants of every K\G/B set; full says whether lengths must be the
// involution lengths (they are for a full set).
void checkInvariants(const KGB& kgb, bool full) {
  const weyl::WeylGroup& W = kgb.weylGroup();
  const ulong32 n = kgb.size();
  for (KGBElt x = 0; x < n; ++x) {
    SCOPED_TRACE("element " + std::to_string(x));
    const weyl::WeylElt& w = kgb.involution(x);
    if (full) {
      EXPECT_EQ(kgb.length(x), W.involutionLength(w));
    }
    if (x > 0) {
      EXPECT_LE(kgb.length(x - 1), kgb.length(x));
    }
    for (ulong32 t = 0; t < kgb.rank(); ++t) {
      const weyl::Generator s = static_cast<weyl::Generator>(t);
      const KGBElt y = kgb.cross(s, x);
      ASSERT_LT(y, n);
      EXPECT_EQ(kgb.cross(s, y), x);
      const Status::Value v = kgb.status(s, x);
      if (v == Status::Complex) {
        EXPECT_NE(kgb.involution(y), w);
        EXPECT_EQ(kgb.length(y) + 1 == kgb.length(x), kgb.isDescent(s, x));
        EXPECT_EQ(kgb.length(x) + 1 == kgb.length(y), !kgb.isDescent(s, x));
        EXPECT_EQ(kgb.status(s, y), Status::Complex);
      } else {
        EXPECT_EQ(kgb.involution(y), w);
        EXPECT_EQ(kgb.status(s, y), v);
        EXPECT_EQ(kgb.isDescent(s, x), v == Status::Real);
        if (v != Status::ImaginaryNoncompact) {
          EXPECT_EQ(y, x);
        }
      }
      const KGBElt c = kgb.cayley(s, x);
      if (v == Status::ImaginaryNoncompact) {
        ASSERT_LT(c, n);
        EXPECT_EQ(kgb.length(c), kgb.length(x) + 1);
        EXPECT_EQ(kgb.status(s, c), Status::Real);
        const KGBEltPair& p = kgb.inverseCayley(s, c);
        EXPECT_TRUE(p.first == x || p.second == x);
      } else {
        EXPECT_EQ(c, UndefKGB);
      }
      const KGBEltPair& p = kgb.inverseCayley(s, x);
      if (p.first != UndefKGB) {
        EXPECT_EQ(kgb.cayley(s, p.first), x);
        if (p.second != UndefKGB) {
          EXPECT_LT(p.first, p.second);
          EXPECT_EQ(kgb.cayley(s, p.second), x);
        }
      } else {
        EXPECT_EQ(p.second, UndefKGB);
      }
      if (full && v == Status::Real) {
        EXPECT_NE(p.first, UndefKGB);
      }
    }
  }
  // Tau packets: contiguous, one length and class each, found by look-up.
  ulong32 covered = 0;
  for (KGBElt x = 0; x < n; x = kgb.tauPacket(kgb.involution(x)).second) {
    const KGBEltPair p = kgb.tauPacket(kgb.involution(x));
    ASSERT_EQ(p.first, x);
    ASSERT_GT(p.second, x);
    for (KGBElt y = p.first; y < p.second; ++y) {
      EXPECT_EQ(kgb.involution(y), kgb.involution(x));
      EXPECT_EQ(kgb.length(y), kgb.length(x));
      EXPECT_EQ(kgb.cartan(y), kgb.cartan(x));
    }
    covered += p.second - p.first;
  }
  EXPECT_EQ(covered, n);
}

// Ascending lists (a cover that two ascents lead to is listed twice, as in
// SL(4,R)) of elements one length down.
void checkDiagram(const KGB& kgb) {
  const bruhat::BruhatOrder::Hasse& h = kgb.bruhatOrder().hasse();
  ASSERT_EQ(h.size(), kgb.size());
  for (KGBElt x = 0; x < h.size(); ++x) {
    EXPECT_TRUE(std::is_sorted(h[x].begin(), h[x].end())) << x;
    for (const ulong32 y : h[x]) EXPECT_EQ(kgb.length(y) + 1, kgb.length(x));
  }
}

// Type A1: the whole tables.

TEST(KGBTest, SplitSL2HasThreeElements) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s", SC);
  RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  const KGB kgb(G_R, allClasses);
  const weyl::WeylGroup& W = kgb.weylGroup();
  const weyl::WeylElt s = reflection(W, 0);

  ASSERT_EQ(kgb.size(), 3u);
  ASSERT_EQ(kgb.rank(), 1u);
  for (KGBElt x : {0u, 1u}) {
    EXPECT_EQ(kgb.involution(x), weyl::Identity);
    EXPECT_EQ(kgb.length(x), 0u);
    EXPECT_EQ(kgb.cartan(x), 0u);
    EXPECT_EQ(kgb.status(0, x), Status::ImaginaryNoncompact);
    EXPECT_TRUE(kgb.descent(x).none());
    EXPECT_EQ(kgb.cayley(0, x), 2u);
    EXPECT_EQ(kgb.inverseCayley(0, x), KGBEltPair(UndefKGB, UndefKGB));
  }
  EXPECT_EQ(kgb.cross(0, 0), 1u);
  EXPECT_EQ(kgb.involution(2), s);
  EXPECT_EQ(kgb.length(2), 1u);
  EXPECT_EQ(kgb.cartan(2), 1u);
  EXPECT_EQ(kgb.status(0, 2), Status::Real);
  EXPECT_EQ(kgb.descent(2).to_ulong(), 1u);
  EXPECT_EQ(kgb.cross(0, 2), 2u);
  EXPECT_EQ(kgb.cayley(0, 2), UndefKGB);
  EXPECT_EQ(kgb.inverseCayley(0, 2), KGBEltPair(0, 1));
  EXPECT_EQ(kgb.tauPacket(weyl::Identity), KGBEltPair(0, 2));
  EXPECT_EQ(kgb.tauPacket(s), KGBEltPair(2, 3));
  EXPECT_EQ(kgb.numInvolutions(), 2u);
}

TEST(KGBTest, SplitPGL2HasTwoElements) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s", AD);
  RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  const KGB kgb(G_R, allClasses);

  ASSERT_EQ(kgb.size(), 2u);
  EXPECT_EQ(kgb.involution(0), weyl::Identity);
  EXPECT_EQ(kgb.status(0, 0), Status::ImaginaryNoncompact);
  EXPECT_EQ(kgb.cross(0, 0), 0u);
  EXPECT_EQ(kgb.cayley(0, 0), 1u);
  EXPECT_EQ(kgb.involution(1), reflection(kgb.weylGroup(), 0));
  EXPECT_EQ(kgb.length(1), 1u);
  EXPECT_EQ(kgb.status(0, 1), Status::Real);
  EXPECT_EQ(kgb.descent(1).to_ulong(), 1u);
  EXPECT_EQ(kgb.inverseCayley(0, 1), KGBEltPair(0, UndefKGB));
}

TEST(KGBTest, CompactSU2HasOneElement) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s", SC);
  RealReductiveGroup G_R(*G, fixtures::compactForm(*G));
  G_R.fillCartan();
  const KGB kgb(G_R, allClasses);

  ASSERT_EQ(kgb.size(), 1u);
  EXPECT_EQ(kgb.status(0, 0), Status::ImaginaryCompact);
  EXPECT_EQ(kgb.cross(0, 0), 0u);
  EXPECT_EQ(kgb.cayley(0, 0), UndefKGB);
  EXPECT_EQ(kgb.inverseCayley(0, 0), KGBEltPair(UndefKGB, UndefKGB));
  EXPECT_EQ(kgb.tauPacket(weyl::Identity), KGBEltPair(0, 1));
  EXPECT_EQ(kgb.tauPacket(reflection(kgb.weylGroup(), 0)), KGBEltPair(0, 0));
}

// Sizes against independently known values.

TEST(KGBTest, SizesOfKnownRealForms) {
  struct Case {
    InnerClassCase group;
    unsigned classes;  // of the real form: picks it among the forms
    ulong32 size;
  };
  const std::vector<Case> cases = {
      {{{{'A', 1}}, "s", SC}, 2, 3},   // SL(2,R)
      {{{{'A', 1}}, "s", AD}, 2, 2},   // PGL(2,R)
      {{{{'A', 1}}, "s", SC}, 1, 1},   // SU(2)
      {{{{'A', 2}}, "c", SC}, 2, 6},   // SU(2,1)
      {{{{'C', 2}}, "s", SC}, 4, 11},  // Sp(4,R)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c.group));
    const auto G = fixtures::make(c.group);
    G->fillCartan(G->quasisplit());
    unsigned found = 0;
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      if (G_R.cartanSet().size() != c.classes) continue;
      ++found;
      const KGB kgb(G_R, allClasses);
      EXPECT_EQ(kgb.size(), c.size);
      EXPECT_EQ(kgb.size(), G_R.kgbSize());
      checkInvariants(kgb, true);
    }
    EXPECT_EQ(found, 1u);
  }
}

TEST(KGBTest, UnitaryGroupsGiveTheClans) {
  // The compact inner class of A(n-1): the forms SU(p,q), p + q = n, with
  // min(p,q) + 1 Cartan classes; the closed orbits are n!/(p! q!).
  for (unsigned n = 2; n <= 6; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    const auto G = fixtures::innerClass({{'A', n - 1}}, "c", SC);
    std::set<unsigned> qs;
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      const unsigned q = G_R.cartanSet().size() - 1;
      const unsigned p = n - q;
      qs.insert(q);
      const KGB kgb(G_R, allClasses);
      EXPECT_EQ(kgb.size(), fixtures::clans(p, q)) << "SU(" << p << "," << q
                                                    << ")";
      unsigned long long closedOrbits = 1;  // the binomial C(n, q)
      for (unsigned i = 1; i <= q; ++i) closedOrbits = closedOrbits * (p + i) / i;
      const KGBEltPair closed = kgb.tauPacket(weyl::Identity);
      EXPECT_EQ(closed.second - closed.first, closedOrbits);
    }
    EXPECT_EQ(qs.size(), n / 2 + 1);
  }
}

// The largest case: split E8 (the quasisplit form of the only inner class).
TEST(KGBTest, SplitE8) {
  const auto G = fixtures::innerClass({{'E', 8}}, "s", SC);
  RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  const KGB kgb(G_R, allClasses);
  EXPECT_EQ(kgb.size(), 320206u);
  EXPECT_EQ(kgb.size(), G_R.kgbSize());
  EXPECT_EQ(kgb.numInvolutions(), G_R.numInvolutions());
  // Over w0 = -1: involution length (l(w0) + rank) / 2 = (120 + 8) / 2.
  EXPECT_EQ(kgb.length(kgb.size() - 1), 64u);
  checkInvariants(kgb, true);
}

// A complex group H viewed as a real group: K\G/B is the Weyl group of H,
// graded by length (the Poincare polynomial), and all roots are complex.
TEST(KGBTest, ComplexGroupsGiveTheWeylGroup) {
  struct Case {
    char type;
    std::vector<ulong32> poincare;  // elements of W(H) by length
  };
  const std::vector<Case> cases = {
      {'A', {1, 2, 2, 1}},
      {'B', {1, 2, 2, 2, 1}},
      {'G', {1, 2, 2, 2, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + "2.x2 complex");
    const auto G = fixtures::innerClass({{c.type, 2}, {c.type, 2}}, "C", SC);
    RealReductiveGroup G_R(*G, 0);
    G_R.fillCartan();
    const KGB kgb(G_R, allClasses);
    std::vector<ulong32> byLength;
    for (KGBElt x = 0; x < kgb.size(); ++x) {
      if (kgb.length(x) >= byLength.size()) byLength.resize(kgb.length(x) + 1);
      ++byLength[kgb.length(x)];
      for (ulong32 s = 0; s < kgb.rank(); ++s)
        EXPECT_EQ(kgb.status(static_cast<weyl::Generator>(s), x),
                  Status::Complex);
    }
    EXPECT_EQ(byLength, c.poincare);
    EXPECT_EQ(kgb.size(), G_R.kgbSize());
    checkInvariants(kgb, true);
  }
}

// Every real form of the small inner classes: the invariants, the size of
// the real group, and per Cartan class (number of involutions) x (fiber).
TEST(KGBTest, FullSetsOfSmallInnerClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      SCOPED_TRACE("real form " + std::to_string(rf));
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      const KGB kgb(G_R, allClasses);
      ASSERT_EQ(kgb.size(), G_R.kgbSize());
      EXPECT_EQ(kgb.numInvolutions(), G_R.numInvolutions());
      EXPECT_EQ(kgb.length(0), 0u);
      checkInvariants(kgb, true);

      const cartanset::CartanClassSet& cs = G->cartanClassSet();
      std::map<ulong32, ulong32> perClass;
      for (KGBElt x = 0; x < kgb.size(); ++x) {
        ++perClass[kgb.cartan(x)];
        EXPECT_EQ(cs.classNumber(kgb.involution(x)), kgb.cartan(x));
      }
      for (const bitmap::BitMap::iterator::value_type k : G_R.cartanSet()) {
        bitmap::BitMap one(G->numCartanClasses());
        one.insert(k);
        EXPECT_EQ(perClass[k], cs.KGB_size(rf, one)) << "class " << k;
      }
    }
  }
}

// Small sets: over every class of the real form the set matches the full
// one position by position; over the classes shared with a dual real form
// it has the size of the class data and the same invariants.
TEST(KGBTest, SmallSetsOverSelectedClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      SCOPED_TRACE("real form " + std::to_string(rf));
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      const KGB full(G_R, allClasses);
      const KGB all(G_R, G_R.cartanSet());
      ASSERT_EQ(all.size(), full.size());
      for (KGBElt x = 0; x < full.size(); ++x) {
        EXPECT_EQ(all.length(x), full.length(x));
        EXPECT_EQ(all.involution(x), full.involution(x));
        EXPECT_EQ(all.cartan(x), full.cartan(x));
      }
      checkInvariants(all, true);

      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
        bitmap::BitMap common(G_R.cartanSet());
        common &= G->dualCartanSet(drf);
        if (common.size() == 0) continue;
        SCOPED_TRACE("dual real form " + std::to_string(drf));
        KGB small(G_R, common);
        EXPECT_EQ(small.size(),
                  G->cartanClassSet().KGB_size(rf, common));
        for (KGBElt x = 0; x < small.size(); ++x)
          EXPECT_TRUE(common.isElement(small.cartan(x)));
        checkInvariants(small, false);
        // Real descents may have their inverse Cayley transforms outside.
        small.fillBruhat();
        checkDiagram(small);
        // Each minimal class seeds at its involution length.
        for (const ulong32 m : G->cartanOrdering().minima(common)) {
          const weyl::WeylElt& w = G->twistedInvolution(m);
          const KGBEltPair p = small.tauPacket(w);
          ASSERT_LT(p.first, p.second);
          EXPECT_EQ(small.length(p.first),
                    small.weylGroup().involutionLength(w));
        }
      }
    }
  }
}

// The seeds of the two other constructions over every class of every real
// form, against the construction's own: they agree except as listed.
TEST(KGBTest, AlternativeSeedsAgainstTheConstruction) {
  using kgb::AlternativeSeed;
  struct Difference {
    std::string group;
    unsigned realForm;
    ulong32 cartan;
    AlternativeSeed method;
    bool realFormAgrees;  // the class always does
  };
  // The naive seed measures the FiberElt from the base of c's own fiber,
  // not from the base of the square class: off the fundamental class a form
  // other than the quasisplit one gets the grading of the quasisplit form
  // or of no form at all. Where only the set differs, the two seeds belong
  // to the same weak real form but generate disjoint sets of one size.
  const std::vector<Difference> differences = {
      {"B3 s sc", 1, 1, AlternativeSeed::Naive, false},  // so(5,2)
      {"B3 s sc", 1, 2, AlternativeSeed::Naive, false},
      {"B3 s sc", 1, 4, AlternativeSeed::Naive, false},
      {"B3 s sc", 2, 2, AlternativeSeed::Naive, false},  // so(6,1)
      {"C3 s sc", 1, 2, AlternativeSeed::Naive, false},  // sp(2,1)
      {"C3 s sc", 1, 2, AlternativeSeed::Backtrack, true},
      {"D4 s sc", 1, 1, AlternativeSeed::Naive, false},  // so(6,2)
      {"D4 s sc", 1, 4, AlternativeSeed::Naive, false},
      {"D4 s sc", 2, 1, AlternativeSeed::Naive, false},  // so*(8)[0,1]
      {"D4 s sc", 2, 3, AlternativeSeed::Naive, false},
      {"D4 s sc", 2, 3, AlternativeSeed::Backtrack, true},
      {"D4 s sc", 3, 2, AlternativeSeed::Naive, false},  // so*(8)[1,0]
      {"A4 c sc", 1, 1, AlternativeSeed::Naive, true},   // su(4,1)
      {"A4 c sc", 1, 1, AlternativeSeed::Backtrack, true},
  };
  const std::vector<InnerClassCase> groups = {
      {{{'A', 3}}, "s", SC}, {{{'B', 3}}, "s", SC}, {{{'C', 3}}, "s", SC},
      {{{'G', 2}}, "s", SC}, {{{'D', 4}}, "s", SC}, {{{'F', 4}}, "s", SC},
      {{{'A', 4}}, "c", SC},
  };
  unsigned differing = 0;
  for (const InnerClassCase& c : groups) {
    const std::string group = fixtures::name(c);
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      for (const bitmap::BitMap::iterator::value_type k : G_R.cartanSet())
        for (const AlternativeSeed m :
             {AlternativeSeed::Naive, AlternativeSeed::Backtrack}) {
          SCOPED_TRACE(group + ", real form " + std::to_string(rf) +
                       ", class " + std::to_string(k) +
                       (m == AlternativeSeed::Naive ? ", naive"
                                                    : ", backtrack"));
          const auto d = std::find_if(
              differences.begin(), differences.end(), [&](const Difference& e) {
                return e.group == group && e.realForm == rf &&
                       e.cartan == k && e.method == m;
              });
          const bool listed = d != differences.end();
          differing += listed;
          const kgb::SeedAgreement a = kgb::compareSeeds(G_R, k, m);
          EXPECT_TRUE(a.cartan);
          EXPECT_EQ(a.realForm, !listed || d->realFormAgrees);
          EXPECT_EQ(a.set, !listed);
        }
    }
  }
  EXPECT_EQ(differing, differences.size());  // every listed case was met
}

TEST(KGBTest, TauPacketOfAnElementThatIsNoInvolution) {
  // The twist of the compact inner class of A2 is trivial.
  const auto G = fixtures::innerClass({{'A', 2}}, "c", SC);
  RealReductiveGroup G_R(*G, G->quasisplit());
  G_R.fillCartan();
  const KGB kgb(G_R, allClasses);
  const weyl::WeylGroup& W = kgb.weylGroup();
  weyl::WeylElt w = reflection(W, 0);
  W.mult(w, 1);  // s1 s2, of order 3
  EXPECT_EQ(kgb.tauPacket(w), KGBEltPair(0, 0));
}

// The Bruhat order.

TEST(KGBBruhatTest, SplitA1Diagrams) {
  for (const fixtures::Lattice l : {SC, AD}) {
    const auto G = fixtures::innerClass({{'A', 1}}, "s", l);
    RealReductiveGroup G_R(*G, G->quasisplit());
    G_R.fillCartan();
    KGB kgb(G_R, allClasses);
    EXPECT_FALSE(kgb.hasBruhatOrder());
    kgb.fillBruhat();
    ASSERT_TRUE(kgb.hasBruhatOrder());
    const bruhat::BruhatOrder::Hasse expected =
        l == SC ? bruhat::BruhatOrder::Hasse{{}, {}, {0, 1}}
                : bruhat::BruhatOrder::Hasse{{}, {0}};
    EXPECT_EQ(kgb.bruhatOrder().hasse(), expected);
    const bruhat::BruhatOrder* first = &kgb.bruhatOrder();
    kgb.fillBruhat();
    EXPECT_EQ(&kgb.bruhatOrder(), first);
  }
}

TEST(KGBBruhatTest, CompactFormHasOneEmptyList) {
  const auto G = fixtures::innerClass({{'B', 2}}, "s", SC);
  RealReductiveGroup G_R(*G, fixtures::compactForm(*G));
  G_R.fillCartan();
  KGB kgb(G_R, allClasses);
  kgb.fillBruhat();
  EXPECT_EQ(kgb.bruhatOrder().hasse(), bruhat::BruhatOrder::Hasse(1));
  kgb.bruhatOrder().fillPoset();
  ASSERT_EQ(kgb.bruhatOrder().poset().size(), 1u);
  EXPECT_TRUE(kgb.bruhatOrder().poset().below(0).empty());
}

// For a complex group the closure order is the Bruhat order of W(H): in a
// dihedral group of order 2m there are 4m - 4 covers and 1 + 2m^2 pairs.
TEST(KGBBruhatTest, ComplexGroupsGiveTheBruhatOrderOfW) {
  for (const std::pair<char, ulong32>& c :
       {std::make_pair('A', 3u), std::make_pair('B', 4u),
        std::make_pair('G', 6u)}) {
    SCOPED_TRACE(std::string(1, c.first));
    const auto G = fixtures::innerClass({{c.first, 2}, {c.first, 2}}, "C", SC);
    RealReductiveGroup G_R(*G, 0);
    G_R.fillCartan();
    KGB kgb(G_R, allClasses);
    kgb.fillBruhat();
    const bruhat::BruhatOrder::Hasse& h = kgb.bruhatOrder().hasse();
    ulong32 covers = 0;
    for (KGBElt x = 0; x < h.size(); ++x) {
      std::set<ulong32> distinct(h[x].begin(), h[x].end());
      covers += distinct.size();
      EXPECT_TRUE(std::is_sorted(h[x].begin(), h[x].end()));
      for (const ulong32 y : h[x]) EXPECT_EQ(kgb.length(y) + 1, kgb.length(x));
    }
    const ulong32 m = c.second;
    EXPECT_EQ(covers, 4 * m - 4);
    EXPECT_EQ(poset::n_comparable_from_Hasse(h), 1 + 2 * m * m);
  }
}

// Lines of split forms worked out by hand from the construction: the first
// descent s of x, the list of one element z0 below x along s, and the
// ascents through s of z0's list. The Cayley transforms of the two elements
// of a cross pair coincide, so an entry can come twice; it stays twice, and
// the comparable pairs are those of the order all the same.
TEST(KGBBruhatTest, CoversReachedTwiceAreListedTwice) {
  typedef std::vector<ulong32> List;
  struct Case {
    InnerClassCase group;  // the split form is the quasisplit one
    ulong32 size;
    std::vector<std::pair<KGBElt, List>> lines;
    unsigned long long pairs;
  };
  const std::vector<Case> cases = {
      // SL(4,R): 2 covers its inverse Cayley transforms 0, 1 (s2 real); 5
      // and 9 add the ascents of 2 and 5 through their complex descents s3,
      // s2; 12 is the Cayley transform through s1 of 9 and of the cross
      // pair 7, 8 of 9's list, whose ascent through s1 is 11 for both.
      {{{{'A', 3}}, "s", SC},
       13,
       {{2, {0, 1}}, {5, {2, 3, 4}}, {9, {5, 7, 8}}, {12, {9, 10, 11, 11}}},
       70},
      // SO(4,3): 10, 12, 19, 27, 32, 33 each descend to the one before
      // (s3 real, s1 real, s2, s3, s2 complex, s1 real); 33's list gets the
      // common Cayley transform 30 of the cross pair 28, 29.
      {{{{'B', 3}}, "s", SC},
       34,
       {{10, {0, 3}},
        {12, {6, 7, 10, 11}},
        {19, {12, 13, 14, 15, 16}},
        {27, {19, 20, 23, 24}},
        {32, {27, 28, 29}},
        {33, {30, 30, 31, 32}}},
       388},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c.group));
    const auto G = fixtures::make(c.group);
    RealReductiveGroup G_R(*G, G->quasisplit());
    G_R.fillCartan();
    KGB kgb(G_R, allClasses);
    ASSERT_EQ(kgb.size(), c.size);
    kgb.fillBruhat();
    const bruhat::BruhatOrder::Hasse& h = kgb.bruhatOrder().hasse();
    for (const auto& line : c.lines)
      EXPECT_EQ(h[line.first], line.second) << "element " << line.first;
    EXPECT_EQ(poset::n_comparable_from_Hasse(h), c.pairs);
    kgb.bruhatOrder().fillPoset();
    EXPECT_EQ(kgb.bruhatOrder().poset().n_comparable(), c.pairs);
  }
}

// Every element of positive length in a full set covers something.
TEST(KGBBruhatTest, DiagramsOfSmallInnerClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf) {
      RealReductiveGroup G_R(*G, rf);
      G_R.fillCartan();
      KGB kgb(G_R, allClasses);
      kgb.fillBruhat();
      checkDiagram(kgb);
      const bruhat::BruhatOrder::Hasse& h = kgb.bruhatOrder().hasse();
      for (KGBElt x = 0; x < h.size(); ++x)
        EXPECT_EQ(h[x].empty(), kgb.length(x) == 0) << x;
    }
  }
}

}  // namespace
}  // namespace kalvor
