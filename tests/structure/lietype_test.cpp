/*
 * Checks the functions on Lie types and inner-class letters: allowed ranks, total and semisimple
 * rank, duals, and the matrix of the involution that the letters describe. A type is a list of
 * letter and rank pairs, and a string of letters is read along it from left to right. The letter C
 * takes two factors at once, so the string can be shorter than the type. The last test turns to
 * the layout structure, which holds a type, its letters and a basis together.
 */
#include "lietype.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::rows;
using lietype::InnerClassType;
using lietype::LieType;

// Turns each character of the string into one inner-class letter, so the tables below can use
// string literals.
InnerClassType letters(const std::string& s) {
  return InnerClassType(s.begin(), s.end());
}

// The rows sit on both sides of each limit, such as D3 against D4 or A16 against A17. An unknown
// letter passes whatever its rank (X99), so a true result does not show that the letter exists.
TEST(LieType, CheckRank) {
  struct Case {
    char letter;
    unsigned rank;
    bool allowed;
  } const cases[] = {
      {'A', 0, false}, {'A', 1, true},  {'A', 16, true}, {'A', 17, false},
      {'B', 1, false}, {'B', 2, true},  {'C', 16, true}, {'C', 17, false},
      {'D', 3, false}, {'D', 4, true},  {'E', 5, false}, {'E', 6, true},
      {'E', 8, true},  {'E', 9, false}, {'F', 4, true},  {'F', 5, false},
      {'f', 3, false}, {'G', 2, true},  {'g', 3, false}, {'T', 0, false},
      {'T', 16, true}, {'T', 17, false}, {'X', 99, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lietype::checkRank(c.letter, c.rank), c.allowed)
        << c.letter << c.rank;
}

// The torus counts for the rank, 4 + 2 + 3 = 9, but not for the semisimple rank, 4 + 3 = 7.
TEST(LieType, Ranks) {
  const LieType lt = {{'A', 4}, {'T', 2}, {'B', 3}};
  EXPECT_EQ(lietype::rank(lt), 9u);
  EXPECT_EQ(lietype::semisimpleRank(lt), 7u);
  EXPECT_EQ(lietype::rank(LieType()), 0u);
  EXPECT_EQ(lietype::semisimpleRank(LieType()), 0u);
}

// B and C are exchanged, and the upper and lower case forms of F and G likewise, while A and T
// stay.
TEST(LieType, DualLieType) {
  const LieType lt = {{'A', 2}, {'B', 3}, {'C', 2}, {'F', 4},
                      {'G', 2}, {'f', 4}, {'T', 1}};
  const LieType expected = {{'A', 2}, {'C', 3}, {'B', 2}, {'f', 4},
                            {'g', 2}, {'F', 4}, {'T', 1}};
  LieType dual;
  lietype::dualLieType(dual, lt);
  EXPECT_EQ(dual, expected);
  // Input and output are the same object, so each factor must be read before it is overwritten.
  lietype::dualLieType(dual, dual);  // in place: back to lt
  EXPECT_EQ(dual, lt);
}

// The answer depends on the factor as well as the letter: u stays u on D4 but becomes c on D5. In
// "Cs" the C covers both A2 factors, so the s belongs to E6.
TEST(LieType, DualInnerClassType) {
  struct Case {
    LieType type;
    std::string letters, dual;
  } const cases[] = {
      {{{'A', 3}, {'D', 5}, {'D', 4}, {'E', 6}, {'B', 2}, {'T', 1}},
       "scuscc",
       "csuccc"},
      {{{'A', 2}, {'A', 2}, {'E', 6}}, "Cs", "Cc"},
      {{{'A', 1}}, "c", "s"},
      {{{'D', 5}}, "u", "c"},
      {{{'D', 5}}, "c", "s"},
      {{{'E', 7}}, "c", "s"},
      {{{'T', 2}}, "s", "s"},
  };
  for (const Case& c : cases) {
    InnerClassType dual;
    lietype::dualInnerClassType(dual, letters(c.letters), c.type);
    EXPECT_EQ(dual, letters(c.dual)) << c.letters;
  }
}

// On A3, s reverses the nodes; on D5 it swaps the last two, but on D4 it is the identity and u
// makes that swap. On E6 it exchanges 0 with 5 and 2 with 4. On a torus s is minus the identity. C
// exchanges the coordinates of its two factors.
TEST(LieType, Involution) {
  typedef std::vector<std::vector<int>> Rows;
  struct Case {
    LieType type;
    std::string letters;
    Rows expected;
  } const cases[] = {
      {{{'A', 3}}, "s", {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
      {{{'A', 3}}, "c", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {{{'D', 5}},
       "s",
       {{1, 0, 0, 0, 0},
        {0, 1, 0, 0, 0},
        {0, 0, 1, 0, 0},
        {0, 0, 0, 0, 1},
        {0, 0, 0, 1, 0}}},
      {{{'D', 4}}, "s", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {{{'D', 4}}, "u", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}},
      {{{'T', 2}}, "s", {{-1, 0}, {0, -1}}},
      {{{'T', 2}}, "c", {{1, 0}, {0, 1}}},
      {{{'A', 1}, {'A', 1}, {'A', 2}},
       "Cs",
       {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}},
      {{{'B', 2}, {'T', 1}}, "cs", {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}},
      {{{'E', 6}},
       "s",
       {{0, 0, 0, 0, 0, 1},
        {0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 0},
        {0, 0, 0, 1, 0, 0},
        {0, 0, 1, 0, 0, 0},
        {1, 0, 0, 0, 0, 0}}},
      {{}, "", {}},
  };
  for (const Case& c : cases) {
    matrix::Matrix<int> M;
    lietype::involution(M, c.type, letters(c.letters));
    EXPECT_EQ(rows(M), c.expected) << c.letters;
  }

  // The diagram of E7 has no symmetry but the trivial one, so s must give the identity.
  matrix::Matrix<int> M;
  lietype::involution(M, {{'E', 7}}, letters("s"));
  matrix::Matrix<int> id;
  matrix::identityMatrix(id, 7);
  EXPECT_EQ(rows(M), rows(id));
}

// Letters that do not match the factors give a meaningless matrix, but
// nothing is written outside it.
TEST(LieType, InvolutionOfMalformedLettersStaysInside) {
  struct Case {
    LieType type;
    std::string letters;
  } const cases[] = {
      {{{'A', 2}}, "C"},       // a pair without its second factor
      {{{'A', 2}}, "ss"},      // more letters than factors
      {{{'A', 1}}, "u"},       // u on a factor of rank 1
      {{{'A', 1}, {'A', 2}}, "xC"},
  };
  // The size follows from the type alone: "ss" on A2 still gives 2 by 2, and "xC" on A1 and A2
  // gives 3 by 3.
  for (const Case& c : cases) {
    matrix::Matrix<int> M;
    lietype::involution(M, c.type, letters(c.letters));
    EXPECT_EQ(M.numRows(), lietype::rank(c.type)) << c.letters;
    EXPECT_EQ(M.numColumns(), lietype::rank(c.type)) << c.letters;
  }
}

// Writing into a nested vector of the copy shows that the basis is copied in depth and not shared.
TEST(Layout, CopyIsIndependent) {
  layout::Layout lo;
  lo.d_type = {{'A', 1}};
  lo.d_inner = letters("s");
  lo.d_basis = {{1}};
  layout::Layout copy = lo;
  copy.d_basis[0][0] = 2;
  EXPECT_EQ(lo.d_basis[0][0], 1);
  EXPECT_EQ(copy.d_type, lo.d_type);
}

}  // namespace
}  // namespace kalvor
