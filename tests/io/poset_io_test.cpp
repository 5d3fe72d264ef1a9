/*
 * Checks the text that the two poset printers write, and the counts one of them sends to standard
 * error.
 */
#include "poset_io.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace kalvor {
namespace {

TEST(SymmetricPosetListingTest, PictureAndCountsOnStderr) {
  // 0 < 1, and 2 comparable with neither.
  const poset::SymmetricPoset p(std::vector<std::vector<ulong32>>{{}, {0}, {}});
  std::ostringstream s;
  ::testing::internal::CaptureStderr();
  poset_io::printSymmetricPoset(s, p);
  // Pairs are ordered: 0 and 1 count twice, and 4 of the 3*2 = 6 off-diagonal pairs remain.
  EXPECT_EQ("there were 2 comparable pairs, and 4 uncomparable pairs\n",
            ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(
      " *.\n"
      "* .\n"
      ".. \n",
      s.str());
}

TEST(PosetListingTest, PrintsNothing) {
  std::ostringstream s;
  poset_io::printPoset(s, poset::Poset(3));
  EXPECT_EQ("", s.str());
}

}  // namespace
}  // namespace kalvor
