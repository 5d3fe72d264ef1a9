/*
 * Checks the mask and byte tables at their edges, then compares the byte tables with a direct
 * search over non-zero bytes.
 */
#include "constants.h"

#include <gtest/gtest.h>

namespace kalvor {
namespace {

TEST(Constants, MaskTablesAtTheirEdges) {
  EXPECT_EQ(constants::lMask[0], 0u);
  EXPECT_EQ(constants::lMask[32], 0xFFFFFFFFu);
  EXPECT_EQ(constants::leqMask[31], 0xFFFFFFFFu);
  EXPECT_EQ(constants::twoBitMask[15], 3u << 30);
  EXPECT_EQ(constants::firstbit[0], 8);
  EXPECT_EQ(constants::firstbit[0x80], 7);
  EXPECT_EQ(constants::lastbit[0], 0);
  EXPECT_EQ(constants::lastbit[0x80], 8);
  EXPECT_EQ(constants::lastbit[0xFF], 8);
}

TEST(Constants, ByteTablesAgreeWithDirectSearch) {
  // Zero is left out because the search for its lowest bit would not stop; its entries, 8 and 0,
  // are pinned above.
  for (unsigned b = 1; b < 256; ++b) {
    unsigned low = 0;
    while (!(b >> low & 1)) ++low;
    unsigned length = 0;
    while (b >> length) ++length;
    EXPECT_EQ(constants::firstbit[b], low) << b;
    EXPECT_EQ(constants::lastbit[b], length) << b;
  }
}

}  // namespace
}  // namespace kalvor
