#include "cartanclass.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "error.h"
#include "lietype.h"
#include "prerootdata.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace {

using cartanclass::CartanClass;
using cartanclass::Fiber;
using cartanclass::InvolutionData;
using fixtures::members;
using rootdata::RootDatum;
using rootdata::RootList;
using rootdata::RootSet;

matrix::Matrix<int> identityMatrix(unsigned n, int d = 1) {
  matrix::Matrix<int> M(n, n);
  for (unsigned i = 0; i < n; ++i) M(i, i) = d;
  return M;
}

// The datum of lt in the simply connected lattice (the standard basis of
// the fundamental-weight coordinates) or the adjoint one (the simple roots).
RootDatum makeDatum(const lietype::LieType& lt, bool adjoint = false) {
  const unsigned n = lietype::rank(lt);
  latticetypes::WeightList b;
  matrix::initBasis(b, n);
  if (adjoint) {
    matrix::Matrix<int> C;
    prerootdata::cartanMatrix(C, lt);
    for (unsigned j = 0; j < n; ++j)
      for (unsigned i = 0; i < n; ++i) b[j][i] = C(j, i);  // simple root j
  }
  return RootDatum(prerootdata::PreRootDatum(lt, b));
}

// The based involution of the inner class with one letter per factor, in
// the simply connected lattice.
matrix::Matrix<int> basedInvolution(const lietype::LieType& lt,
                                    const std::string& letters) {
  matrix::Matrix<int> M;
  lietype::involution(M, lt, lietype::InnerClassType(letters.begin(), letters.end()));
  return M;
}

std::vector<unsigned> classOf(const partition::Partition& pi) {
  std::vector<unsigned> v;
  for (unsigned x = 0; x < pi.size(); ++x) v.push_back(pi(x));
  return v;
}

std::string name(const lietype::LieType& lt, const std::string& letters) {
  std::ostringstream s;
  for (const lietype::SimpleLieType& t : lt) s << t.first << t.second;
  s << " " << letters;
  return s.str();
}

// Involution data.

