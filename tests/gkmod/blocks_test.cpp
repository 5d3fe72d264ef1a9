/*
 * Checks blocks against hand-worked tables for rank one, known sizes, and relations between
 * statuses, cross actions, Cayley transforms and lengths. makeBlock builds the blocks, and
 * checkInvariants compares what an element says of its neighbours with what they say of it.
 * dualValue serves twice, for the status across a complex cross action and for the status in the
 * dual block. A Bruhat order is requested through fillBruhat before bruhatOrder is read.
 */
#include "blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "complexredgp.h"
#include "descents.h"
#include "gkmod_fixtures.h"
#include "poset.h"
#include "realredgp.h"
#include "tags.h"
#include "weyl.h"

namespace kalvor {
namespace {

using blocks::Block;
using blocks::BlockElt;
using blocks::BlockEltPair;
using blocks::UndefBlock;
using complexredgp::ComplexReductiveGroup;
using fixtures::AD;
using fixtures::InnerClassCase;
using fixtures::SC;
typedef descents::DescentStatus DS;

// The expected Cayley pair where no transform exists: complex, compact imaginary and nonparity
// real statuses.
const BlockEltPair none(UndefBlock, UndefBlock);

// The block of (rf, drf), with the real form's Cartan classes enumerated.
std::unique_ptr<Block> makeBlock(ComplexReductiveGroup& G, unsigned rf,
                                 unsigned drf, bool select = false) {
  G.fillCartan(rf);
  return std::make_unique<Block>(G, rf, drf, select);
}

// The dual form of a status: the roles of x and y are exchanged.
DS::Value dualValue(DS::Value v) {
  // Applying this twice gives back v, as the eight cases form four pairs. RealNonparity falls to
  // the default, and so would a status added later, which would then come out as ImaginaryCompact.
  switch (v) {
    case DS::ComplexAscent: return DS::ComplexDescent;
    case DS::ComplexDescent: return DS::ComplexAscent;
    case DS::ImaginaryTypeI: return DS::RealTypeII;
    case DS::RealTypeII: return DS::ImaginaryTypeI;
    case DS::ImaginaryTypeII: return DS::RealTypeI;
    case DS::RealTypeI: return DS::ImaginaryTypeII;
    case DS::ImaginaryCompact: return DS::RealNonparity;
    default: return DS::ImaginaryCompact;  // rn
  }
}

RankFlags wordSupport(const weyl::WeylGroup& W, const weyl::WeylElt& w) {
  RankFlags f;
  for (const weyl::Generator s : W.word(w)) f.set(s);
  return f;
}

// What every block satisfies, from the meaning of the statuses.
void checkInvariants(const Block& B) {
  const ulong32 n = B.size();
  // The start of the packet after the last x is the end of the block. A failed ASSERT returns from
  // this helper but does not stop the test that called it.
  ASSERT_EQ(B.firstElement(B.xSize()), n);
  for (BlockElt z = 0; z < n; ++z) {
    SCOPED_TRACE("element " + std::to_string(z));
    EXPECT_EQ(B.element(B.x(z), B.y(z)), z);
    if (z > 0) {
      EXPECT_LE(B.length(z - 1), B.length(z));
      // Elements are sorted by x, and within one x the y values have no gaps, so y grows by
      // exactly one from z - 1 to z. An x-packet is therefore a contiguous run.
      EXPECT_TRUE(B.x(z - 1) < B.x(z) ||
                  (B.x(z - 1) == B.x(z) && B.y(z - 1) + 1 == B.y(z)));
    }
    EXPECT_EQ(B.involutionSupport(z),
              wordSupport(B.weylGroup(), B.involution(z)));
    // Positions from the rank up must stay zero, so that comparing whole statuses depends on
    // existing generators alone.
    for (std::size_t t = B.rank(); t < RANK_MAX; ++t)
      EXPECT_EQ(B.descent(z)[t], 0);
    for (std::size_t t = 0; t < B.rank(); ++t) {
      const weyl::Generator s = static_cast<weyl::Generator>(t);
      const BlockElt c = B.cross(s, z);
      // Cross actions must be defined everywhere, and c is used as an element below, so an
      // out-of-range value has to end the check here.
      ASSERT_LT(c, n);
      EXPECT_EQ(B.cross(s, c), z);
      const DS::Value v = B.descentValue(s, z);
      const BlockEltPair& p = B.cayley(s, z);
      switch (v) {
        // A complex cross action moves z by one length, up for an ascent and down for a descent,
        // and the neighbour sees the same edge from its other end.
        case DS::ComplexAscent:
        case DS::ComplexDescent:
          EXPECT_EQ(B.descentValue(s, c), dualValue(v));
          EXPECT_EQ(B.length(c), v == DS::ComplexAscent ? B.length(z) + 1
                                                        : B.length(z) - 1);
          EXPECT_EQ(p, none);
          break;
        // Two elements exchanged by the cross action share one Cayley transform, and the single
        // value sits in p.first. In SL2 below, 0 and 1 both go to 2.
        case DS::ImaginaryTypeI:
          EXPECT_NE(c, z);
          EXPECT_EQ(B.descentValue(s, c), v);
          ASSERT_LT(p.first, n);
          EXPECT_EQ(p.second, UndefBlock);
          EXPECT_EQ(B.descentValue(s, p.first), DS::RealTypeI);
          EXPECT_EQ(B.length(p.first), B.length(z) + 1);
          break;
        // One element fixed by the cross action has two transforms, and both lead back to it.
        case DS::ImaginaryTypeII:
          EXPECT_EQ(c, z);
          ASSERT_LT(p.first, n);
          ASSERT_LT(p.second, n);
          EXPECT_NE(p.first, p.second);
          for (const BlockElt u : {p.first, p.second}) {
            EXPECT_EQ(B.descentValue(s, u), DS::RealTypeII);
            EXPECT_EQ(B.cayley(s, u).first, z);
            EXPECT_EQ(B.length(u), B.length(z) + 1);
          }
          break;
        // The inverse transform has two values in increasing order, so p.second < n bounds both.
        // Lengths are not compared here: when the loop over z reaches u, an ImaginaryTypeI element
        // whose transform is this z, it checks that the transform is one longer.
        case DS::RealTypeI:
          EXPECT_EQ(c, z);
          ASSERT_LT(p.second, n);
          EXPECT_LT(p.first, p.second);
          for (const BlockElt u : {p.first, p.second}) {
            EXPECT_EQ(B.descentValue(s, u), DS::ImaginaryTypeI);
            EXPECT_EQ(B.cayley(s, u).first, z);
          }
          break;
        case DS::RealTypeII:
          EXPECT_NE(c, z);
          EXPECT_EQ(B.descentValue(s, c), v);
          ASSERT_LT(p.first, n);
          EXPECT_EQ(p.second, UndefBlock);
          EXPECT_EQ(B.descentValue(s, p.first), DS::ImaginaryTypeII);
          break;
        default:  // ic, rn
          EXPECT_EQ(c, z);
          EXPECT_EQ(p, none);
      }
    }
    // The first strict (good) descents.
    std::size_t sd = 0, sgd = 0;
    while (sd < B.rank() && !DS::isStrictDescent(B.descentValue(sd, z))) ++sd;
    while (sgd < B.rank() && !DS::isStrictGoodDescent(B.descentValue(sgd, z)))
      ++sgd;
    // With no such descent both searches stop at the rank, which is also the value the block must
    // give; 0 would name a generator.
    EXPECT_EQ(B.firstStrictDescent(z), sd);
    EXPECT_EQ(B.firstStrictGoodDescent(z), sgd);
  }
}

// Type A1: the whole blocks.

TEST(BlockTest, SL2WithTheSplitDualForm) {
  const auto G = fixtures::innerClass({{'A', 1}}, "s", SC);
  const auto B = makeBlock(*G, G->quasisplit(), 0);
  ASSERT_EQ(B->size(), 3u);
  EXPECT_EQ(B->xSize(), 3u);
  EXPECT_EQ(B->ySize(), 2u);  // PGL(2,R)
  const std::vector<std::pair<ulong32, ulong32>> xy = {{0, 1}, {1, 1}, {2, 0}};
  for (BlockElt z = 0; z < 3; ++z)
    EXPECT_EQ(std::make_pair(B->x(z), B->y(z)), xy[z]);
  EXPECT_EQ(B->descentValue(0, 0), DS::ImaginaryTypeI);
  EXPECT_EQ(B->descentValue(0, 1), DS::ImaginaryTypeI);
  EXPECT_EQ(B->descentValue(0, 2), DS::RealTypeI);
  EXPECT_EQ(B->cross(0, 0), 1u);
  EXPECT_EQ(B->cross(0, 2), 2u);
  EXPECT_EQ(B->cayley(0, 0), BlockEltPair(2, UndefBlock));
  EXPECT_EQ(B->cayley(0, 1), BlockEltPair(2, UndefBlock));
  EXPECT_EQ(B->cayley(0, 2), BlockEltPair(0, 1));
  EXPECT_EQ(B->length(2), 1u);
  EXPECT_EQ(B->cartan(2), 1u);
  EXPECT_EQ(B->involutionSupport(0).to_ulong(), 0u);
  EXPECT_EQ(B->involutionSupport(2).to_ulong(), 1u);
  EXPECT_EQ(B->firstElement(2), 2u);
  checkInvariants(*B);

  B->fillBruhat();
  const bruhat::BruhatOrder::Hasse expected = {{}, {}, {0, 1}};
  EXPECT_EQ(B->bruhatOrder().hasse(), expected);
}

TEST(BlockTest, PGL2WithTheSplitDualForm) {
  // An i2 element whose two Cayley transforms begin their pairs with it.
  const auto G = fixtures::innerClass({{'A', 1}}, "s", AD);
  const auto B = makeBlock(*G, G->quasisplit(), 0);
  ASSERT_EQ(B->size(), 3u);
  EXPECT_EQ(B->descentValue(0, 0), DS::ImaginaryTypeII);
  EXPECT_EQ(B->cayley(0, 0), BlockEltPair(1, 2));
  for (BlockElt z : {1u, 2u}) {
    EXPECT_EQ(B->descentValue(0, z), DS::RealTypeII);
    EXPECT_EQ(B->cayley(0, z), BlockEltPair(0, UndefBlock));
  }
  EXPECT_EQ(B->cross(0, 1), 2u);
  checkInvariants(*B);
  B->fillBruhat();
  // The diagram of SL2 upside down: here 1 and 2 both cover 0.
  const bruhat::BruhatOrder::Hasse expected = {{}, {0}, {0}};
  EXPECT_EQ(B->bruhatOrder().hasse(), expected);
}

TEST(BlockTest, BlocksOfOneElement) {
  // SL(2,R) with the compact dual form: one element of length 1, rn;
  // SU(2) with the split dual form: one element, ic, no strict descent.
  const auto G = fixtures::innerClass({{'A', 1}}, "s", SC);
  const unsigned compact = fixtures::compactForm(*G);
  // The dual group is built to learn the number of its compact form; real form numbers of the dual
  // group serve as dual form numbers of G.
  const auto dG = std::make_unique<ComplexReductiveGroup>(*G, tags::DualTag());
  const unsigned dualCompact = fixtures::compactForm(*dG);

  const auto B = makeBlock(*G, G->quasisplit(), dualCompact);
  ASSERT_EQ(B->size(), 1u);
  EXPECT_EQ(B->length(0), 1u);
  EXPECT_EQ(B->descentValue(0, 0), DS::RealNonparity);
  EXPECT_EQ(B->firstElement(0), 0u);  // empty x-packets over the identity
  EXPECT_EQ(B->firstElement(1), 0u);
  EXPECT_EQ(B->involutionSupport(0).to_ulong(), 1u);  // the word rule
  checkInvariants(*B);

  const auto C = makeBlock(*G, compact, 0);
  ASSERT_EQ(C->size(), 1u);
  EXPECT_EQ(C->descentValue(0, 0), DS::ImaginaryCompact);
  EXPECT_EQ(C->firstStrictDescent(0), 1u);
  EXPECT_EQ(C->firstStrictGoodDescent(0), 1u);
  C->fillBruhat();
  EXPECT_EQ(C->bruhatOrder().hasse(), bruhat::BruhatOrder::Hasse(1));
}

TEST(BlockTest, TorusHasNoGenerators) {
  for (const char* letters : {"s", "c"}) {
    const auto G = fixtures::innerClass({{'T', 2}}, letters, SC);
    const auto B = makeBlock(*G, 0, 0);
    // The rank counts simple generators, not the dimension 2 of the torus, so loops over
    // generators have nothing to do and the search for a descent returns 0.
    EXPECT_EQ(B->rank(), 0u);
    ASSERT_EQ(B->size(), 1u);
    EXPECT_EQ(B->descent(0), DS());
    EXPECT_TRUE(B->involutionSupport(0).none());
    EXPECT_EQ(B->firstStrictDescent(0), 0u);
    B->fillBruhat();
    EXPECT_EQ(B->bruhatOrder().hasse(), bruhat::BruhatOrder::Hasse(1));
  }
}

// The largest case: split E8 with the split dual form.
TEST(BlockTest, SplitE8) {
  const auto G = fixtures::innerClass({{'E', 8}}, "s", SC);
  const auto B = makeBlock(*G, G->quasisplit(), 0);
  EXPECT_EQ(B->size(), 453060u);
  EXPECT_EQ(B->size(), G->blockSize(G->quasisplit(), 0));
  EXPECT_EQ(B->xSize(), 320206u);
  EXPECT_EQ(B->ySize(), 320206u);
  EXPECT_EQ(B->length(0), 0u);
  // For E8, l(w0) = 120 and the rank is 8, so (120 + 8) / 2 = 64. Lengths never decrease along a
  // block, so the last element has the largest.
  EXPECT_EQ(B->length(B->size() - 1), 64u);  // (l(w0) + rank) / 2
}

// Sizes against the class data, and the small block (same elements).

TEST(BlockTest, SizesOfSmallInnerClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
        SCOPED_TRACE("forms " + std::to_string(rf) + ", " +
                     std::to_string(drf));
        const auto B = makeBlock(*G, rf, drf);
        EXPECT_EQ(B->size(), G->blockSize(rf, drf));
        EXPECT_EQ(B->realForm(), rf);
        EXPECT_EQ(B->dualRealForm(), drf);
        checkInvariants(*B);

        const auto S = makeBlock(*G, rf, drf, true);
        ASSERT_EQ(S->size(), B->size());
        EXPECT_LE(S->xSize(), B->xSize());
        EXPECT_LE(S->ySize(), B->ySize());
        typedef std::tuple<std::size_t, std::size_t, weyl::WeylElt,
                           std::vector<int>>
            Row;
        std::vector<Row> rows, smallRows;
        for (BlockElt z = 0; z < B->size(); ++z) {
          // Length and involution must agree position by position. Statuses are instead collected
          // in rows, which leaves the order of elements over one involution open.
          EXPECT_EQ(S->length(z), B->length(z));
          EXPECT_EQ(S->involution(z), B->involution(z));
          std::vector<int> d, e;
          for (std::size_t s = 0; s < B->rank(); ++s) {
            d.push_back(B->descentValue(s, z));
            e.push_back(S->descentValue(s, z));
          }
          rows.emplace_back(B->length(z), B->cartan(z), B->involution(z), d);
          smallRows.emplace_back(S->length(z), S->cartan(z), S->involution(z),
                                 e);
        }
        // Sorting drops the order but keeps repeated rows, so the two blocks must have the same
        // rows the same number of times.
        std::sort(rows.begin(), rows.end());
        std::sort(smallRows.begin(), smallRows.end());
        EXPECT_EQ(rows, smallRows);
        checkInvariants(*S);
      }
  }
}

