#include "prettyprint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kalvor {
namespace {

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
  prettyprint::printBasis(s, {{1, 0, -1}, {2, 10, -100}});
  EXPECT_EQ("   1   2\n   0  10\n  -1-100\n", s.str());
  std::ostringstream e;
  prettyprint::printBasis(e, {});
  prettyprint::printBasis(e, {{}});
  EXPECT_EQ("", e.str());
}

TEST(PrettyPrintTest, NumberList) {
  std::ostringstream s;
  prettyprint::prettyPrint(s, std::vector<ulong32>{});
  prettyprint::prettyPrint(s, std::vector<ulong32>{0, 4294967295u, 7});
  EXPECT_EQ("[][0,4294967295,7]", s.str());
}

}  // namespace
}  // namespace kalvor
