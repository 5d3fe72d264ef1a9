/*
 * Pins down the exact text of the printers for monomials, bit sets, matrices, polynomials, roots,
 * tori and Weyl group elements. Values are built by hand, printed into a string stream and
 * compared as whole strings, so spaces and separators count too. Several tests put "|" between
 * results to keep them apart. Simple reflections and descent sets are numbered from 0 inside and
 * from 1 in print.
 */
#include "prettyprint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "basic_io.h"
#include "prerootdata.h"

namespace kalvor {
namespace {

// A coefficient of 1 is left out unless the degree is 0, and an exponent of 1 is left out too:
// (1,1) gives q, but (1,0) must still give 1.
TEST(PrintMonomialTest, Table) {
  const struct {
    unsigned c, d;
    const char* printed;
  } cases[] = {{0, 0, "0"}, {1, 0, "1"},     {7, 0, "7"}, {1, 1, "q"},
               {3, 1, "3q"}, {1, 2, "q^2"}, {12, 10, "12q^10"}};
  for (const auto& c : cases) {
    std::ostringstream s;
    prettyprint::printMonomial(s, c.c, c.d, "q");
    EXPECT_EQ(c.printed, s.str()) << c.c << " " << c.d;
  }
}

TEST(PrintBasisTest, VectorsBecomeColumns) {
  std::ostringstream s;
  // Row i collects entry i of each vector, so the first row is 1 and 2. Fields are 4 wide, and
  // -100 fills its field, which is why it touches the -1 before it.
  prettyprint::printBasis(s, {{1, 0, -1}, {2, 10, -100}});
  EXPECT_EQ("   1   2\n   0  10\n  -1-100\n", s.str());
  std::ostringstream e;
  prettyprint::printBasis(e, {});
  prettyprint::printBasis(e, {{}});
  EXPECT_EQ("", e.str());
}

// Bit i prints as i+1, and bits at or above the rank are ignored. 0xB has bits 0, 1 and 3: rank 4
// gives {1,2,4}, rank 2 drops bit 3 and gives {1,2}.
TEST(PrintDescentSetTest, MembersBelowTheRankCountFromOne) {
  const struct {
    ulong32 bits;
    unsigned rank;
    const char* printed;
  } cases[] = {{0x0, 4, "{}"},        {0x1, 4, "{1}"},
               {0xB, 4, "{1,2,4}"},   {0xB, 2, "{1,2}"},
               {0x8000, 16, "{16}"},  {0x8000, 15, "{}"}};
  for (const auto& c : cases) {
    std::ostringstream s;
    prettyprint::printDescentSet(s, RankFlags(c.bits), c.rank, ",", "{", "}");
    EXPECT_EQ(c.printed, s.str()) << c.bits << " " << c.rank;
  }
}

TEST(PrettyPrintTest, BitSetsAndBitMaps) {
  std::ostringstream s;
  prettyprint::prettyPrint(s, bitset::BitSet<16>(0x5), 4);
  s << "|";
  bitmap::BitMap b(35);
  b.insert(0);
  b.insert(33);
  // Size 0 stands for the full capacity, here 35 digits with the lowest bit first: a 1, 32 zeros,
  // then 1 for bit 33 and 0 for bit 34.
  prettyprint::prettyPrint(s, b, 0);
  s << "|";
  prettyprint::prettyPrint(s, b, 37);  // past the capacity: zeros
  EXPECT_EQ("1010|" + std::string("1") + std::string(32, '0') + "10|" + "1" +
                std::string(32, '0') + "1000",
            s.str());
}

TEST(PrintMatrixTest, RowsInFieldsOfTheWidth) {
  matrix::Matrix<int> m(2, 3);
  m(0, 0) = 2;
  m(0, 1) = -1;
  m(1, 2) = -10;
  matrix::Matrix<ulong32> u(1, 2);
  // The largest 32-bit value would show as -1 if printed as signed; its ten digits leave one space
  // in width 11.
  u(0, 1) = 4294967295u;
  std::ostringstream s;
  prettyprint::printMatrix(s, m, 4);
  prettyprint::printMatrix(s, u, 11);
  prettyprint::printMatrix(s, matrix::Matrix<int>(), 4);
  EXPECT_EQ("   2  -1   0\n   0   0 -10\n          0 4294967295\n", s.str());
}

TEST(PrintPolTest, Table) {
  // Constructed from a degree d, a polynomial starts as q^d, so only the coefficients that differ
  // are set. In cubic the q^2 term stays 0 and is skipped in print.
  polynomials::Polynomial<ulong32> q2plus1(2), threeQ(1), cubic(3);
  q2plus1[0] = 1;
  threeQ[1] = 3;
  cubic[3] = 2;
  cubic[0] = cubic[1] = 1;
  const struct {
    polynomials::Polynomial<ulong32> p;
    const char* printed;
  } cases[] = {{polynomials::Polynomial<ulong32>(), "0"},
               {polynomials::Polynomial<ulong32>(0), "1"},
               {polynomials::Polynomial<ulong32>(1), "q"},
               {q2plus1, "q^2+1"},
               {threeQ, "3q"},
               {cubic, "2q^3+q+1"}};
  for (const auto& c : cases) {
    std::ostringstream s;
    prettyprint::printPol(s, c.p, "q");
    EXPECT_EQ(c.printed, s.str());
  }
}

// A1 in the simply connected lattice: roots -2, 2 and coroots -1, 1 in
// lattice coordinates; -1 and 1 in the simple-root basis.
TEST(PrintRootsTest, SimplyConnectedA1) {
  const rootdata::RootDatum rd(
      prerootdata::PreRootDatum(lietype::LieType{{'A', 1}}, {{1}}));
  std::ostringstream s;
  for (rootdata::RootNbr n = 0; n < rd.numRoots(); ++n)
    prettyprint::printInRootBasis(s, n, rd) << "|";
  prettyprint::printInRootBasis(s, rd.posRootSet(), rd);
  // An empty set still ends its line, which gives the second newline in the expected text.
  prettyprint::printInRootBasis(s, rootdata::RootSet(rd.numRoots()), rd);
  prettyprint::printRoot(s, 1, rd) << "|";
  prettyprint::printCoroot(s, 1, rd) << "|";
  prettyprint::printRootList(s, {1, 0}, rd, ",") << "|";
  prettyprint::printCorootList(s, {1, 0}, rd, ",");
  EXPECT_EQ("[-1]|[1]|[1]\n\n[2]|[1]|[2],[-2]|[1],[-1]", s.str());
}

// A2 simply connected: alpha1 = [2,-1], alpha2 = [-1,2], their sum [1,1];
// in increasing lexicographic order alpha2, alpha1+alpha2, alpha1.
TEST(PrintRootsTest, PositiveRootsOfA2OnePerLine) {
  const rootdata::RootDatum rd(prerootdata::PreRootDatum(
      lietype::LieType{{'A', 2}}, {{1, 0}, {0, 1}}));
  std::ostringstream s;
  prettyprint::printInRootBasis(s, rd.posRootSet(), rd);
  EXPECT_EQ("[0,1]\n[1,1]\n[1,0]\n", s.str());
}

TEST(PrintStatusTest, OneLetterPerSimpleRoot) {
  // Place 0 is left unset and prints as C. The last argument of printStatus cuts the listing off,
  // so 2 shows C and c only.
  gradings::Status st;
  st.set(1, gradings::Status::ImaginaryCompact);
  st.set(2, gradings::Status::Real);
  st.set(3, gradings::Status::ImaginaryNoncompact);
  std::ostringstream s;
  prettyprint::printStatus(s, st, 0);
  prettyprint::printStatus(s, st, 4);
  prettyprint::printStatus(s, st, 2);
  EXPECT_EQ("[][C,c,r,n][C,c]", s.str());
}

// Identity: a compact torus; minus identity: a split one; the exchange of
// two coordinates: one complex pair.
TEST(PrintTorusTypeTest, Table) {
  // A complex entry uses up two dimensions, so the rank is split + compact + 2 * complex; the last
  // case gives 1 + 0 + 2 = 3.
  const struct {
    std::vector<std::vector<int>> tau;
    const char* printed;
  } cases[] = {
      {{{1, 0}, {0, 1}}, "split: 0; compact: 2; complex: 0"},
      {{{-1, 0}, {0, -1}}, "split: 2; compact: 0; complex: 0"},
      {{{0, 1}, {1, 0}}, "split: 0; compact: 0; complex: 1"},
      {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, "split: 1; compact: 0; complex: 1"},
  };
  for (const auto& c : cases) {
    std::ostringstream s;
    prettyprint::printTorusType(s, tori::RealTorus(matrix::Matrix<int>(c.tau)));
    EXPECT_EQ(c.printed, s.str());
  }
}

weyl::WeylGroup weylGroup(const lietype::LieType& lt) {
  matrix::Matrix<int> cartan;
  prerootdata::cartanMatrix(cartan, lt);
  return weyl::WeylGroup(cartan);
}

TEST(PrintWeylTest, WordsAndLists) {
  const weyl::WeylGroup W = weylGroup({{'A', 2}});
  const weyl::WeylElt e;
  weyl::WeylElt w;
  W.mult(w, weyl::WeylWord{0, 1});
  std::ostringstream s;
  prettyprint::printWeylElt(s, e, W) << "|";
  prettyprint::printWeylElt(s, w, W) << "|";
  prettyprint::printWeylList(s, {}, W, ";", "(", ")");
  // The identity has an empty word, so it leaves nothing between its two separators: 1,2;;1,2.
  prettyprint::printWeylList(s, {w, e, w}, W, ";", "(", ")");
  EXPECT_EQ("|1,2|()(1,2;;1,2)", s.str());
}

TEST(PrintInvolutionTest, LettersOfTheReduction) {
  const weyl::WeylGroup A2 = weylGroup({{'A', 2}});
  weyl::WeylElt w0;  // s1 s2 s1: one conjugation, then one multiplication
  A2.mult(w0, weyl::WeylWord{0, 1, 0});
  std::ostringstream s;
  prettyprint::printInvolution(s, w0, A2);
  // s1 s2 s1 equals s2 s1 s2, so the reduction may start with either letter; x marks the
  // conjugation and ^ the multiplication.
  EXPECT_TRUE(s.str() == "1x2^" || s.str() == "2x1^") << s.str();

  const weyl::WeylGroup A10 = weylGroup({{'A', 10}});
  std::ostringstream t;
  prettyprint::printInvolution(t, weyl::WeylElt(), A10) << "|";
  // The tenth generator prints as a single character, the one after 9 in ASCII, which is the
  // colon.
  prettyprint::printInvolution(t, A10.genIn(A10.toInternal(9)), A10);
  EXPECT_EQ("|:^", t.str());
}

// GL(2): the reflection moves the torus part (1,0) to (0,1), so the
// printed part must be the one carried across the Weyl part.
TEST(PrintTitsEltTest, TorusPartCarriedToTheRight) {
  const rootdata::RootDatum rd(prerootdata::PreRootDatum(
      lietype::LieType{{'A', 1}, {'T', 1}}, {{1, 1}, {-1, 1}}));
  const tits::TitsGroup T(rd, matrix::Matrix<int>(
                                  std::vector<std::vector<int>>{{1, 0}, {0, 1}}));
  tits::TorusPart x(2);
  x.set(0);
  std::ostringstream s;
  prettyprint::printTitsElt(s, tits::TitsElt(x, weyl::WeylElt()), T);
  EXPECT_EQ("[10]", s.str());

  const weyl::WeylElt s1 = T.weylGroup().genIn(0);
  const tits::TorusPart carried = T.push_across(x, s1);
  // If the reflection fixed x, the output could not show on which side the torus part was taken.
  ASSERT_FALSE(x == carried);
  std::ostringstream expected, t;
  basic_io::operator<<(expected << "1[", carried) << "]";
  prettyprint::printTitsElt(t, tits::TitsElt(x, s1), T);
  EXPECT_EQ(expected.str(), t.str());
}

TEST(PrettyPrintTest, NumberList) {
  std::ostringstream s;
  prettyprint::prettyPrint(s, std::vector<ulong32>{});
  prettyprint::prettyPrint(s, std::vector<ulong32>{0, 4294967295u, 7});
  EXPECT_EQ("[][0,4294967295,7]", s.str());
}

}  // namespace
}  // namespace kalvor
