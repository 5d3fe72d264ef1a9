#include "klsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gkmod/kl_fixtures.h"

namespace kalvor {
namespace {

using blocks::BlockElt;
typedef descents::DescentStatus DS;

typedef fixtures::BlockCase Case;

// Blocks with every kind of status: split and quasisplit forms, an equal
// rank form, a complex group.
const std::vector<Case> cases = {
    {{{'A', 1}}, "s", fixtures::SC, 0, 0}, {{{'A', 1}}, "s", fixtures::AD, 0, 0},
    {{{'A', 2}}, "s", fixtures::SC, 0, 0}, {{{'A', 3}}, "c", fixtures::AD, 0, 0},
    {{{'B', 2}}, "s", fixtures::SC, 0, 0}, {{{'B', 2}}, "s", fixtures::SC, 1, 0},
    {{{'G', 2}}, "s", fixtures::SC, 0, 0}, {{{'C', 3}}, "s", fixtures::SC, 0, 1},
    {{{'A', 2}, {'A', 2}}, "C", fixtures::SC, 0, 0},
};

fixtures::KLCase supportCase(const Case& c) {
  fixtures::KLCase k = fixtures::klCase(c, false);
  k.support->fill();
  return k;
}

TEST(KLSupportTest, TablesMatchTheStatuses) {
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c));
    const fixtures::KLCase k = supportCase(c);
    const klsupport::KLSupport& s = *k.support;
    const blocks::Block& b = *k.block;
    ASSERT_EQ(s.size(), b.size());
    ASSERT_EQ(s.rank(), b.rank());
    for (BlockElt z = 0; z < b.size(); ++z)
      for (unsigned g = 0; g < s.rank(); ++g) {
        const DS::Value v = b.descentValue(static_cast<weyl::Generator>(g), z);
        const bool descent = s.descentSet(z).test(g);
        const bool ascent = s.goodAscentSet(z).test(g);
        EXPECT_EQ(descent, DS::isDescent(v)) << z << " " << g;
        EXPECT_EQ(ascent, DS::isGoodAscent(v)) << z << " " << g;
        EXPECT_EQ(s.downset(g).isElement(z), descent) << z << " " << g;
        // i2 is primitive without being a descent
        EXPECT_EQ(s.primset(g).isElement(z), !ascent) << z << " " << g;
      }
  }
}

TEST(KLSupportTest, LengthClasses) {
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c));
    const fixtures::KLCase k = supportCase(c);
    const klsupport::KLSupport& s = *k.support;
    const blocks::Block& b = *k.block;
    const std::size_t maxLength = b.length(b.size() - 1);
    ASSERT_EQ(s.lengthLess().size(), maxLength + 2);
    EXPECT_EQ(s.lengthLess(0), 0u);
    EXPECT_EQ(s.lengthLess(maxLength + 1), b.size());
    for (std::size_t l = 0; l <= maxLength; ++l)
      for (BlockElt z = s.lengthLess(l); z < s.lengthLess(l + 1); ++z)
        EXPECT_EQ(b.length(z), l) << z;
  }
}

// The compact form: one element of length 0.
TEST(KLSupportTest, BlockOfOneLength) {
  const fixtures::KLCase k = supportCase({{{'A', 1}}, "s", fixtures::SC, 1, 0});
  ASSERT_EQ(k.block->size(), 1u);
  EXPECT_EQ(k.support->lengthLess(), (std::vector<BlockElt>{0, 1}));
}

// For every element and every set of generators: the walk ends at an
// element primitive for A, never shorter, or at UndefBlock exactly when it
// meets a smallest good ascent of status rn; the BitMap forms select the
// primitive and extremal members; a walk bounded by some element gives the
// same result when that is at most the bound and else one above the bound.
TEST(KLSupportTest, Primitivization) {
  for (const Case& c : cases) {
    SCOPED_TRACE(fixtures::name(c));
    const fixtures::KLCase k = supportCase(c);
    const klsupport::KLSupport& s = *k.support;
    const blocks::Block& b = *k.block;
    for (ulong32 a = 0; a < (ulong32(1) << s.rank()); ++a) {
      const RankFlags A(a);
      bitmap::BitMap prim(b.size()), extr(b.size());
      prim.fill();
      extr.fill();
      s.primitivize(prim, A);
      s.extremalize(extr, A);
      for (BlockElt x = 0; x < b.size(); ++x) {
        const bool primitive = (s.goodAscentSet(x) & A).none();
        EXPECT_EQ(prim.isElement(x), primitive) << x << " A " << a;
        EXPECT_EQ(extr.isElement(x), (s.descentSet(x) & A) == A) << x;
        const BlockElt p = s.primitivize(x, A);
        for (BlockElt bound = 0; bound < b.size(); bound += 1 + bound / 4) {
          const BlockElt q = s.primitivize(x, A, bound);
          if (p <= bound)
            EXPECT_EQ(q, p) << x << " A " << a << " bound " << bound;
          else
            EXPECT_GT(q, bound) << x << " A " << a << " bound " << bound;
        }
        if (primitive) {
          EXPECT_EQ(p, x);
          continue;
        }
        const weyl::Generator g = static_cast<weyl::Generator>(
            bits::firstBit((s.goodAscentSet(x) & A).to_ulong()));
        if (b.descentValue(g, x) == DS::RealNonparity) {
          EXPECT_EQ(p, blocks::UndefBlock) << x << " A " << a;
          continue;
        }
        if (p == blocks::UndefBlock) continue;  // rn met further up
        EXPECT_TRUE((s.goodAscentSet(p) & A).none()) << x << " A " << a;
        EXPECT_GT(b.length(p), b.length(x));
      }
    }
  }
}

TEST(KLSupportTest, SecondFillChangesNothing) {
  const fixtures::KLCase k = supportCase(cases[2]);
  const klsupport::KLSupport before = *k.support;
  k.support->fill();
  k.support->fillDownsets();
  EXPECT_TRUE(k.support->isFilled());
  EXPECT_EQ(k.support->lengthLess(), before.lengthLess());
  for (unsigned g = 0; g < before.rank(); ++g)
    EXPECT_FALSE(k.support->downset(g) < before.downset(g) ||
                 before.downset(g) < k.support->downset(g));
}

TEST(KLSupportTest, DownsetsAloneThenFill) {
  fixtures::KLCase k = fixtures::klCase(cases[1].type, cases[1].letters,
                                        cases[1].lattice, 0, 0, false);
  klsupport::KLSupport& s = *k.support;
  s.fillDownsets();
  EXPECT_FALSE(s.isFilled());
  EXPECT_TRUE(s.lengthLess().empty());
  EXPECT_EQ(s.descentSet(k.block->size() - 1), RankFlags(1));
  s.fill();
  EXPECT_TRUE(s.isFilled());
  EXPECT_EQ(s.lengthLess(), (std::vector<BlockElt>{0, 1, 3}));
}

}  // namespace
}  // namespace kalvor
