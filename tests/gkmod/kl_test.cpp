#include "kl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "error.h"
#include "gkmod/kl_fixtures.h"
#include "kl_error.h"
#include "matrix.h"
#include "rootdata.h"
#include "wgraph.h"

namespace kalvor {
namespace {

using blocks::BlockElt;
using kl::KLPol;

KLPol pol(const std::vector<ulong32>& c) {
  KLPol p;
  for (std::size_t i = c.size(); i-- > 0;)
    if (c[i] != 0) p.safeAdd(KLPol(static_cast<polynomials::Degree>(i)), 0);
  // coefficients above 1 by repeated addition of the monomial
  for (std::size_t i = 0; i < c.size(); ++i)
    for (ulong32 k = 1; k < c[i]; ++k)
      p.safeAdd(KLPol(static_cast<polynomials::Degree>(i)), 0);
  return p;
}

const lietype::LieType A1 = {{'A', 1}};

// Sizes of the cells of the W-graph of a filled context, sorted.
std::vector<std::size_t> cellSizes(const kl::KLContext& klc) {
  wgraph::WGraph wg(klc.block().rank());
  kl::wGraph(wg, klc);
  const wgraph::DecomposedWGraph d(wg);
  std::vector<std::size_t> sizes;
  for (std::size_t c = 0; c < d.cellCount(); ++c)
    sizes.push_back(d.cellMembers(c).size());
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

TEST(KLPolEntryTest, HashCodes) {
  EXPECT_EQ(kl::KLPolEntry(KLPol()).hashCode(256), 0u);
  EXPECT_EQ(kl::KLPolEntry(pol({7})).hashCode(256), 7u);
  EXPECT_EQ(kl::KLPolEntry(pol({300})).hashCode(256), 300u & 255u);
  EXPECT_EQ(kl::KLPolEntry(pol({1, 1})).hashCode(256), 34u);
  EXPECT_EQ(kl::KLPolEntry(pol({1, 1})).hashCode(1u << 22),
            (2105633u + 1u) & ((1u << 22) - 1));
  EXPECT_TRUE(kl::KLPolEntry(pol({1, 1})) != pol({1}));
  EXPECT_FALSE(kl::KLPolEntry(pol({1, 1})) != pol({1, 1}));
}

// Equality as the table's probes use it: equal length and every coefficient.
TEST(KLPolEntryTest, EqualityComparesEveryCoefficient) {
  struct Case {
    std::vector<ulong32> a, b;
    bool equal;
  };
  const Case cases[] = {
      {{}, {}, true},           {{}, {1}, false},
      {{1}, {}, false},         {{1, 2, 3}, {1, 2, 3}, true},
      {{1, 2, 3}, {1, 2}, false}, {{1, 2, 3}, {1, 2, 4}, false},
      {{2, 2, 3}, {1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    const kl::KLPolEntry e(pol(c.a));
    EXPECT_EQ(e == pol(c.b), c.equal) << ::testing::PrintToString(c.a)
                                      << " vs " << ::testing::PrintToString(c.b);
    EXPECT_EQ(e != pol(c.b), !c.equal);
  }
}

TEST(KLContextTest, NewContextHoldsZeroAndOne) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0, false);
  const std::vector<KLPol>& store = c.context->polStore();
  ASSERT_EQ(store.size(), 2u);
  EXPECT_TRUE(store[c.context->zeroIndex()].isZero());
  EXPECT_EQ(store[c.context->oneIndex()], kl::One);
  EXPECT_EQ(c.context->zeroIndex(), 0u);
  EXPECT_EQ(c.context->oneIndex(), 1u);
  EXPECT_FALSE(c.context->isFilled());
}

// The block of SL(2,R) with the split dual form: the two discrete series of
// length 0 and the principal series of length 1; P = 1 on the Bruhat order.
TEST(KLContextTest, SplitSL2) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  const kl::KLContext& klc = *c.context;
  ASSERT_EQ(c.block->size(), 3u);
  for (BlockElt x = 0; x < 3; ++x)
    for (BlockElt y = 0; y < 3; ++y) {
      const bool below = x == y || (c.block->length(x) < c.block->length(y));
      EXPECT_EQ(klc.klPol(x, y), below ? kl::One : kl::Zero) << x << "," << y;
    }
  EXPECT_EQ(klc.polStore().size(), 2u);
  EXPECT_EQ(klc.mu(0, 2), 1u);
  EXPECT_EQ(klc.mu(1, 2), 1u);
  EXPECT_EQ(klc.mu(0, 1), 0u);
  EXPECT_TRUE(klc.muRow(0).first.empty());
  // The principal series descends to both: two edges 2 -> 0 and 2 -> 1.
  wgraph::WGraph wg(1);
  kl::wGraph(wg, klc);
  EXPECT_TRUE(wg.edgeList(0).empty());
  EXPECT_TRUE(wg.edgeList(1).empty());
  EXPECT_EQ(wg.edgeList(2), (std::vector<ulong32>{0, 1}));
  EXPECT_EQ(wg.coeffList(2), (wgraph::CoeffList{1, 1}));
  EXPECT_EQ(cellSizes(klc), (std::vector<std::size_t>{1, 1, 1}));
}

// PGL(2,R): the two principal series of length 1 have only r2 descents and
// form a thicket; P = 1 from the discrete series to both.
TEST(KLContextTest, SplitPGL2NeedsAThicket) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::AD, 0, 0);
  const kl::KLContext& klc = *c.context;
  ASSERT_EQ(c.block->size(), 3u);
  EXPECT_EQ(c.block->firstStrictGoodDescent(1), c.block->rank());
  EXPECT_EQ(c.block->firstStrictGoodDescent(2), c.block->rank());
  EXPECT_EQ(klc.klPol(0, 1), kl::One);
  EXPECT_EQ(klc.klPol(0, 2), kl::One);
  EXPECT_EQ(klc.klPol(1, 2), kl::Zero);
  EXPECT_EQ(klc.primitiveRow(1), (kl::PrimitiveRow{0, 1}));
  EXPECT_EQ(klc.klRow(2), (kl::KLRow{1, 1}));
}