TEST(InvolutionDataTest, ClassifiesRootsByTheirImage) {
  // A2: roots 0 = (-2,1), 1 = (-1,-1), 2 = (-1,2), 3 = (1,-2), 4 = (1,1),
  // 5 = (2,-1); simple roots 5 and 2.
  const RootDatum a2 = makeDatum({{'A', 2}});
  // A1 x A1: roots 0 = (-2,0), 1 = (0,-2), 2 = (0,2), 3 = (2,0).
  const RootDatum a1a1 = makeDatum({{'A', 1}, {'A', 1}});
  const RootDatum t1 = makeDatum({{'T', 1}});
  matrix::Matrix<int> exchange(2, 2);
  exchange(0, 1) = exchange(1, 0) = 1;

  struct Case {
    const char* what;
    const RootDatum& rd;
    matrix::Matrix<int> tau;
    RootList involution, imaginary, real, complex, simpleImaginary;
  } cases[] = {
      {"A2 identity", a2, identityMatrix(2), {0, 1, 2, 3, 4, 5},
       {0, 1, 2, 3, 4, 5}, {}, {}, {2, 5}},  // increasing RootNbr
      {"A2 minus identity", a2, identityMatrix(2, -1), {5, 4, 3, 2, 1, 0},
       {}, {0, 1, 2, 3, 4, 5}, {}, {}},
      {"torus", t1, identityMatrix(1), {}, {}, {}, {}, {}},
      {"A1 x A1 exchanged", a1a1, exchange, {1, 0, 3, 2}, {}, {},
       {0, 1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    const InvolutionData d(c.rd, c.tau);
    EXPECT_EQ(d.rootInvolution(), c.involution) << c.what;
    EXPECT_EQ(members(d.imaginaryRootSet()), c.imaginary) << c.what;
    EXPECT_EQ(members(d.realRootSet()), c.real) << c.what;
    EXPECT_EQ(members(d.complexRootSet()), c.complex) << c.what;
    EXPECT_EQ(d.simpleImaginary(), c.simpleImaginary) << c.what;
    EXPECT_EQ(d.imaginaryRootSet().capacity(), c.rd.numRoots()) << c.what;
  }
}

// Fibers: the pinned A1 fixtures.

TEST(FiberTest, SimplyConnectedA1) {
  const RootDatum rd = makeDatum({{'A', 1}});
  ASSERT_EQ(rd.root(1), latticetypes::LatticeElt{2});
  const Fiber f(rd, identityMatrix(1));
  EXPECT_EQ(f.fiberRank(), 1u);
  EXPECT_EQ(f.adjointFiberRank(), 1u);
  EXPECT_EQ(f.toAdjoint(1), 0u);  // the fiber map is 0
  EXPECT_EQ(classOf(f.weakReal()), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(f.grading(0), RankFlags(1));  // quasisplit
  EXPECT_EQ(f.grading(1), RankFlags(0));  // compact
  EXPECT_EQ(classOf(f.realFormPartition()), (std::vector<unsigned>{0, 1}));
  ASSERT_EQ(f.numSquareClasses(), 2u);
  EXPECT_EQ(classOf(f.strongReal(0)), (std::vector<unsigned>{0, 0}));
  EXPECT_EQ(classOf(f.strongReal(1)), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(f.strongRepresentative(0), cartanclass::StrongRealFormRep(0, 0));
  EXPECT_EQ(f.strongRepresentative(1), cartanclass::StrongRealFormRep(0, 1));
  EXPECT_EQ(f.toWeakReal(0, 0), 0u);
  EXPECT_EQ(f.toWeakReal(0, 1), 1u);
  EXPECT_EQ(f.toWeakReal(1, 1), 1u);
  EXPECT_EQ(members(f.noncompactRoots(0)), (RootList{0, 1}));
  EXPECT_TRUE(f.noncompactRoots(1).empty());
  EXPECT_EQ(members(f.compactRoots(1)), (RootList{0, 1}));
  EXPECT_EQ(f.gradingRep(RankFlags(1)), 0u);
  EXPECT_EQ(f.gradingRep(RankFlags(0)), 1u);
  EXPECT_EQ(f.mAlpha(rd.coroot(1)).size(), 1u);
  EXPECT_EQ(f.mAlpha(rd.coroot(1)).data(), RankFlags(1));
  EXPECT_EQ(f.plusRank(), 1u);
  EXPECT_EQ(f.minusRank(), 0u);
}

TEST(FiberTest, AdjointA1) {
  const RootDatum rd = makeDatum({{'A', 1}}, true);
  ASSERT_EQ(rd.root(1), latticetypes::LatticeElt{1});
  ASSERT_EQ(rd.coroot(1), latticetypes::LatticeElt{2});
  const Fiber f(rd, identityMatrix(1));
  EXPECT_EQ(f.fiberRank(), 1u);
  EXPECT_EQ(f.adjointFiberRank(), 1u);
  EXPECT_EQ(f.toAdjoint(1), 1u);  // the fiber map is the identity
  EXPECT_EQ(classOf(f.weakReal()), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(classOf(f.realFormPartition()), (std::vector<unsigned>{0, 0}));
  ASSERT_EQ(f.numSquareClasses(), 1u);
  EXPECT_EQ(classOf(f.strongReal(0)), (std::vector<unsigned>{0, 1}));
  EXPECT_EQ(f.strongRepresentative(0), cartanclass::StrongRealFormRep(0, 0));
  EXPECT_EQ(f.strongRepresentative(1), cartanclass::StrongRealFormRep(1, 0));
  EXPECT_EQ(f.toWeakReal(0, 0), 0u);
  EXPECT_EQ(f.toWeakReal(1, 0), 1u);
  EXPECT_TRUE(f.mAlpha(rd.coroot(1)).isZero());
}

TEST(FiberTest, WithoutImaginaryRootsEveryElementIsItsOwnForm) {
  // A torus with the identity: a fiber group of dimension 1 and no roots;
  // A1 x A1 with the factors exchanged: no imaginary roots either.
  matrix::Matrix<int> exchange(2, 2);
  exchange(0, 1) = exchange(1, 0) = 1;
  struct Case {
    const char* what;
    RootDatum rd;
    matrix::Matrix<int> tau;
  } cases[] = {
      {"T1 identity", makeDatum({{'T', 1}}), identityMatrix(1)},
      {"A1 x A1 exchanged", makeDatum({{'A', 1}, {'A', 1}}), exchange},
      {"A2 adjoint, minus identity", makeDatum({{'A', 2}}, true),
       identityMatrix(2, -1)},
      {"B2 simply connected, minus identity", makeDatum({{'B', 2}}),
       identityMatrix(2, -1)},
  };
  for (const Case& c : cases) {
    const CartanClass cc(c.rd, c.tau);
    const Fiber& f = cc.fiber();
    ASSERT_TRUE(f.simpleImaginary().empty()) << c.what;
    EXPECT_EQ(f.numRealForms(), f.adjointFiberSize()) << c.what;
    for (unsigned x = 0; x < f.adjointFiberSize(); ++x) {
      EXPECT_EQ(f.weakReal()(x), x) << c.what;
      EXPECT_TRUE(f.grading(x).none()) << c.what;
      EXPECT_TRUE(cc.isMostSplit(x)) << c.what;
    }
    for (unsigned d = 0; d < f.numSquareClasses(); ++d)
      EXPECT_EQ(f.strongReal(d).classCount(), f.fiberSize()) << c.what;
  }
  const Fiber torus(makeDatum({{'T', 1}}), identityMatrix(1));
  EXPECT_EQ(torus.fiberSize(), 2u);
}

TEST(FiberTest, FiberRankZero) {
  // Spin(5) with the reflection in a short root: one imaginary root pair, an
  // adjoint fiber group of dimension 1 and a trivial fiber group.
  const RootDatum rd = makeDatum({{'B', 2}});
  const latticetypes::LatticeElt shortRoot{1, 0};
  const auto it = std::find(rd.roots().begin(), rd.roots().end(), shortRoot);
  ASSERT_NE(it, rd.roots().end());
  matrix::Matrix<int> tau;
  rootdata::toMatrix(tau, RootList{static_cast<unsigned>(it - rd.roots().begin())}, rd);
  const Fiber f(rd, tau);
  ASSERT_EQ(f.fiberRank(), 0u);
  ASSERT_EQ(f.adjointFiberRank(), 1u);
  EXPECT_EQ(f.toAdjoint(0), 0u);
  EXPECT_EQ(f.numRealForms(), 2u);
  EXPECT_EQ(f.numSquareClasses(), 2u);
  for (unsigned w = 0; w < f.numRealForms(); ++w) {
    EXPECT_EQ(f.weakReal().classRep(w), w);
    EXPECT_EQ(f.realFormPartition()(w), w);
    EXPECT_EQ(classOf(f.strongReal(w)), std::vector<unsigned>{0});
    EXPECT_EQ(f.strongRepresentative(w), cartanclass::StrongRealFormRep(0, w));
  }
}

TEST(FiberTest, ImpossibleGradingThrows) {
  const RootDatum a1 = makeDatum({{'A', 1}});
  const lietype::LieType a2{{'A', 2}};
  const RootDatum rd = makeDatum(a2);
  struct Case {
    const char* what;
    Fiber f;
    RankFlags gr;
  } cases[] = {
      // Bit 1 speaks of no simple imaginary root.
      {"A1, a second bit", Fiber(a1, identityMatrix(1)), RankFlags(2)},
      // The imaginary root of the fundamental Cartan of SL(3,R) is
      // noncompact for every real form of the split inner class.
      {"A2 split inner class, compact", Fiber(rd, basedInvolution(a2, "s")),
       RankFlags(0)},
  };
  for (const Case& c : cases) {
    try {
      c.f.gradingRep(c.gr);
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Representative of impossible grading requested")
          << c.what;
    }
  }
}

TEST(FiberTest, CopiesAreIndependentAndSwapExchanges) {
  const RootDatum rd = makeDatum({{'B', 3}});
  const RootDatum a1 = makeDatum({{'A', 1}});
  Fiber f(rd, identityMatrix(3));
  const Fiber copy(f);
  EXPECT_NE(&copy.torus(), &f.torus());
  EXPECT_EQ(copy.torus().involution(), f.involution());
  EXPECT_EQ(copy.weakReal(), f.weakReal());
  EXPECT_EQ(copy.strongReal(1), f.strongReal(1));
  Fiber other(a1, identityMatrix(1));
  other = f;
  EXPECT_EQ(other.numRealForms(), 4u);
  Fiber small(a1, identityMatrix(1));
  swap(f, small);
  EXPECT_EQ(f.numRealForms(), 2u);
  EXPECT_EQ(small.numRealForms(), 4u);
  EXPECT_EQ(small.weakReal(), copy.weakReal());
}

// Real forms of the inner classes of the simple types of rank at most 8.
//
// Each real form is listed by its real rank, from the classification of the
// simple real Lie algebras (Helgason, Differential Geometry, Lie Groups and
// Symmetric Spaces, ch. X, Table V; Knapp, Lie Groups Beyond an
// Introduction, Appendix C). A weak real form of an inner class is a class
// of involutions up to inner automorphisms: for D_n with n even the two
// classes of so*(2n), exchanged by the outer automorphism, both count (D4:
// so(8), so(6,2), so(4,4) and so*(8) twice; so n/2 + 3 forms), for n odd
// so*(2n) counts once. The count of weak real forms is the length of the
// list: A(n-1) c floor(n/2)+1, B_n n+1, C_n floor(n/2)+2, D_n c
// floor(n/2)+3 (n even) or floor(n/2)+2 (n odd), G2 2, F4 3, E6 c 3,
// E6 s 2, E7 4, E8 3.

struct InnerClassCase {
  lietype::LieType lt;
  std::string letters;
  std::vector<unsigned> realRanks;  // one per weak real form
};

std::vector<InnerClassCase> innerClassCases() {
  std::vector<InnerClassCase> cases;
  for (unsigned n = 2; n <= 9; ++n) {  // A(n-1)
    InnerClassCase c{{{'A', n - 1}}, "c", {}};
    for (unsigned q = 0; q <= n / 2; ++q) c.realRanks.push_back(q);  // su(n-q,q)
    cases.push_back(c);
    if (n > 2) {
      InnerClassCase s{{{'A', n - 1}}, "s", {n - 1}};  // sl(n,R)
      if (n % 2 == 0) s.realRanks.push_back(n / 2 - 1);  // sl(n/2,H)
      cases.push_back(s);
    }
  }
  for (unsigned n = 2; n <= 8; ++n) {
    InnerClassCase b{{{'B', n}}, "c", {}};
    for (unsigned p = 0; p <= n; ++p)  // so(2p,2q+1)
      b.realRanks.push_back(std::min(2 * p, 2 * (n - p) + 1));
    cases.push_back(b);
    InnerClassCase c{{{'C', n}}, "c", {n}};  // sp(2n,R)
    for (unsigned q = 0; q <= n / 2; ++q) c.realRanks.push_back(q);  // sp(n-q,q)
    cases.push_back(c);
  }
  for (unsigned n = 4; n <= 8; ++n) {
    InnerClassCase c{{{'D', n}}, "c", {}};
    for (unsigned q = 0; q <= n / 2; ++q) c.realRanks.push_back(2 * q);  // so(2n-2q,2q)
    c.realRanks.push_back(n / 2);  // so*(2n)
    if (n % 2 == 0) c.realRanks.push_back(n / 2);
    cases.push_back(c);
    if (n % 2 == 1) {
      InnerClassCase s{{{'D', n}}, "s", {}};
      for (unsigned q = 0; 2 * q + 1 <= n; ++q)
        s.realRanks.push_back(2 * q + 1);  // so(2n-2q-1,2q+1)
      cases.push_back(s);
    }
  }
  cases.push_back({{{'G', 2}}, "c", {0, 2}});
  cases.push_back({{{'F', 4}}, "c", {0, 1, 4}});     // f4, f4(-20), f4(4)
  cases.push_back({{{'E', 6}}, "c", {0, 2, 4}});     // e6, e6(-14), e6(2)
  cases.push_back({{{'E', 6}}, "s", {2, 6}});        // e6(-26), e6(6)
  cases.push_back({{{'E', 7}}, "c", {0, 3, 4, 7}});  // e7(-25), e7(-5), e7(7)
  cases.push_back({{{'E', 8}}, "c", {0, 4, 8}});     // e8(-24), e8(8)
  return cases;
}

// The order of the centre of the simply connected group modulo squares.
unsigned centreModSquares(const lietype::SimpleLieType& t) {
  switch (t.first) {
    case 'A':
      return (t.second + 1) % 2 == 0 ? 2 : 1;  // Z/(n+1)
    case 'B':
    case 'C':
      return 2;
    case 'D':
      return t.second % 2 == 0 ? 4 : 2;  // Z/2 x Z/2 or Z/4
    case 'E':
      return t.second == 7 ? 2 : 1;
    default:
      return 1;
  }
}

TEST(FiberTest, WeakRealFormsOfTheSimpleInnerClasses) {
  for (const InnerClassCase& c : innerClassCases()) {
    const std::string what = name(c.lt, c.letters);
    const RootDatum rd = makeDatum(c.lt);
    const Fiber f(rd, basedInvolution(c.lt, c.letters));
    ASSERT_EQ(f.numRealForms(), c.realRanks.size()) << what;

    // The real rank: the -1 eigenlattice of the fundamental torus plus one
    // dimension per Cayley transform to the most split torus.
    std::vector<unsigned> ranks;
    for (unsigned rf = 0; rf < f.numRealForms(); ++rf)
      ranks.push_back(f.minusRank() + cartanclass::toMostSplit(f, rf, rd).size());
    std::sort(ranks.begin(), ranks.end());
    std::vector<unsigned> expected = c.realRanks;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ranks, expected) << what;
    // The quasisplit form has the largest real rank.
    EXPECT_EQ(f.minusRank() + cartanclass::toMostSplit(f, 0, rd).size(),
              expected.back())
        << what;

    if (c.letters != "c") continue;
    // The compact form is there: an element without noncompact roots.
    bool compact = false;
    for (unsigned x = 0; x < f.adjointFiberSize(); ++x)
      compact = compact || f.grading(x).none();
    EXPECT_TRUE(compact) << what;
    // Borel and de Siebenthal: every real form of the equal-rank inner
    // class has a grading of the simple roots with at most one noncompact
    // root.
    for (unsigned rf = 0; rf < f.numRealForms(); ++rf)
      EXPECT_LE(cartanclass::specialGrading(f, rf, rd).count(), 1u)
          << what << " form " << rf;
    EXPECT_EQ(f.numSquareClasses(), centreModSquares(c.lt[0])) << what;

    // The adjoint group: one square class whose strong real forms are the
    // weak real forms.
    const RootDatum ad = makeDatum(c.lt, true);
    const Fiber fa(ad, basedInvolution(c.lt, c.letters));
    EXPECT_EQ(fa.numRealForms(), f.numRealForms()) << what;
    ASSERT_EQ(fa.numSquareClasses(), 1u) << what;
    EXPECT_EQ(fa.strongReal(0).classCount(), fa.numRealForms()) << what;
  }
}

// Invariants of fibers, over the fundamental fibers of several inner classes
// and lattices and over the Cartan classes reached from them by Cayley
// transforms.

struct Sample {
  std::string what;
  RootDatum rd;
  matrix::Matrix<int> tau;
};

std::vector<Sample> samples() {
  const struct {
    lietype::LieType lt;
    const char* letters;
    bool adjoint;
  } groups[] = {
      {{{'A', 3}}, "c", false}, {{{'A', 3}}, "s", true},
      {{{'A', 4}}, "s", false}, {{{'B', 3}}, "c", true},
      {{{'C', 3}}, "c", false}, {{{'D', 4}}, "c", false},
      {{{'D', 5}}, "s", false}, {{{'G', 2}}, "c", false},
      {{{'F', 4}}, "c", false}, {{{'A', 1}, {'A', 1}, {'T', 1}}, "ccs", false},
      {{{'A', 2}, {'A', 2}}, "C", false},
  };
  std::vector<Sample> result;
  for (const auto& g : groups) {
    const RootDatum rd = makeDatum(g.lt, g.adjoint);
    const matrix::Matrix<int> tau = basedInvolution(g.lt, g.letters);
    const std::string what =
        name(g.lt, g.letters) + (g.adjoint ? " adjoint" : " sc");
    result.push_back({what, rd, tau});
    // Cayley transforms through the first k roots towards the most split
    // Cartan class of each real form.
    const Fiber f(rd, tau);
    for (unsigned rf = 0; rf < f.numRealForms(); ++rf) {
      const RootList rl = cartanclass::toMostSplit(f, rf, rd);
      for (unsigned k = 1; k <= rl.size(); ++k) {
        matrix::Matrix<int> M;
        rootdata::toMatrix(M, RootList(rl.begin(), rl.begin() + k), rd);
        M *= tau;
        result.push_back({what + " form " + std::to_string(rf) + " step " +
                              std::to_string(k),
                          rd, M});
      }
    }
  }
  return result;
}

// The rank over Z/2 of the vectors.
unsigned rankMod2(std::vector<bitvector::BitVector<RANK_MAX>> v) {
  bitset::BitSet<RANK_MAX> support;
  bitvector::normalize(support, v);
  return static_cast<unsigned>(v.size());
}

TEST(FiberTest, Invariants) {
  for (const Sample& s : samples()) {
    const RootDatum& rd = s.rd;
    const CartanClass cc(rd, s.tau);
    const Fiber& f = cc.fiber();
    const RootList& simple = f.simpleImaginary();
    const RootList imaginary = members(f.imaginaryRootSet());
    latticetypes::WeightList coords;
    rd.toRootBasis(imaginary.begin(), imaginary.end(),
                   std::back_inserter(coords), simple);
    EXPECT_EQ(f.grading(0), RankFlags(constants::lMask[simple.size()])) << s.what;
    EXPECT_EQ(f.gradingRep(f.grading(0)), 0u) << s.what;

    for (unsigned x = 0; x < f.adjointFiberSize(); ++x) {
      // The noncompact roots follow from the grading of the simple ones:
      // odd coordinate sum over the noncompact simple imaginary roots.
      const RankFlags g = f.grading(x);
      const RootSet nc = f.noncompactRoots(x);
      for (unsigned k = 0; k < imaginary.size(); ++k) {
        unsigned sum = 0;
        for (unsigned i : g) sum += static_cast<unsigned>(coords[k][i]);
        EXPECT_EQ(nc.isElement(imaginary[k]), (sum & 1) != 0)
            << s.what << " x " << x << " root " << imaginary[k];
      }
      RootSet all = nc;
      all |= f.compactRoots(x);
      EXPECT_EQ(members(all), imaginary) << s.what;
      EXPECT_EQ(f.grading(f.gradingRep(g)), g) << s.what << " x " << x;
    }

    // The elements with the grading of 0 form the grading group.
    const subquotient::Subspace<RANK_MAX> gg = f.gradingGroup(rd);
    unsigned same = 0;
    for (unsigned z = 0; z < f.adjointFiberSize(); ++z)
      if (f.grading(z) == f.grading(0)) ++same;
    EXPECT_EQ(same, 1u << gg.dimension()) << s.what;
    for (const auto& z : gg.basis())
      for (unsigned x = 0; x < f.adjointFiberSize(); ++x)
        EXPECT_EQ(f.grading(x ^ z.data().to_ulong()), f.grading(x)) << s.what;

    // Square classes are the cosets of the image of the fiber map.
    std::vector<bitvector::BitVector<RANK_MAX>> image;
    for (unsigned k = 0; k < f.fiberRank(); ++k)
      image.push_back(bitvector::BitVector<RANK_MAX>(
          RankFlags(f.toAdjoint(1u << k)), f.adjointFiberRank()));
    EXPECT_EQ(f.numSquareClasses(), 1u << (f.adjointFiberRank() - rankMod2(image)))
        << s.what;
    for (unsigned w = 0; w < f.numRealForms(); ++w) {
      const cartanclass::StrongRealFormRep& r = f.strongRepresentative(w);
      ASSERT_EQ(r.second, f.realFormPartition()(w)) << s.what;
      const unsigned first =
          f.weakReal().classRep(f.realFormPartition().classRep(r.second));
      EXPECT_EQ(f.toAdjoint(r.first), f.weakReal().classRep(w) ^ first)
          << s.what << " form " << w;
    }
    // Every strong real form lies over a weak real form of its square
    // class, and every weak real form is reached.
    std::vector<bool> reached(f.numRealForms());
    for (unsigned d = 0; d < f.numSquareClasses(); ++d) {
      EXPECT_EQ(f.toWeakReal(0, d), f.realFormPartition().classRep(d)) << s.what;
      for (unsigned c = 0; c < f.strongReal(d).classCount(); ++c) {
        const unsigned w = f.toWeakReal(c, d);
        EXPECT_EQ(f.realFormPartition()(w), d) << s.what;
        reached[w] = true;
      }
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), false), 0) << s.what;

    // The dual fiber exchanges imaginary and real roots.
    const Fiber& df = cc.dualFiber();
    EXPECT_EQ(members(df.imaginaryRootSet()), members(f.realRootSet())) << s.what;
    EXPECT_EQ(members(df.realRootSet()), imaginary) << s.what;
    EXPECT_EQ(members(df.complexRootSet()), members(f.complexRootSet())) << s.what;
    EXPECT_EQ(f.plusRank() + f.minusRank(), rd.rank()) << s.what;
  }
}

// Cartan classes.

TEST(CartanClassTest, SimpleRootListsAndOrbitSizes) {
  const RootDatum a1a1 = makeDatum({{'A', 1}, {'A', 1}});
  const RootDatum b3 = makeDatum({{'B', 3}});
  matrix::Matrix<int> exchange(2, 2);
  exchange(0, 1) = exchange(1, 0) = 1;
  struct Case {
    const char* what;
    const RootDatum& rd;
    matrix::Matrix<int> tau;
    unsigned imaginary, real;
    RootList complex;
    unsigned orbitSize;
  } cases[] = {
      {"B3 identity", b3, identityMatrix(3), 3, 0, {}, 1},
      {"B3 minus identity", b3, identityMatrix(3, -1), 0, 3, {}, 1},
      // No imaginary or real roots; the complex factors are exchanged, and
      // of the simple roots 3 and 2 the smaller is kept: |W| / |W_C| = 4 / 2.
      {"A1 x A1 exchanged", a1a1, exchange, 0, 0, {2}, 2},
  };
  for (const Case& c : cases) {
    const CartanClass cc(c.rd, c.tau);
    EXPECT_EQ(cc.simpleImaginary().size(), c.imaginary) << c.what;
    EXPECT_EQ(cc.simpleReal().size(), c.real) << c.what;
    EXPECT_EQ(cc.simpleComplex(), c.complex) << c.what;
    EXPECT_EQ(cc.orbitSize().toUlong(), c.orbitSize) << c.what;
    EXPECT_EQ(cc.numRealForms(), cc.fiber().numRealForms()) << c.what;
    EXPECT_EQ(cc.numDualRealForms(), cc.dualFiber().numRealForms()) << c.what;
  }
}

TEST(CartanClassTest, OrbitSizesOfTheCartanClassesOfSL3) {
  // SL(3,R) has two Cartan classes: the fundamental one, with one imaginary
  // root pair and no complex factor (6 / 2), and the split one (6 / 6).
  const lietype::LieType a2{{'A', 2}};
  const RootDatum rd = makeDatum(a2);
  const matrix::Matrix<int> tau = basedInvolution(a2, "s");
  const CartanClass fundamental(rd, tau);
  EXPECT_EQ(fundamental.simpleImaginary().size(), 1u);
  EXPECT_EQ(fundamental.orbitSize().toUlong(), 3u);
  const RootList rl = cartanclass::toMostSplit(fundamental.fiber(), 0, rd);
  ASSERT_EQ(rl.size(), 1u);
  matrix::Matrix<int> M;
  rootdata::toMatrix(M, rl, rd);
  M *= tau;
  const CartanClass split(rd, M);
  EXPECT_EQ(split.simpleReal().size(), 2u);
  EXPECT_EQ(split.orbitSize().toUlong(), 1u);
  EXPECT_TRUE(split.isMostSplit(0));
}

// Helpers.

TEST(CartanClassHelpersTest, SimplyConnectedA1) {
  // Roots -alpha = 0 and alpha = 1.
  const RootDatum rd = makeDatum({{'A', 1}});
  const Fiber f(rd, identityMatrix(1));
  EXPECT_EQ(cartanclass::toMostSplit(f, 0, rd), RootList{0});
  EXPECT_TRUE(cartanclass::toMostSplit(f, 1, rd).empty());
  EXPECT_EQ(cartanclass::specialGrading(f, 0, rd), RankFlags(1));
  EXPECT_EQ(cartanclass::specialGrading(f, 1, rd), RankFlags(0));
  EXPECT_EQ(cartanclass::compactTwoRho(0, f, rd), latticetypes::LatticeElt{0});
  EXPECT_EQ(cartanclass::compactTwoRho(1, f, rd), latticetypes::LatticeElt{2});
}

TEST(CartanClassHelpersTest, RestrictGrading) {
  RootSet S(6);
  S.insert(1);
  S.insert(4);
  EXPECT_EQ(cartanclass::restrictGrading(S, {4, 0, 1}), RankFlags(5));
  EXPECT_EQ(cartanclass::restrictGrading(S, {1, 6, 40}), RankFlags(1));  // beyond the capacity
  EXPECT_EQ(cartanclass::restrictGrading(S, {}), RankFlags(0));
}

TEST(CartanClassHelpersTest, SpecialGradingPrefersFewerThenSmaller) {
  // The quasisplit form of SU(2,1) (A2, compact inner class) has the
  // gradings {0, 1} (x = 0), {0} and {1}: the first with one bit and the
  // smaller word is {0}.
  const lietype::LieType a2{{'A', 2}};
  const RootDatum rd = makeDatum(a2);
  const Fiber f(rd, identityMatrix(2));
  ASSERT_EQ(f.numRealForms(), 2u);
  EXPECT_EQ(cartanclass::specialGrading(f, 0, rd), RankFlags(1));
  EXPECT_EQ(cartanclass::specialGrading(f, 1, rd), RankFlags(0));
}

// Memory.

bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

// The address space in use by this process, in bytes.
unsigned long long addressSpaceInUse() {
  unsigned long long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

// Builds the fiber of tau under an address space limit a little above what
// is in use, and ends the process: status 0 for error::MemoryOverflow.
[[noreturn]] void buildUnderMemoryLimit(const RootDatum& rd,
                                        const matrix::Matrix<int>& tau) {
  rlimit r;
  r.rlim_cur = r.rlim_max = addressSpaceInUse() + (16ull << 20);
  setrlimit(RLIMIT_AS, &r);
  try {
    const Fiber f(rd, tau);
    std::_Exit(1);
  } catch (const error::MemoryOverflow&) {
    std::_Exit(0);
  } catch (...) {
    std::_Exit(2);
  }
}

TEST(FiberDeathTest, TablesBeyondMemoryRaiseMemoryOverflow) {
  if (underAddressSanitizer())
    GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
  // Sixteen simply connected A1 factors in the compact inner class: 2^16
  // square classes of 2^16 fiber elements each, 16 GiB of class numbers.
  const lietype::LieType lt(16, lietype::SimpleLieType('A', 1));
  const RootDatum rd = makeDatum(lt);
  EXPECT_EXIT(buildUnderMemoryLimit(rd, identityMatrix(16)),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kalvor
