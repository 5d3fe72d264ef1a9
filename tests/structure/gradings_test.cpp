#include "gradings.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::name;
using fixtures::simplyConnected;
typedef std::vector<RankFlags> GradingList;
typedef rootdata::RootList RootList;

RankFlags flags(std::initializer_list<unsigned> members) {
  RankFlags f;
  for (const unsigned i : members) f.set(i);
  return f;
}

TEST(GradingCompare, FewerNoncompactRootsThenSmallerWord) {
  const gradings::GradingCompare less;
  EXPECT_TRUE(less(flags({1}), flags({0, 1})));
  EXPECT_FALSE(less(flags({0, 1}), flags({1})));
  EXPECT_TRUE(less(flags({1}), flags({2})));
  EXPECT_FALSE(less(flags({2}), flags({1})));
  EXPECT_TRUE(less(flags({0, 1}), flags({0, 2})));
  EXPECT_TRUE(less(flags({}), flags({0})));
  EXPECT_TRUE(less(flags({15}), flags({0, 1})));
  EXPECT_FALSE(less(flags({1}), flags({1})));

  std::set<RankFlags, gradings::GradingCompare> s{flags({0, 1}), flags({3}),
                                                 flags({2}), flags({0, 2, 4})};
  EXPECT_EQ(*s.begin(), flags({2}));
}

// A strict total order: exhaustive on the words below 2^5.
TEST(GradingCompare, IsAStrictTotalOrder) {
  const gradings::GradingCompare less;
  for (ulong32 a = 0; a < 32; ++a)
    for (ulong32 b = 0; b < 32; ++b) {
      const RankFlags fa(a), fb(b);
      EXPECT_EQ(less(fa, fb) + less(fb, fa), a == b ? 0 : 1) << a << " " << b;
      for (ulong32 c = 0; c < 32; ++c) {
        if (less(fa, fb) && less(fb, RankFlags(c))) {
          EXPECT_TRUE(less(fa, RankFlags(c))) << a << " " << b << " " << c;
        }
      }
    }
}

TEST(Gradings, IsNonCompact) {
  const struct {
    std::vector<int> coordinates;
    RankFlags grading;
    bool noncompact;
  } table[] = {
      {{1, 1}, flags({0, 1}), false}, {{1, 2}, flags({0, 1}), true},
      {{3}, flags({}), false},        {{1, 1}, flags({1}), true},
      {{-1, 0}, flags({0}), true},    {{-1, -3, 2}, flags({0, 1, 2}), false},
      {{}, flags({0}), false},        {{0, 0, 1}, flags({0, 1, 2}), true},
  };
  for (const auto& t : table)
    EXPECT_EQ(gradings::isNonCompact(t.coordinates, t.grading), t.noncompact)
        << t.grading.to_ulong();
}

GradingList makeGradings(const lietype::LieType& lt) {
  GradingList gl;
  gradings::makeGradings(gl, simplyConnected(lt));
  return gl;
}

TEST(Gradings, MakeGradingsPinned) {
  EXPECT_EQ(makeGradings({{'A', 2}}), (GradingList{flags({}), flags({0})}));
  // A3: orbits {0}, {1, 3, 4, 6}, {2, 5, 7}.
  EXPECT_EQ(makeGradings({{'A', 3}}),
            (GradingList{flags({}), flags({0}), flags({1})}));
  // No simple roots: the single empty grading.
  EXPECT_EQ(makeGradings({{'T', 3}}), (GradingList{flags({})}));

  GradingList appended{flags({5})};
  gradings::makeGradings(appended, simplyConnected({{'A', 1}}));
  EXPECT_EQ(appended, (GradingList{flags({5}), flags({}), flags({0})}));
}

// The strongly orthogonal noncompact roots of a grading number its real
// rank: the gradings of the simple roots up to the Weyl group are the real
// forms of the adjoint group of equal rank, whose real ranks are known.
struct EqualRankForms {
  lietype::LieType type;
  std::multiset<unsigned> realRanks;
};

