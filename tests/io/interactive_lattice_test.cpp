#include "interactive_lattice.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "error.h"
#include "input.h"
#include "interactive.h"
#include "io/scripted_input.h"
#include "io/stream_capture.h"
#include "matrix.h"
#include "prerootdata.h"

namespace kalvor {
namespace {

using latticetypes::WeightList;
using lietype::LieType;
using testing_support::Capture;
using testing_support::ScriptedInput;

__extension__ typedef __int128 Wide;

// The determinant of the matrix with columns b, by fraction-free
// elimination.
Wide determinant(const WeightList& b) {
  const std::size_t n = b.size();
  std::vector<std::vector<Wide>> a(n, std::vector<Wide>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) a[i][j] = b[j][i];
  Wide previous = 1, sign = 1;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    while (p < n && a[p][k] == 0) ++p;
    if (p == n) return 0;
    if (p != k) {
      std::swap(a[p], a[k]);
      sign = -sign;
    }
    for (std::size_t i = k + 1; i < n; ++i)
      for (std::size_t j = k + 1; j < n; ++j)
        a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
    previous = a[k][k];
  }
  return sign * (n == 0 ? 1 : a[n - 1][n - 1]);
}

Wide absolute(Wide x) { return x < 0 ? -x : x; }

// The lattice question of the complex-group dialogue with the word w on
// the type-ahead line and the answers of script.
WeightList chooseLattice(const LieType& lt, const std::string& w,
                         const std::string& script = "") {
  interactive::inputLine().str(w);
  interactive::inputLine().reset();
  std::vector<int> invf;
  WeightList b;
  interactive_lattice::smithBasis(invf, b, lt);
  ScriptedInput in(script);
  Capture out(std::cout);
  interactive_lattice::getLattice(invf, b);
  return b;
}

struct CentreCase {
  LieType type;
  std::vector<int> centre;  // the orders of the centre's cyclic factors
  int order;                // the order of the centre, det(Cartan matrix)
};

const CentreCase centres[] = {
    {{{'A', 1}}, {2}, 2},        {{{'A', 4}}, {5}, 5},
    {{{'A', 7}}, {8}, 8},        {{{'B', 2}}, {2}, 2},
    {{{'B', 5}}, {2}, 2},        {{{'C', 3}}, {2}, 2},
    {{{'D', 4}}, {2, 2}, 4},     {{{'D', 5}}, {4}, 4},
    {{{'D', 6}}, {2, 2}, 4},     {{{'E', 6}}, {3}, 3},
    {{{'E', 7}}, {2}, 2},        {{{'E', 8}}, {}, 1},
    {{{'F', 4}}, {}, 1},         {{{'G', 2}}, {}, 1},
    {{{'A', 2}, {'T', 1}}, {3, 0}, 3},
    {{{'T', 1}, {'B', 3}, {'A', 1}}, {0, 2, 2}, 4},
};

TEST(SmithBasisTest, CentreOfTheSimplyConnectedGroup) {
  for (const CentreCase& c : centres) {
    std::vector<int> invf, u;
    WeightList b;
    interactive_lattice::smithBasis(invf, b, c.type);
    interactive_lattice::getUniversal(u, invf);
    EXPECT_EQ(u, c.centre) << c.type.size();
    // the adapted basis is a basis of the weight lattice
    EXPECT_EQ(absolute(determinant(b)), 1);
  }
}

TEST(SmithBasisTest, TypeAheadScAndAdGiveTheExtremeLattices) {
  // [X : L] is 1 for the simply connected group and the order of the
  // centre for the adjoint group; torus coordinates have no finite centre.
  for (const CentreCase& c : centres) {
    EXPECT_EQ(absolute(determinant(chooseLattice(c.type, "sc"))), 1);
    EXPECT_EQ(absolute(determinant(chooseLattice(c.type, "ad c"))), c.order);
    // any other word is consumed and the kernel is asked for: an empty
    // line gives the simply connected group
    EXPECT_EQ(absolute(determinant(chooseLattice(c.type, "s", "\n"))), 1);
  }
}

TEST(GetLatticeTest, KernelLinesOfD4) {
  const LieType d4{{'D', 4}};
  // one element of order 2 (SO(8) or a half-spin group), then both
  EXPECT_EQ(absolute(determinant(chooseLattice(d4, "", "1/2,0/2\n\n"))), 2);
  EXPECT_EQ(
      absolute(determinant(chooseLattice(d4, "", "1/2,0/2\n0/2,1/2\n\n"))),
      4);
  // "sc" on a later line drops the lines before, "ad" replaces them
  EXPECT_EQ(absolute(determinant(chooseLattice(d4, "", "1/2,0/2\nsc\n"))), 1);
  EXPECT_EQ(absolute(determinant(chooseLattice(d4, "", "1/2,0/2\nad\n"))), 4);
}

TEST(GetLatticeTest, TorusKernelScalesTheTorusCoordinate) {
  const WeightList b = chooseLattice({{'T', 1}}, "", "1/2\n\n");
  EXPECT_EQ(b, (WeightList{{2}}));
}

TEST(GetLatticeTest, QuestionMarkAndEndOfInputAbandon) {
  const LieType a1{{'A', 1}};
  EXPECT_THROW(chooseLattice(a1, "", "1/2\n ?\n"), error::InputError);
  EXPECT_THROW(chooseLattice(a1, "", "1/2\n"), error::InputError);
}

TEST(GetLatticeTest, IntroductionShowsTheCentre) {
  interactive::inputLine().str("");
  interactive::inputLine().reset();
  std::vector<int> invf;
  WeightList b;
  interactive_lattice::smithBasis(invf, b, {{'A', 2}, {'T', 1}});
  ScriptedInput in("\n");
  Capture out(std::cout);
  interactive_lattice::getLattice(invf, b);
  EXPECT_EQ(out.text(),
            "elements of finite order in the center of the simply connected "
            "group:\nZ/3.Q/Z\nenter kernel generators, one per line\n"
            "(ad for adjoint, ? to abort):\n");
}

struct LineCase {
  LieType type;
  const char* line;
  const char* complaint;
};

TEST(GetGeneratorsTest, RefusedLinesAreExplainedAndIgnored) {
  const LineCase cases[] = {
      {{{'A', 1}}, "1/3", "denominator in entry #1 should be 2\n"},
      {{{'A', 1}}, "1,2", "bad format in entry #1 (should be of the form a/2)\n"},
      {{{'T', 1}}, "1,2",
       "bad format in entry #1 (should be of the form a/b, b > 0)\n"},
      {{{'T', 1}}, "1/0", "denominator in entry #1 should be positive\n"},
      {{{'T', 1}}, "1/-3", "denominator in entry #1 should be positive\n"},
      {{{'D', 4}}, "1/2", "too few valid entries\n"},
      {{{'D', 4}}, "1/2,", "too few valid entries\n"},
      {{{'D', 4}}, "1/2;0/2", "too few valid entries\n"},
      {{{'D', 4}}, "1/2,1/3", "denominator in entry #2 should be 2\n"},
      // numbers beyond int, and denominators whose lcm is beyond int
      {{{'T', 1}}, "1/99999999999", "numbers too large to compute with\n"},
      {{{'T', 1}}, "99999999999/2", "numbers too large to compute with\n"},
      {{{'T', 2}}, "1/65536,1/65537", "numbers too large to compute with\n"},
      {{{'T', 2}}, "2147483647/2,1/3", "numbers too large to compute with\n"},
  };
  for (const LineCase& c : cases) {
    Capture err(std::cerr);
    const WeightList b =
        chooseLattice(c.type, "", std::string(c.line) + "\n\n");
    EXPECT_EQ(err.text(),
              std::string(c.complaint) + "bad input line --- ignored\n")
        << c.line;
    EXPECT_EQ(absolute(determinant(b)), 1) << c.line;  // nothing kept
  }
}

TEST(GetGeneratorsTest, AcceptedLines) {
  struct Case {
    LieType type;
    const char* lines;
    int index;
  };
  const Case cases[] = {
      {{{'A', 1}}, "3/2\n", 2},                // a/b modulo 1
      {{{'A', 1}}, "2/2\n", 1},                // the identity
      {{{'A', 3}}, " 2 / 4 extra\n", 2},       // blanks, text after
      {{{'D', 4}}, "1/2 , 1/2\n", 2},
      {{{'T', 2}}, "1/2,-1/3\n", 6},
      {{{'T', 2}}, "1/4,0/7\n1/2,0/1\n", 4},
      {{{'A', 1}, {'T', 1}}, "1/2,1/2\n", 2},  // GL(2)
      {{{'T', 1}}, "1/2147483647\n", 2147483647},
  };
  for (const Case& c : cases) {
    Capture err(std::cerr);
    const WeightList b =
        chooseLattice(c.type, "", std::string(c.lines) + "\n");
    EXPECT_EQ(err.text(), "") << c.lines;
    EXPECT_EQ(absolute(determinant(b)), c.index) << c.lines;
  }
}

TEST(GetGeneratorsTest, GeneratorsThatDoNotFitTogetherAreRefused) {
  Capture err(std::cerr);
  const WeightList b =
      chooseLattice({{'T', 2}}, "", "1/50000,0/1\n0/1,1/50001\n\n");
  EXPECT_EQ(err.text(),
            "numbers too large to compute with, together with the generators "
            "before\nbad input line --- ignored\n");
  EXPECT_EQ(absolute(determinant(b)), 50000);
}

TEST(GetLatticeTest, BasisBeyondIntIsAskedForAgain) {
  // the adapted basis of this kernel has entries beyond int; the question
  // is asked again and the next answer is taken
  Capture err(std::cerr);
  const WeightList b = chooseLattice(
      {{'T', 2}}, "", "1/50000,0/1\n3/4,1/3\n\n1/2,0/1\n\n");
  EXPECT_EQ(err.text(),
            "sorry, these kernel generators are too large to compute with\n");
  EXPECT_EQ(absolute(determinant(b)), 2);
}

// The lattice of the group with kernel gens, by brute force: the order of
// the subgroup of (Q/Z)^m generated, counted by closure modulo c.
std::size_t kernelOrder(const std::vector<std::vector<int>>& num,
                        const std::vector<int>& den, int c) {
  const std::size_t m = num.empty() ? 0 : num[0].size();
  std::set<std::vector<int>> seen{std::vector<int>(m, 0)};
  std::vector<std::vector<int>> todo{std::vector<int>(m, 0)};
  while (!todo.empty()) {
    const std::vector<int> x = todo.back();
    todo.pop_back();
    for (std::size_t g = 0; g < num.size(); ++g) {
      std::vector<int> y(x);
      for (std::size_t i = 0; i < m; ++i)
        y[i] = ((y[i] + num[g][i] * (c / den[g])) % c + c) % c;
      if (seen.insert(y).second) todo.push_back(y);
    }
  }
  return seen.size();
}

TEST(GetLatticeTest, RandomKernelsGiveTheirLattices) {
  // Types whose centre mixes finite factors and Q/Z; entries a/b with small
  // b. The lattice must have index |K| and pair integrally with every
  // generator in the adapted coordinates.
  const std::vector<LieType> types{{{'A', 3}, {'T', 1}},
                                   {{'D', 4}},
                                   {{'A', 1}, {'A', 1}, {'T', 1}},
                                   {{'D', 5}, {'A', 2}},
                                   {{'T', 3}}};
  std::mt19937 random(20260101);
  for (int trial = 0; trial < 200; ++trial) {
    const LieType& lt = types[trial % types.size()];
    std::vector<int> invf, u;
    WeightList adapted;
    interactive_lattice::smithBasis(invf, adapted, lt);
    interactive_lattice::getUniversal(u, invf);

    const int lines = 1 + random() % 3;
    std::ostringstream script;
    std::vector<std::vector<int>> num;
    std::vector<int> den;
    const int c = 3600;  // a multiple of every denominator used
    for (int l = 0; l < lines; ++l) {
      std::vector<int> n(u.size());
      for (std::size_t i = 0; i < u.size(); ++i) {
        const int b = u[i] != 0 ? u[i] : 1 + random() % 6;
        const int a = static_cast<int>(random() % 13) - 6;
        script << (i ? "," : "") << a << "/" << b;
        n[i] = a * c / b;
      }
      num.push_back(n);
      den.push_back(c);
      script << "\n";
    }
    script << "\n";

    const WeightList b = chooseLattice(lt, "", script.str());
    const std::size_t order = kernelOrder(num, den, c);
    ASSERT_EQ(absolute(determinant(b)), Wide(order)) << script.str();

    // adapted coordinates of each basis vector: A^-1 v, A unimodular
    matrix::Matrix<int> Ainv(adapted);
    int dA;
    Ainv.invert(dA);
    ASSERT_EQ(dA, 1);
    for (const latticetypes::LatticeElt& v : b) {
      std::vector<int> x(v.size());
      Ainv.apply(x, v);
      std::vector<int> centre;
      for (std::size_t i = 0; i < invf.size(); ++i)
        if (invf[i] != 1) centre.push_back(x[i]);
      for (const std::vector<int>& g : num) {
        long long s = 0;
        for (std::size_t i = 0; i < centre.size(); ++i)
          s += static_cast<long long>(centre[i]) * g[i];
        EXPECT_EQ(s % c, 0) << script.str();
      }
    }
  }
}

}  // namespace
}  // namespace kalvor