// The block of the dual group with the two forms exchanged: the dual map
// is a bijection, exchanges the statuses as the roles of x and y do, and
// reverses lengths.
TEST(BlockTest, DualBlocksMatch) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    ComplexReductiveGroup dG(*G, tags::DualTag());
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
        SCOPED_TRACE("forms " + std::to_string(rf) + ", " +
                     std::to_string(drf));
        const auto B = makeBlock(*G, rf, drf);
        // A real form of G is a dual form of dG and the reverse, hence the exchanged arguments.
        const auto D = makeBlock(dG, drf, rf);
        ASSERT_EQ(B->size(), D->size());
        // A pair of forms can give an empty block, and dm[0] below needs an element.
        if (B->size() == 0) continue;
        const std::vector<BlockElt> dm = blocks::dual_map(*B, *D);
        const std::vector<BlockElt> back = blocks::dual_map(*D, *B);
        // Lengths reverse when this sum is the same for all z. In the split SL2 block the lengths
        // 0, 0, 1 meet dual lengths 1, 1, 0, a total of 1.
        const std::size_t total = B->length(0) + D->length(dm[0]);
        const weyl::WeylGroup& W = B->weylGroup();
        const weyl::WeylGroup& dW = D->weylGroup();
        for (BlockElt z = 0; z < B->size(); ++z) {
          ASSERT_LT(dm[z], D->size());
          EXPECT_EQ(back[dm[z]], z);
          EXPECT_EQ(D->x(dm[z]), B->y(z));
          EXPECT_EQ(D->y(dm[z]), B->x(z));
          // The dual involution of w is w.w0, the generators of the two
          // Weyl groups corresponding in the order of the simple roots.
          weyl::WeylElt ww0 = B->involution(z);
          W.mult(ww0, W.longest());
          // An element of dW is not directly comparable with one of W, so it is written as a word
          // in the generators and rebuilt in W.
          EXPECT_EQ(weyl::WeylElt(dW.word(D->involution(dm[z])), W), ww0);
          EXPECT_EQ(B->length(z) + D->length(dm[z]), total);
          for (std::size_t t = 0; t < B->rank(); ++t)
            EXPECT_EQ(D->descentValue(t, dm[z]),
                      dualValue(B->descentValue(t, z)))
                << "element " << z << ", generator " << t;
        }
      }
  }
}

