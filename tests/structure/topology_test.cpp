#include "topology.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "structure_fixtures.h"
#include "tori.h"

namespace kalvor {
namespace {

using fixtures::adjoint;
using fixtures::simplyConnected;
typedef matrix::Matrix<int> Matrix;
typedef std::function<Matrix(const rootdata::RootDatum&)> Involution;

Matrix split(const rootdata::RootDatum& rd) {
  return fixtures::minusIdentity(rd.rank());
}

Matrix compact(const rootdata::RootDatum& rd) {
  return fixtures::identity(rd.rank());
}

// The reflection in simple root k: the most split involution of the equal
// rank forms of real rank one reached through that root.
Involution reflection(unsigned k) {
  return [k](const rootdata::RootDatum& rd) {
    return rd.rootReflection(rd.simpleRootNbr(k));
  };
}

Involution minusReflection(unsigned k) {
  return [k](const rootdata::RootDatum& rd) {
    Matrix m = rd.rootReflection(rd.simpleRootNbr(k));
    m.negate();
    return m;
  };
}

// The reflection in the highest root of A2, alpha_0 + alpha_1.
Matrix highestA2Reflection(const rootdata::RootDatum& rd) {
  for (rootdata::RootNbr r = 0; r < rd.numRoots(); ++r)
    if (rd.inSimpleRoots(r) == latticetypes::LatticeElt{1, 1})
      return rd.rootReflection(r);
  ADD_FAILURE() << "no highest root";
  return Matrix();
}

Matrix exchange(const rootdata::RootDatum&) {
  Matrix m(2, 2);
  m(0, 1) = m(1, 0) = 1;
  return m;
}

rootdata::RootDatum gl2() {
  return fixtures::datum({{'A', 1}, {'T', 1}}, {{1, 1}, {-1, 1}});
}

struct Case {
  std::string group;
  rootdata::RootDatum rd;
  Involution mostSplit;
  unsigned components;  // k: the component group is (Z/2)^k
};

// Component groups of real groups, from the literature: a simply connected
// group has connected real points; for a split group the component group is
// the coweight lattice modulo the coroots and 2, so PGL(n, R) has two
// components for n even and one for n odd, PSO(4, 4) four, adjoint E7 two;
// SO(p, q) with p, q > 0 has two; unitary groups and complex tori are
// connected; R^* has two.
std::vector<Case> cases() {
  return {
      {"SL(2,R)", simplyConnected({{'A', 1}}), split, 0},
      {"PGL(2,R)", adjoint({{'A', 1}}), split, 1},
      {"SU(2)", simplyConnected({{'A', 1}}), compact, 0},
      {"SO(3)", adjoint({{'A', 1}}), compact, 0},
      {"SL(3,R)", simplyConnected({{'A', 2}}), split, 0},
      {"PGL(3,R)", adjoint({{'A', 2}}), split, 0},
      {"SU(2,1)", simplyConnected({{'A', 2}}), highestA2Reflection, 0},
      {"PSU(2,1)", adjoint({{'A', 2}}), highestA2Reflection, 0},
      {"SL(4,R)", simplyConnected({{'A', 3}}), split, 0},
      {"PGL(4,R)", adjoint({{'A', 3}}), split, 1},
      {"PGL(6,R)", adjoint({{'A', 5}}), split, 1},
      {"Sp(4,R)", simplyConnected({{'B', 2}}), split, 0},
      {"SO(3,2)", adjoint({{'B', 2}}), split, 1},
      {"SO(4,1)", adjoint({{'B', 2}}), reflection(1), 1},
      {"Spin(4,1)", simplyConnected({{'B', 2}}), reflection(1), 0},
      {"SO(5)", adjoint({{'B', 2}}), compact, 0},
      {"PSp(6,R)", adjoint({{'C', 3}}), split, 1},
      {"Spin(4,4)", simplyConnected({{'D', 4}}), split, 0},
      {"PSO(4,4)", adjoint({{'D', 4}}), split, 2},
      {"PSO(5,5)", adjoint({{'D', 5}}), split, 1},
      {"adjoint split E6", adjoint({{'E', 6}}), split, 0},
      {"adjoint split E7", adjoint({{'E', 7}}), split, 1},
      {"simply connected split E7", simplyConnected({{'E', 7}}), split, 0},
      {"split E8", simplyConnected({{'E', 8}}), split, 0},
      {"compact E8", simplyConnected({{'E', 8}}), compact, 0},
      {"split F4", simplyConnected({{'F', 4}}), split, 0},
      {"split G2", simplyConnected({{'G', 2}}), split, 0},
      {"R^*", simplyConnected({{'T', 1}}), split, 1},
      {"U(1)", simplyConnected({{'T', 1}}), compact, 0},
      {"R^* x R^*", simplyConnected({{'T', 2}}), split, 2},
      {"C^*", simplyConnected({{'T', 2}}), exchange, 0},
      {"GL(2,R)", gl2(), split, 1},
      {"U(1,1)", gl2(), reflection(0), 0},
      {"GL(1,H)", gl2(), minusReflection(0), 0},
      {"U(2)", gl2(), compact, 0},
  };
}

TEST(Connectivity, ComponentGroupsOfRealGroups) {
  for (const Case& c : cases()) {
    const tori::RealTorus T(c.mostSplit(c.rd));
    const topology::Connectivity cn(T, c.rd);
    EXPECT_EQ(cn.generators().size(), c.components) << c.group;
    // Generators are coordinate vectors in T's component group.
    for (const topology::Connectivity::Vector& v : cn.generators())
      EXPECT_EQ(v.size(), T.componentGroup().dimension()) << c.group;
  }
}

TEST(Connectivity, DefaultIsConnectedAndSwapExchanges) {
  topology::Connectivity a;
  EXPECT_TRUE(a.generators().empty());
  const rootdata::RootDatum rd = simplyConnected({{'T', 2}});
  topology::Connectivity b(tori::RealTorus(split(rd)), rd);
  a.swap(b);
  EXPECT_EQ(a.generators().size(), 2u);
  EXPECT_TRUE(b.generators().empty());
}

TEST(Connectivity, IsTrivial) {
  const struct {
    std::vector<int> factors;
    bool trivial;
  } table[] = {
      {{}, true}, {{1, 1, 1}, true}, {{1}, true},
      {{1, 2}, false}, {{2}, false}, {{2, 1}, false}, {{0}, false},
  };
  for (const auto& t : table)
    EXPECT_EQ(topology::isTrivial(t.factors), t.trivial) << t.factors.size();
}

}  // namespace
}  // namespace kalvor