// The compact form: one element, of length 0.
TEST(KLContextTest, BlockOfOneLength) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 1, 0);
  ASSERT_EQ(c.block->size(), 1u);
  EXPECT_EQ(c.context->primitiveRow(0), kl::PrimitiveRow{0});
  EXPECT_EQ(c.context->klRow(0), kl::KLRow{1});
  EXPECT_TRUE(c.context->muRow(0).first.empty());
  EXPECT_EQ(c.context->polStore().size(), 2u);
}

// Real forms of D4 whose block is empty: nothing to compute.
TEST(KLContextTest, EmptyBlock) {
  const fixtures::KLCase c =
      fixtures::klCase({{'D', 4}}, "s", fixtures::SC, 1, 2);
  ASSERT_EQ(c.block->size(), 0u);
  EXPECT_TRUE(c.support->isFilled());
  EXPECT_EQ(c.support->lengthLess(), (std::vector<BlockElt>{0, 0}));
  EXPECT_TRUE(c.context->isFilled());
  EXPECT_EQ(c.context->size(), 0u);
  EXPECT_EQ(c.context->polStore().size(), 2u);
  wgraph::WGraph wg(4);
  kl::wGraph(wg, *c.context);
  EXPECT_EQ(wg.size(), 0u);
}

TEST(KLContextTest, ZeroIsReturnedByReference) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  EXPECT_EQ(&c.context->klPol(2, 0), &kl::Zero);  // x above y
  EXPECT_EQ(&c.context->klPol(0, 1), &kl::Zero);  // same length
  EXPECT_EQ(c.context->mu(2, 0), 0u);
}