const EqualRankForms equalRank[] = {
    {{{'A', 1}}, {0, 1}},                 // su(2), su(1,1)
    {{{'A', 2}}, {0, 1}},                 // su(3), su(2,1)
    {{{'A', 3}}, {0, 1, 2}},              // su(4), su(3,1), su(2,2)
    {{{'A', 4}}, {0, 1, 2}},
    {{{'A', 5}}, {0, 1, 2, 3}},
    {{{'B', 2}}, {0, 1, 2}},              // so(5), so(4,1), so(3,2)
    {{{'B', 3}}, {0, 1, 2, 3}},           // so(7-q,q)
    {{{'B', 4}}, {0, 1, 2, 3, 4}},
    {{{'C', 3}}, {0, 1, 3}},              // sp(3), sp(2,1), sp(6,R)
    {{{'C', 4}}, {0, 1, 2, 4}},           // sp(4), sp(3,1), sp(2,2), sp(8,R)
    {{{'G', 2}}, {0, 2}},
    {{{'F', 4}}, {0, 1, 4}},              // f4, f4(-20), f4(4)
    {{{'E', 6}}, {0, 2, 4}},              // e6, e6(-14), e6(2)
    {{{'E', 7}}, {0, 3, 4, 7}},           // e7, e7(-25), e7(-5), e7(7)
    {{{'E', 8}}, {0, 4, 8}},              // e8, e8(-24), e8(8)
    {{{'A', 1}, {'A', 1}}, {0, 1, 1, 2}},
    {{{'A', 2}, {'T', 1}}, {0, 1}},
};

bool stronglyOrthogonal(rootdata::RootNbr a, rootdata::RootNbr b,
                        const rootdata::RootDatum& rd) {
  return latticetypes::scalarProduct(rd.root(a), rd.coroot(b)) == 0 &&
         !rd.sumIsRoot(a, b);
}

TEST(Gradings, GradingTypesGiveTheRealRanksOfTheEqualRankForms) {
  for (const EqualRankForms& f : equalRank) {
    const rootdata::RootDatum rd = simplyConnected(f.type);
    GradingList gl;
    gradings::makeGradings(gl, rd);
    std::multiset<unsigned> ranks;
    for (const RankFlags& g : gl) {
      std::vector<ulong32> ct;
      gradings::gradingType(ct, g, rd);
      ranks.insert(static_cast<unsigned>(ct.size()));
      for (std::size_t i = 0; i < ct.size(); ++i) {
        ASSERT_LT(ct[i], rd.numRoots());
        for (std::size_t j = 0; j < i; ++j)
          EXPECT_TRUE(stronglyOrthogonal(ct[i], ct[j], rd))
              << name(f.type) << " grading " << g.to_ulong();
      }
    }
    EXPECT_EQ(ranks, f.realRanks) << name(f.type);
  }
}

TEST(Gradings, GradingTypeOfTheZeroGradingIsEmpty) {
  std::vector<ulong32> ct;
  gradings::gradingType(ct, RankFlags(), simplyConnected({{'E', 6}}));
  EXPECT_TRUE(ct.empty());
}

// B2 with simple roots e1 - e2 (long) and e2 (short). Making e1 noncompact
// and e2, orthogonal to it, compact after the Cayley transform through e1
// (which changes the grading of e2, as e1 + e2 is a root) makes e2
// noncompact as well: the noncompact roots are the four short ones.
TEST(Gradings, FindGradingB2) {
  const rootdata::RootDatum rd = simplyConnected({{'B', 2}});
  RootList all(rd.numRoots());
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r) all[r] = r;
  const rootdata::RootNbr alpha = rd.simpleRootNbr(0);  // e1 - e2
  const rootdata::RootNbr beta = rd.simpleRootNbr(1);   // e2
  rootdata::RootNbr e1 = rd.numRoots();
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r)
    if (rd.inSimpleRoots(r) == latticetypes::LatticeElt{1, 1}) e1 = r;
  ASSERT_LT(e1, rd.numRoots());

  rootdata::RootSet gr(rd.numRoots());
  gradings::findGrading(gr, {e1}, all, rd);
  rootdata::RootSet expected(rd.numRoots());
  for (const rootdata::RootNbr r : {e1, beta, rd.rootMinus(e1), rd.rootMinus(beta)})
    expected.insert(r);
  EXPECT_TRUE(gr.contains(expected) && expected.contains(gr));

  // Within the subsystem {+-alpha} alone, alpha noncompact: just +-alpha.
  rootdata::RootSet sub(rd.numRoots());
  gradings::findGrading(sub, {alpha}, {alpha, rd.rootMinus(alpha)}, rd);
  EXPECT_EQ(sub.size(), 2u);
  EXPECT_TRUE(sub.isElement(alpha));
}

