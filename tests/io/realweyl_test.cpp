#include "realweyl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "basic_io.h"
#include "cartanclass.h"
#include "realweyl_io.h"
#include "structure/structure_fixtures.h"
#include "weyl.h"
#include "weylsize.h"

namespace kalvor {
namespace {

using cartanclass::CartanClass;
using realweyl::RealWeyl;
using realweyl::RealWeylGenerators;
using rootdata::RootDatum;

std::string typeName(const lietype::LieType& lt) {
  using basic_io::operator<<;
  std::ostringstream s;
  s << lt;
  return s.str();
}

ulong32 order(const lietype::LieType& lt) {
  size::SizeType<signed char> s;
  weylsize::weylSize(s, lt);
  return s.toUlong();
}

ulong32 realWeylOrder(const RealWeyl& rw) {
  size::SizeType<signed char> s;
  realweyl::realWeylSize(s, rw);
  return s.toUlong();
}

// A root datum with its Weyl group and the Cartan class of tau.
struct Group {
  RootDatum rd;
  weyl::WeylGroup W;
  CartanClass cc;
  Group(const RootDatum& d, const matrix::Matrix<int>& tau)
      : rd(d), W(d.cartanMatrix()), cc(d, tau) {}
};

// The adjoint fiber element representing each weak real form of the class.
std::vector<ulong32> representatives(const CartanClass& cc) {
  std::vector<ulong32> reps;
  const partition::Partition& wr = cc.fiber().weakReal();
  for (ulong32 c = 0; c < wr.classCount(); ++c) reps.push_back(wr.classRep(c));
  return reps;
}

// The real points of a simply connected group are connected, so the real
// Weyl group of its compact Cartan is the Weyl group of K: A is trivial and
// the order is that of the compact imaginary root system.
TEST(RealWeylTest, CompactCartanOfSimplyConnectedGroupIsWeylGroupOfK) {
  const lietype::LieType types[] = {{{'A', 1}}, {{'A', 2}}, {{'A', 3}},
                                    {{'B', 2}}, {{'C', 3}}, {{'G', 2}},
                                    {{'D', 4}}, {{'F', 4}}};
  for (const lietype::LieType& lt : types) {
    const Group g(fixtures::simplyConnected(lt),
                  fixtures::identity(lietype::rank(lt)));
    for (ulong32 x : representatives(g.cc)) {
      const RealWeyl rw(g.cc, x, 0, g.rd, g.W);
      SCOPED_TRACE(fixtures::name(lt) + " x=" + std::to_string(x));
      EXPECT_EQ(0u, rw.numImaginaryR());
      EXPECT_TRUE(rw.complexType().empty());
      EXPECT_TRUE(rw.realType().empty());
      EXPECT_EQ(order(rw.imaginaryCompactType()), realWeylOrder(rw));
      EXPECT_EQ(typeName(lt), typeName(rw.imaginaryType()));
    }
  }
}

// Known real Weyl groups of rank one: compact torus of SU(2), SL(2,R) and
// PGL(2,R) (O(2)/SO(2) = Z/2 in the last), and the split torus (W^R = W).
TEST(RealWeylTest, RankOneGroups) {
  const lietype::LieType a1 = {{'A', 1}};
  const struct {
    bool adjoint;
    int tauSign;
    bool noncompact;  // the real form: the simple root noncompact
    ulong32 rankA;
    const char* compactType;
    const char* realType;
    ulong32 order;
  } cases[] = {
      {false, 1, false, 0, "A1", "", 2},  // SU(2)
      {false, 1, true, 0, "", "", 1},     // SL(2,R)
      {true, 1, false, 0, "A1", "", 2},   // SO(3)
      {true, 1, true, 1, "", "", 2},      // PGL(2,R)
      {false, -1, false, 0, "", "A1", 2},  // SL(2,R), split torus
      {true, -1, false, 0, "", "A1", 2},   // PGL(2,R), split torus
  };
  for (const auto& c : cases) {
    matrix::Matrix<int> tau = fixtures::identity(1);
    if (c.tauSign < 0) tau = fixtures::minusIdentity(1);
    const Group g(c.adjoint ? fixtures::adjoint(a1) : fixtures::simplyConnected(a1),
                  tau);
    bool found = false;
    for (ulong32 x : representatives(g.cc)) {
      if (c.tauSign > 0 && g.cc.fiber().grading(x).any() != c.noncompact)
        continue;
      found = true;
      const RealWeyl rw(g.cc, x, 0, g.rd, g.W);
      SCOPED_TRACE(std::string(c.adjoint ? "adjoint" : "sc") + " tau " +
                   std::to_string(c.tauSign) + " x=" + std::to_string(x));
      EXPECT_EQ(c.rankA, rw.numImaginaryR());
      EXPECT_EQ(c.compactType, typeName(rw.imaginaryCompactType()));
      EXPECT_EQ(c.realType, typeName(rw.realType()));
      EXPECT_EQ(c.order, realWeylOrder(rw));
    }
    EXPECT_TRUE(found);
  }
}

std::string realWeylText(const Group& g, ulong32 x) {
  const RealWeyl rw(g.cc, x, 0, g.rd, g.W);
  const RealWeylGenerators gens(rw, g.cc, g.rd);
  std::ostringstream s;
  realweyl_io::printRealWeyl(s, rw, gens, g.rd);
  return s.str();
}

TEST(RealWeylIoTest, CompactFormListsOnlyTheCompactImaginaryFactor) {
  const Group g(fixtures::simplyConnected({{'A', 2}}), fixtures::identity(2));
  ulong32 compact = 0;
  for (ulong32 x : representatives(g.cc))
    if (g.cc.fiber().grading(x).none()) compact = x;
  EXPECT_EQ(
      "real weyl group is W^C.((A.W_ic) x W^R), where:\n"
      "W^C is trivial\n"
      "A is trivial\n"
      "W_ic is a Weyl group of type A2\n"
      "W^R is trivial\n"
      "\n"
      "generators for W_ic:\n"
      "2\n"  // the simple roots by increasing root number: alpha_2 first
      "1\n",
      realWeylText(g, compact));
}

TEST(RealWeylIoTest, TwoGroupGeneratorOfPGL2) {
  const Group g(fixtures::adjoint({{'A', 1}}), fixtures::identity(1));
  ulong32 noncompact = 0;
  for (ulong32 x : representatives(g.cc))
    if (g.cc.fiber().grading(x).any()) noncompact = x;
  EXPECT_EQ(
      "real weyl group is W^C.((A.W_ic) x W^R), where:\n"
      "W^C is trivial\n"
      "A is an elementary abelian 2-group of rank 1\n"
      "W_ic is trivial\n"
      "W^R is trivial\n"
      "\n"
      "generators for A:\n"
      "1\n",
      realWeylText(g, noncompact));
}

// SL(2,C) as the inner class of A1.A1 whose involution exchanges the two
// factors: every root is complex, W^C is of type A1 and its generator is
// s_a s_theta(a), the product of the two simple reflections.
TEST(RealWeylIoTest, ComplexGroupHasOnlyTheComplexFactor) {
  matrix::Matrix<int> swapFactors(2, 2);
  swapFactors(0, 1) = 1;
  swapFactors(1, 0) = 1;
  const Group g(fixtures::simplyConnected({{'A', 1}, {'A', 1}}), swapFactors);
  const RealWeyl rw(g.cc, 0, 0, g.rd, g.W);
  const RealWeylGenerators gens(rw, g.cc, g.rd);
  const std::string body =
      "W^C is isomorphic to a Weyl group of type A1\n";
  std::ostringstream r, d, b;
  realweyl_io::printRealWeyl(r, rw, gens, g.rd);
  realweyl_io::printDualRealWeyl(d, rw, gens, g.rd);
  realweyl_io::printBlockStabilizer(b, rw, gens, g.rd);
  EXPECT_EQ("real weyl group is W^C.((A.W_ic) x W^R), where:\n" + body +
                "A is trivial\nW_ic is trivial\nW^R is trivial\n\n"
                "generators for W^C:\n1,2\n",
            r.str());
  EXPECT_EQ("real weyl group is W^C.(W^I x (A.W_rc)), where:\n" + body +
                "W^I is trivial\nA is trivial\nW_rc is trivial\n\n"
                "generators for W^C:\n1,2\n",
            d.str());
  EXPECT_EQ("real weyl group is W^C.((A_i.W_ic) x (A_r.W_rc)), where:\n" +
                body +
                "A_i is trivial\nW_ic is trivial\nA_r is trivial\n"
                "W_rc is trivial\n\ngenerators for W^C:\n1,2\n",
            b.str());
  size::SizeType<signed char> s;
  realweyl::realWeylSize(s, rw);
  EXPECT_EQ(2u, s.toUlong());
}

}  // namespace
}  // namespace kalvor