TEST(KLContextTest, PrimMaps) {
  const fixtures::KLCase sl2 = fixtures::klCase(A1, "s", fixtures::SC, 0, 0);
  const bitmap::BitMap m0 = sl2.context->primMap(0);
  ASSERT_EQ(m0.capacity(), 1u);
  EXPECT_TRUE(m0.isElement(0));
  // PGL(2,R): the discrete series is primitive for a principal series, with
  // P = 1.
  const fixtures::KLCase pgl2 = fixtures::klCase(A1, "s", fixtures::AD, 0, 0);
  const bitmap::BitMap m2 = pgl2.context->primMap(2);
  ASSERT_EQ(m2.capacity(), 2u);
  EXPECT_EQ(m2.size(), 2u);
}

TEST(KLContextTest, SecondFillChangesNothing) {
  fixtures::KLCase c = fixtures::klCase({{'B', 2}}, "s", fixtures::SC, 0, 0);
  const kl::KLContext before = *c.context;
  c.context->fill();
  EXPECT_EQ(c.context->polStore(), before.polStore());
  for (BlockElt y = 0; y < c.block->size(); ++y)
    EXPECT_EQ(c.context->klRow(y), before.klRow(y));
}

TEST(KLContextTest, CopyAndSwap) {
  fixtures::KLCase c = fixtures::klCase({{'A', 2}}, "s", fixtures::SC, 0, 0);
  fixtures::KLCase e = fixtures::klCase(A1, "s", fixtures::SC, 0, 0, false);
  kl::KLContext copy(*c.context);
  EXPECT_EQ(&copy.support(), c.support.get());
  copy.swap(*e.context);
  EXPECT_TRUE(e.context->isFilled());
  EXPECT_FALSE(copy.isFilled());
  EXPECT_EQ(&e.context->support(), c.support.get());
  EXPECT_EQ(&copy.support(), e.support.get());
  EXPECT_EQ(e.context->polStore(), c.context->polStore());
}

// In PGL(2,R) the discrete series is i2, so primitive but not extremal for
// the principal series.
TEST(KLContextTest, RowMakersAppend) {
  const fixtures::KLCase c = fixtures::klCase(A1, "s", fixtures::AD, 0, 0);
  kl::PrimitiveRow row(1, 99);
  c.context->makePrimitiveRow(row, 2);
  EXPECT_EQ(row, (kl::PrimitiveRow{99, 0, 2}));
  c.context->makeExtremalRow(row, 2);
  EXPECT_EQ(row, (kl::PrimitiveRow{99, 0, 2, 2}));
}

// Complex groups: the block is the Weyl group, the polynomials are the
// Kazhdan-Lusztig polynomials of W and the cells of the W-graph (left and
// right descents together) are the two-sided cells, of sizes f_lambda^2 in
// type A.
TEST(KLContextTest, ComplexGroupsOfTypeA) {
  const fixtures::KLCase a2 =
      fixtures::klCase({{'A', 2}, {'A', 2}}, "C", fixtures::SC, 0, 0);
  ASSERT_EQ(a2.block->size(), 6u);
  EXPECT_EQ(a2.context->polStore().size(), 2u);
  EXPECT_EQ(cellSizes(*a2.context), (std::vector<std::size_t>{1, 1, 4}));

  const fixtures::KLCase a3 =
      fixtures::klCase({{'A', 3}, {'A', 3}}, "C", fixtures::SC, 0, 0);
  ASSERT_EQ(a3.block->size(), 24u);
  // The polynomials of S4 are 1 and 1 + q.
  const std::vector<KLPol>& store = a3.context->polStore();
  ASSERT_EQ(store.size(), 3u);
  EXPECT_EQ(store[2], pol({1, 1}));
  EXPECT_EQ(cellSizes(*a3.context), (std::vector<std::size_t>{1, 1, 4, 9, 9}));
}

TEST(KLErrorTest, ReportEndsTheProgram) {
  const kl_error::KLError e(3, 17, 1200, nullptr);
  EXPECT_EXIT(e("error: negative coefficient in k-l construction"),
              ::testing::ExitedWithCode(1),
              "^error: negative coefficient in k-l construction\n"
              "line #1200 in kl\n"
              "x = 3; y = 17\n$");
}

