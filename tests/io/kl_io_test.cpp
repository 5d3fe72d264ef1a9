/*
 * Builds Kazhdan-Lusztig data for small groups with fixtures::klCase and checks the listings that
 * kl_io prints from its context. SL(2,R), SU(2) and complex SL(4) are small enough to compare
 * whole texts; for split B2 the lines are taken apart to check the columns.
 */
#include "kl_io.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "gkmod/kl_fixtures.h"

namespace kalvor {
namespace {

const lietype::LieType A1 = {{'A', 1}};

// SL(2,R): two discrete series of length 0 below one principal series.
TEST(KLListingTest, AllPolynomialsOfSL2R) {
  fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  std::ostringstream s;
  // Each y opens a group of lines, one for each x, closed by an empty line. The groups have 1, 1
  // and 3 lines, which gives the 5 pairs of the summary.
  kl_io::printAllKL(s, *c.context);
  EXPECT_EQ(
      "0: 0: 1\n"
      "\n"
      "1: 1: 1\n"
      "\n"
      "2: 0: 1\n"
      "   1: 1\n"
      "   2: 1\n"
      "\n"
      "5 nonzero polynomials, and 0 zero polynomials,\n"
      " at 5 Bruhat-comparable pairs.\n",
      s.str());
}

TEST(KLListingTest, PrimitivePairsOfSL2R) {
  fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  std::ostringstream s;
  // Element 2 is listed only against itself: its pairs with 0 and 1, present in the full listing,
  // are not primitive. That leaves 3 pairs.
  kl_io::printPrimitiveKL(s, *c.context);
  EXPECT_EQ(
      "0: 0: 1\n"
      "\n"
      "1: 1: 1\n"
      "\n"
      "2: 2: 1\n"
      "\n"
      "3 Bruhat-comparable primitive pairs, of which 0 have null polynomial,\n"
      " and 0 incomparable primitive pairs\n",
      s.str());
}

TEST(KLListingTest, MuOfSL2R) {
  fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  std::ostringstream s;
  kl_io::printMu(s, *c.context);
  // Entries are pairs of x and mu. Below element 2 both polynomials are 1 and the lengths differ
  // by 1, so mu is the constant coefficient, 1.
  EXPECT_EQ("0: \n1: \n2: (0,1),(1,1)\n", s.str());
}

// SU(2): one element; the counts take the singular.
TEST(KLListingTest, OneElement) {
  // The arguments differ from those for SL(2,R) only in the 1 before the last.
  fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 1, 0);
  std::ostringstream all, prim, list;
  kl_io::printAllKL(all, *c.context);
  kl_io::printPrimitiveKL(prim, *c.context);
  kl_io::printKLList(list, *c.context);
  EXPECT_EQ(
      "0: 0: 1\n"
      "\n"
      "1 nonzero polynomial, and 0 zero polynomials,\n"
      " at 1 Bruhat-comparable pair.\n",
      all.str());
  EXPECT_EQ(
      "0: 0: 1\n"
      "\n"
      "1 Bruhat-comparable primitive pair, of which 0 have null polynomial,\n"
      " and 0 incomparable primitive pairs\n",
      prim.str());
  EXPECT_EQ("1\n", list.str());
}

// The Kazhdan-Lusztig polynomials of S4 are 1 and 1 + q.
TEST(KLListingTest, DistinctPolynomialsOfComplexSL4) {
  fixtures::KLCase c =
      fixtures::klCase({{'A', 3}, {'A', 3}}, "C", fixtures::SC, 0, 0);
  std::ostringstream s;
  // Each distinct polynomial appears once, however many pairs share it, with the highest power
  // first.
  kl_io::printKLList(s, *c.context);
  EXPECT_EQ("1\nq+1\n", s.str());
}

// Twelve elements: two-digit columns, the x column aligned.
TEST(KLListingTest, ColumnsOfSplitB2) {
  fixtures::KLCase c = fixtures::klCase({{'B', 2}}, "s", fixtures::SC, 0, 0);
  std::ostringstream s;
  kl_io::printAllKL(s, *c.context);
  // Twelve elements run from 0 to 11, so one-digit numbers are padded with a blank.
  EXPECT_EQ(0u, s.str().find(" 0:  0: 1\n\n"));
  std::istringstream lines(s.str());
  std::string line;
  int ys = 0;
  // "yy: xx: P" for the first line of y, "    xx: P" for the others.
  const auto isNumber = [](const std::string& f) {
    // The cast matters because isdigit is undefined for negative char values.
    return f.size() == 2 && (f[0] == ' ' || f[0] == '1') &&
           std::isdigit(static_cast<unsigned char>(f[1]));
  };
  // The summary, recognised by the word nonzero, ends the table.
  while (std::getline(lines, line) && line.find("nonzero") == std::string::npos) {
    if (line.empty()) continue;
    // Stops the test on a short line, since substr throws when its start lies beyond the end. More
    // than 8 characters also means that a polynomial follows the two columns.
    ASSERT_GT(line.size(), 8u) << line;
    EXPECT_EQ(": ", line.substr(6, 2)) << line;
    EXPECT_TRUE(isNumber(line.substr(4, 2))) << line;
    // Four blanks mark a further x for the same y. Other lines start a new y and are counted,
    // which must give 12.
    if (line.substr(0, 4) != "    ") {
      EXPECT_TRUE(isNumber(line.substr(0, 2))) << line;
      EXPECT_EQ(": ", line.substr(2, 2)) << line;
      ++ys;
    }
  }
  EXPECT_EQ(12, ys);
}

}  // namespace
}  // namespace kalvor