// A complex group H: the block of the trivial representation is W(H), all
// statuses complex, with the Bruhat order of W(H): in the dihedral group of
// order 2m there are 4m - 4 covers and 1 + 2m^2 comparable pairs.
TEST(BlockTest, ComplexGroupsGiveTheWeylGroup) {
  for (const std::pair<char, ulong32>& c :
       {std::make_pair('A', 3u), std::make_pair('B', 4u),
        std::make_pair('G', 6u)}) {
    SCOPED_TRACE(std::string(1, c.first));
    const auto G = fixtures::innerClass({{c.first, 2}, {c.first, 2}}, "C", SC);
    const auto B = makeBlock(*G, 0, 0);
    // m is half the order of W(H): 3 for A2, 4 for B2, 6 for G2, giving blocks of 6, 8 and 12
    // elements.
    const ulong32 m = c.second;
    ASSERT_EQ(B->size(), 2 * m);
    for (BlockElt z = 0; z < B->size(); ++z)
      for (std::size_t s = 0; s < B->rank(); ++s) {
        const DS::Value v = B->descentValue(s, z);
        EXPECT_TRUE(v == DS::ComplexAscent || v == DS::ComplexDescent);
      }
    B->fillBruhat();
    const bruhat::BruhatOrder::Hasse& h = B->bruhatOrder().hasse();
    std::size_t covers = 0;
    for (const std::vector<ulong32>& l : h) covers += l.size();
    // For A2 the lengths 0 to 3 hold 1, 2, 2, 1 elements, and neighbouring levels are fully
    // joined: 2 + 4 + 2 = 8 = 4 * 3 - 4.
    EXPECT_EQ(covers, 4 * m - 4);
    // The count includes the pairs z <= z. For A2 there are 13 strict pairs and 6 equal ones, 19 =
    // 1 + 2 * 9.
    EXPECT_EQ(poset::n_comparable_from_Hasse(h), 1 + 2 * m * m);
  }
}