TEST(KLErrorTest, GuardedSubtraction) {
  KLPol p = pol({2, 1});
  kl::checkedSubtract(p, pol({1}), 1, 1, 0, 0, 0, nullptr);
  EXPECT_EQ(p, pol({2}));
  kl::checkedSubtract(p, pol({1}), 0, 2, 0, 0, 0, nullptr);
  EXPECT_TRUE(p.isZero());

  p = pol({1, 1});
  try {
    kl::checkedSubtract(p, pol({1, 2}), 0, 1, 5, 9, 42, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const kl_error::KLError& e) {
    EXPECT_EQ(e.x, 5u);
    EXPECT_EQ(e.y, 9u);
    EXPECT_EQ(e.line, 42);
  }
  EXPECT_EQ(p, pol({1, 1}));
  // Subtracting from a polynomial of too low degree is negative as well.
  EXPECT_THROW(kl::checkedSubtract(p, pol({1}), 2, 1, 0, 0, 0, nullptr),
               kl_error::KLError);
  EXPECT_THROW(kl::checkedSubtract(p, pol({2}), 0, 0x80000000u, 0, 0, 0,
                                   nullptr),
               error::NumericOverflow);
  EXPECT_EQ(p, pol({1, 1}));
}

// Inner classes whose blocks are small enough for the quadratic and cubic
// checks below.
const std::vector<fixtures::InnerClassCase>& smallInnerClasses() {
  static const std::vector<fixtures::InnerClassCase> cases = {
      {{{'A', 1}}, "s", fixtures::SC},  {{{'A', 1}}, "s", fixtures::AD},
      {{{'A', 2}}, "s", fixtures::SC},  {{{'A', 2}}, "c", fixtures::SC},
      {{{'A', 3}}, "s", fixtures::SC},  {{{'A', 3}}, "c", fixtures::AD},
      {{{'B', 2}}, "s", fixtures::SC},  {{{'B', 2}}, "s", fixtures::AD},
      {{{'G', 2}}, "s", fixtures::SC},  {{{'C', 3}}, "s", fixtures::SC},
      {{{'B', 3}}, "s", fixtures::AD},  {{{'A', 1}, {'A', 1}}, "ss", fixtures::SC},
      {{{'D', 4}}, "s", fixtures::SC},  {{{'A', 4}}, "s", fixtures::SC},
      {{{'D', 4}}, "u", fixtures::AD},  {{{'F', 4}}, "s", fixtures::SC},
      {{{'B', 2}, {'B', 2}}, "C", fixtures::SC},
      {{{'G', 2}, {'G', 2}}, "C", fixtures::SC},
      {{{'A', 3}, {'A', 3}}, "C", fixtures::AD},
      {{{'A', 1}, {'T', 1}}, "ss", fixtures::SC},
  };
  return cases;
}

const ulong32 maxBlock = 400;

// P(x, y) at q = t, modulo 2^64.
std::uint64_t evaluate(const KLPol& p, std::uint64_t t) {
  std::uint64_t v = 0;
  for (std::size_t i = p.size(); i-- > 0;) v = v * t + p[i];
  return v;
}

// Facts of the polynomials of one block: P(y, y) = 1; a nonzero P(x, y)
// with x != y has x below y in the Bruhat order, l(x) < l(y) and degree at
// most (l(y) - l(x) - 1)/2; mu(x, y) is the coefficient of that degree for
// odd length differences, and a long-distance mu forces D(y) inside D(x).
// For a complex group (the Weyl group case) moreover P(x, y) is nonzero
// exactly for x below y, with constant term 1.
void checkPolynomials(const fixtures::KLCase& c, bool complex,
                      const std::string& what) {
  const blocks::Block& b = *c.block;
  const kl::KLContext& klc = *c.context;
  const klsupport::KLSupport& sup = *c.support;
  for (BlockElt y = 0; y < b.size(); ++y) {
    kl::PrimitiveRow all;
    klc.makePrimitiveRow(all, y);
    const bitmap::BitMap m = klc.primMap(y);
    ASSERT_EQ(m.capacity(), all.size()) << what << " y " << y;
    ASSERT_EQ(m.size(), klc.primitiveRow(y).size()) << what << " y " << y;
    ASSERT_TRUE(m.isElement(m.capacity() - 1)) << what << " y " << y;
  }
  c.block->fillBruhat();
  c.block->bruhatOrder().fillPoset();
  const poset::Poset& bruhat = c.block->bruhatOrder().poset();
  for (BlockElt y = 0; y < b.size(); ++y)
    for (BlockElt x = 0; x < b.size(); ++x) {
      SCOPED_TRACE(what + " x " + std::to_string(x) + " y " + std::to_string(y));
      const KLPol& p = klc.klPol(x, y);
      if (x == y) {
        ASSERT_EQ(p, kl::One);
        continue;
      }
      if (complex) {
        ASSERT_EQ(!p.isZero(), x < y && bruhat.below(y).isElement(x));
      }
      const kl::MuCoeff m = klc.mu(x, y);
      if (p.isZero()) {
        ASSERT_EQ(m, 0u);
        continue;
      }
      ASSERT_TRUE(x < y && bruhat.below(y).isElement(x));
      const std::size_t lx = b.length(x), ly = b.length(y);
      ASSERT_LT(lx, ly);
      if (complex) {
        ASSERT_EQ(p[0], 1u);
      }
      ASSERT_LE(2 * p.degree(), ly - lx - 1);
      const std::size_t d = (ly - lx - 1) / 2;
      const kl::MuCoeff expected = (ly - lx) % 2 == 1 && p.size() == d + 1 ? p[d] : 0;
      ASSERT_EQ(m, expected);
      if (m != 0 && ly - lx > 1) {
        const RankFlags dx = sup.descentSet(x), dy = sup.descentSet(y);
        ASSERT_EQ(dy & dx, dy);
      }
    }
}



// The W-graph: an edge x -> y has D(x) not inside D(y), and its weight is
// mu of the pair (modulo 2^16).
void checkWGraph(const fixtures::KLCase& c, const std::string& what) {
  const klsupport::KLSupport& sup = *c.support;
  wgraph::WGraph wg(c.block->rank());
  kl::wGraph(wg, *c.context);
  ASSERT_EQ(wg.size(), c.block->size());
  for (BlockElt x = 0; x < wg.size(); ++x) {
    ASSERT_EQ(wg.descent(x), sup.descentSet(x));
    for (std::size_t k = 0; k < wg.edgeList(x).size(); ++k) {
      const BlockElt y = wg.edgeList(x)[k];
      SCOPED_TRACE(what + " edge " + std::to_string(x) + " " + std::to_string(y));
      ASSERT_NE(sup.descentSet(x) & sup.descentSet(y), sup.descentSet(x));
      const kl::MuCoeff m = x < y ? c.context->mu(x, y) : c.context->mu(y, x);
      ASSERT_EQ(wg.coeffList(x)[k], m & 0xFFFFu);
    }
  }
}

// The W-graph gives a representation of W at q = 1: s sends a vertex y
// with s in D(y) to -y, and any other y to y plus the sum of weight(x -> y)
// x over the edges x -> y with s in D(x). Checked: (st)^m(s,t) = 1 on every
// basis vector, m(s,t) the order of st from the Cartan matrix.
void checkWRepresentation(const fixtures::KLCase& c, const std::string& what) {
  const klsupport::KLSupport& sup = *c.support;
  wgraph::WGraph wg(c.block->rank());
  kl::wGraph(wg, *c.context);
  const ulong32 n = static_cast<ulong32>(wg.size());
  const matrix::Matrix<int> cartan = c.group->rootDatum().cartanMatrix();
  typedef std::vector<long long> Vector;
  auto act = [&](unsigned s, const Vector& v) {
    Vector w(n);
    for (ulong32 y = 0; y < n; ++y)
      w[y] = sup.descentSet(y).test(s) ? -v[y] : v[y];
    for (ulong32 x = 0; x < n; ++x) {
      if (!sup.descentSet(x).test(s)) continue;
      for (std::size_t k = 0; k < wg.edgeList(x).size(); ++k) {
        const ulong32 y = wg.edgeList(x)[k];
        if (!sup.descentSet(y).test(s)) w[x] += wg.coeffList(x)[k] * v[y];
      }
    }
    return w;
  };
  for (unsigned s = 0; s < sup.rank(); ++s)
    for (unsigned t = s + 1; t < sup.rank(); ++t) {
      const int p = cartan(s, t) * cartan(t, s);
      const unsigned m = p == 0 ? 2 : p == 1 ? 3 : p == 2 ? 4 : 6;
      for (ulong32 y = 0; y < n; ++y) {
        Vector v(n, 0);
        v[y] = 1;
        const Vector e = v;
        for (unsigned k = 0; k < m; ++k) v = act(s, act(t, v));
        ASSERT_EQ(v, e) << what << " s " << s << " t " << t << " y " << y;
      }
    }
}

// KLV duality: with d the map to the dual block, the matrices
// (-1)^(l(x)+l(z)) P(x, z) and P^(d(y), d(z)) are inverse to each other
// (checked at q = 2 and q = 3), and mu(x, y) = mu^(d(y), d(x)).
void checkDuality(const fixtures::KLCase& c, const fixtures::KLCase& dc,
                  const std::string& what) {
  const blocks::Block& b = *c.block;
  const ulong32 n = b.size();
  ASSERT_EQ(dc.block->size(), n) << what;
  const std::vector<BlockElt> d = blocks::dual_map(b, *dc.block);
  for (const std::uint64_t t : {2u, 3u}) {
    std::vector<std::uint64_t> A(std::size_t(n) * n), B(std::size_t(n) * n);
    for (BlockElt x = 0; x < n; ++x)
      for (BlockElt z = 0; z < n; ++z) {
        const std::uint64_t v = evaluate(c.context->klPol(x, z), t);
        A[x * n + z] = (b.length(x) + b.length(z)) % 2 ? 0 - v : v;
        B[z * n + x] = evaluate(dc.context->klPol(d[x], d[z]), t);
      }
    for (BlockElt x = 0; x < n; ++x)
      for (BlockElt y = 0; y < n; ++y) {
        std::uint64_t s = 0;
        for (BlockElt z = 0; z < n; ++z) s += A[x * n + z] * B[z * n + y];
        ASSERT_EQ(s, x == y ? 1u : 0u)
            << what << " x " << x << " y " << y << " q " << t;
      }
  }
  for (BlockElt x = 0; x < n; ++x)
    for (BlockElt y = 0; y < n; ++y)
      ASSERT_EQ(c.context->mu(x, y), dc.context->mu(d[y], d[x]))
          << what << " x " << x << " y " << y;
}

TEST(KLPropertyTest, BlocksOfSmallInnerClasses) {
  for (const fixtures::InnerClassCase& ic : smallInnerClasses()) {
    auto G = fixtures::make(ic);
    const unsigned nrf = static_cast<unsigned>(G->numRealForms());
    const unsigned ndrf = static_cast<unsigned>(G->numDualRealForms());
    for (unsigned rf = 0; rf < nrf; ++rf)
      for (unsigned drf = 0; drf < ndrf; ++drf) {
        const std::string what = fixtures::name(ic) + " rf " +
                                 std::to_string(rf) + " drf " +
                                 std::to_string(drf);
        fixtures::KLCase c = fixtures::klCase(fixtures::make(ic), rf, drf, false);
        if (c.block->size() == 0 || c.block->size() > maxBlock) continue;
        c.support->fill();
        c.context->fill();
        const fixtures::KLCase dc = fixtures::dualKLCase(c);
        checkPolynomials(c, ic.letters == "C", what);
        checkDuality(c, dc, what);
        checkWGraph(c, what);
        checkWRepresentation(c, what);
        if (HasFatalFailure()) return;
      }
  }
}

}  // namespace
}  // namespace kalvor