// alpha_0, alpha_1 and alpha_0 + alpha_1 cannot all be noncompact.
TEST(Gradings, FindGradingWithoutSolutionThrows) {
  const rootdata::RootDatum rd = simplyConnected({{'A', 2}});
  RootList all(rd.numRoots());
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r) all[r] = r;
  RootList rl{rd.simpleRootNbr(0), rd.simpleRootNbr(1)};
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r)
    if (rd.inSimpleRoots(r) == latticetypes::LatticeElt{1, 1}) rl.push_back(r);
  ASSERT_EQ(rl.size(), 3u);

  rootdata::RootSet gr(rd.numRoots());
  gr.insert(0);
  EXPECT_THROW(gradings::findGrading(gr, rl, all, rd), std::invalid_argument);
  EXPECT_EQ(gr.size(), 1u);  // unchanged
}

// For the strongly orthogonal roots of any grading a grading exists that
// makes them noncompact: findGrading succeeds and marks them.
TEST(Gradings, FindGradingForGradingTypes) {
  for (const EqualRankForms& f : equalRank) {
    const rootdata::RootDatum rd = simplyConnected(f.type);
    RootList all(rd.numRoots());
    for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r) all[r] = r;
    GradingList gl;
    gradings::makeGradings(gl, rd);
    for (const RankFlags& g : gl) {
      std::vector<ulong32> ct;
      gradings::gradingType(ct, g, rd);
      rootdata::RootSet gr(rd.numRoots());
      ASSERT_NO_THROW(gradings::findGrading(gr, ct, all, rd))
          << name(f.type) << " grading " << g.to_ulong();
      for (const ulong32 r : ct)
        EXPECT_TRUE(gr.isElement(r)) << name(f.type) << " root " << r;
    }
  }
}

TEST(GradingStatus, TwoBitsPerSimpleRoot) {
  gradings::Status st;
  for (unsigned s = 0; s < 16; ++s) EXPECT_EQ(st.get(s), gradings::Status::Complex);
  st.set(2, gradings::Status::ImaginaryNoncompact);
  EXPECT_EQ(st.to_ulong(), 0x30u);
  EXPECT_EQ(st.get(2), gradings::Status::ImaginaryNoncompact);
  EXPECT_EQ(st.get(1), gradings::Status::Complex);
  EXPECT_EQ(st.get(3), gradings::Status::Complex);

  // Every field holds every value without disturbing the others.
  const gradings::Status::Value values[] = {
      gradings::Status::Complex, gradings::Status::ImaginaryCompact,
      gradings::Status::Real, gradings::Status::ImaginaryNoncompact};
  gradings::Status all;
  for (unsigned s = 0; s < 16; ++s) all.set(s, values[(s * 7 + 1) % 4]);
  for (unsigned s = 0; s < 16; ++s) EXPECT_EQ(all.get(s), values[(s * 7 + 1) % 4]) << s;
  all.set(15, gradings::Status::Real);
  EXPECT_EQ(all.get(15), gradings::Status::Real);
  EXPECT_EQ(all.to_ulong() >> 30, 2u);
}

}  // namespace
}  // namespace kalvor