// The Bruhat order of every block: sorted lists without repetitions, one
// length down; r2-only elements cover their inverse Cayley transforms.
TEST(BlockBruhatTest, DiagramsOfSmallInnerClasses) {
  for (const InnerClassCase& c : fixtures::smallInnerClasses()) {
    SCOPED_TRACE(fixtures::name(c));
    const auto G = fixtures::make(c);
    for (unsigned rf = 0; rf < G->numRealForms(); ++rf)
      for (unsigned drf = 0; drf < G->numDualRealForms(); ++drf) {
        const auto B = makeBlock(*G, rf, drf);
        // The constructor does not build the order; the first fillBruhat does, and the second must
        // leave the same object in place.
        EXPECT_FALSE(B->hasBruhatOrder());
        B->fillBruhat();
        ASSERT_TRUE(B->hasBruhatOrder());
        const bruhat::BruhatOrder* first = &B->bruhatOrder();
        B->fillBruhat();
        EXPECT_EQ(&B->bruhatOrder(), first);
        const bruhat::BruhatOrder::Hasse& h = B->bruhatOrder().hasse();
        ASSERT_EQ(h.size(), B->size());
        for (BlockElt z = 0; z < h.size(); ++z) {
          // The search stops at a neighbour pair with first >= second, so finding none means
          // strictly increasing. A row 1, 2, 2 would stop at the equal pair.
          EXPECT_TRUE(std::adjacent_find(h[z].begin(), h[z].end(),
                                         std::greater_equal<ulong32>()) ==
                      h[z].end());
          for (const ulong32 u : h[z]) EXPECT_EQ(B->length(u) + 1, B->length(z));
          if (B->firstStrictGoodDescent(z) < B->rank()) continue;
          // Two generators can lead to the same element; the set removes the repetition and gives
          // the increasing order of h[z]. Without a RealTypeII generator it is empty, and z must
          // cover nothing.
          std::set<ulong32> r2;
          for (std::size_t s = 0; s < B->rank(); ++s)
            if (B->descentValue(s, z) == DS::RealTypeII)
              r2.insert(B->cayley(s, z).first);
          EXPECT_EQ(std::vector<ulong32>(r2.begin(), r2.end()), h[z]);
        }
      }
  }
}

