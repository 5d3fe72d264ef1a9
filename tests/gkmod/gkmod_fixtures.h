// Inner classes, real forms and counts shared by the K\G/B and block tests.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "complexredgp.h"
#include "lietype.h"
#include "structure/innerclass_fixtures.h"

namespace kalvor {
namespace fixtures {

// A spread of small inner classes: every simple type of rank at most 4 in
// some lattice and inner class, a complex group, products and a torus.
inline const std::vector<InnerClassCase>& smallInnerClasses() {
  static const std::vector<InnerClassCase> cases = {
      {{{'A', 1}}, "s", SC},          {{{'A', 1}}, "s", AD},
      {{{'A', 2}}, "s", SC},          {{{'A', 2}}, "c", SC},
      {{{'A', 3}}, "s", SC},          {{{'A', 3}}, "c", AD},
      {{{'B', 2}}, "s", SC},          {{{'B', 2}}, "s", AD},
      {{{'B', 3}}, "s", AD},          {{{'C', 3}}, "s", SC},
      {{{'D', 4}}, "s", SC},          {{{'D', 4}}, "u", AD},
      {{{'G', 2}}, "s", SC},          {{{'F', 4}}, "s", SC},
      {{{'A', 2}, {'A', 2}}, "C", SC}, {{{'A', 1}, {'A', 2}}, "cs", SC},
      {{{'A', 1}, {'T', 1}}, "ss", SC}, {{{'T', 1}}, "s", SC},
  };
  return cases;
}

// The real form without noncompact imaginary roots on the fundamental
// Cartan, or numRealForms() when there is none.
inline unsigned compactForm(const complexredgp::ComplexReductiveGroup& G) {
  for (unsigned rf = 0; rf < G.numRealForms(); ++rf)
    if (G.noncompactRoots(rf).empty()) return rf;
  return static_cast<unsigned>(G.numRealForms());
}

// The number of (p,q)-clans, sum over k of n!/(k! 2^k (p-k)! (q-k)!): the
// K\G/B size of SU(p,q).
inline unsigned long long clans(unsigned p, unsigned q) {
  const unsigned n = p + q;
  auto factorial = [](unsigned m) {
    unsigned long long f = 1;
    for (unsigned i = 2; i <= m; ++i) f *= i;
    return f;
  };
  unsigned long long sum = 0;
  for (unsigned k = 0; k <= std::min(p, q); ++k)
    sum += factorial(n) / (factorial(k) * (1ull << k) * factorial(p - k) *
                           factorial(q - k));
  return sum;
}

}  // namespace fixtures
}  // namespace kalvor