// link: each element found is a neighbour of z along s with t a descent,
// or along t (t an ascent of z) without the descent s.
TEST(BlockTest, LinkFindsNeighboursAsStated) {
  const auto G = fixtures::innerClass({{'B', 2}}, "s", SC);
  const auto B = makeBlock(*G, G->quasisplit(), 0);
  for (BlockElt z = 0; z < B->size(); ++z)
    for (weyl::Generator s = 0; s < B->rank(); ++s)
      for (weyl::Generator t = 0; t < B->rank(); ++t) {
        const BlockEltPair p = B->link(s, t, z);
        if (p.first == UndefBlock) {
          EXPECT_EQ(p.second, UndefBlock);
        }
        for (const BlockElt e : {p.first, p.second}) {
          if (e == UndefBlock) continue;
          // Cross and Cayley values do not tell the direction, a Cayley pair going up from
          // imaginary and down from real elements, so the lengths decide. A missing Cayley value
          // cannot match, since e is defined.
          const bool down =
              (e == B->cross(s, z) || e == B->cayley(s, z).first ||
               e == B->cayley(s, z).second) &&
              B->length(e) < B->length(z) &&
              DS::isDescent(B->descentValue(t, e));
          const bool up =
              !DS::isDescent(B->descentValue(t, z)) &&
              (e == B->cross(t, z) || e == B->cayley(t, z).first ||
               e == B->cayley(t, z).second) &&
              B->length(e) > B->length(z) &&
              !DS::isDescent(B->descentValue(s, e));
          EXPECT_TRUE(down || up) << z << " " << int(s) << " " << int(t);
        }
      }
}

}  // namespace
}  // namespace kalvor
