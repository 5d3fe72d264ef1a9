/*
 * Checks polynomials with unsigned 32-bit coefficients, stored from the constant term upward
 * without zeros at the top. Guarded operations throw on overflow or underflow and leave their
 * target unchanged, while the plain operators wrap modulo 2^32 and strip top coefficients that
 * become zero. The helpers turn coefficient lists into polynomials and back, so that results
 * compare as plain lists. Random sums undone by subtraction, and an exhaustive check of the
 * ordering, complete the tables.
 */
#include "polynomials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace kalvor {
namespace {

typedef polynomials::Polynomial<ulong32> Pol;
typedef std::vector<ulong32> Coefficients;

const ulong32 MAX = 0xFFFFFFFFu;

// The polynomial with the given coefficients, constant term first.
Pol pol(const Coefficients& c) {
  if (c.empty()) return Pol();
  // The constructor gives the monomial of this degree, and the loop overwrites all its
  // coefficients. An empty list is handled earlier because size() - 1 would wrap.
  Pol p(static_cast<polynomials::Degree>(c.size() - 1));
  for (std::size_t i = 0; i < c.size(); ++i) p[i] = c[i];
  // Drops zeros at the top, so a list such as {0, 0} gives the zero polynomial.
  p.adjustSize();
  return p;
}

Coefficients coefficients(const Pol& p) {
  Coefficients c;
  for (std::size_t i = 0; i < p.size(); ++i) c.push_back(p[i]);
  return c;
}

std::string show(const Pol& p) {
  std::ostringstream out;
  out << "(";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i];
  out << ")";
  return out.str();
}

TEST(Polynomial, MonomialsAndZero) {
  // Degree 0 means the constant 1; the zero polynomial comes from the default constructor and has
  // no coefficients.
  EXPECT_EQ(coefficients(Pol(0)), (Coefficients{1}));
  EXPECT_EQ(coefficients(Pol(3)), (Coefficients{0, 0, 0, 1}));
  EXPECT_EQ(Pol(3).degree(), 3u);
  EXPECT_TRUE(Pol().isZero());
  EXPECT_EQ(Pol().size(), 0u);
  EXPECT_EQ(pol({0, 0}), Pol());
}

TEST(Polynomial, GuardedCoefficientArithmetic) {
  ulong32 a = MAX;
  EXPECT_THROW(polynomials::safeAdd(a, 1u), error::NumericOverflow);
  EXPECT_EQ(a, MAX);
  EXPECT_NO_THROW(polynomials::safeAdd(a, 0u));
  EXPECT_EQ(a, MAX);
  a = 0x10000;
  EXPECT_THROW(polynomials::safeProd(a, 0x10000u), error::NumericOverflow);
  a = 0xFFFF;
  // 65535 * 65537 = 2^32 - 1, the largest product that still fits.
  polynomials::safeProd(a, 0x10001u);
  EXPECT_EQ(a, MAX);
  a = 0;
  polynomials::safeProd(a, MAX);
  EXPECT_EQ(a, 0u);
  a = 3;
  EXPECT_THROW(polynomials::safeSubtract(a, 4u), error::NumericUnderflow);
  polynomials::safeSubtract(a, 3u);
  EXPECT_EQ(a, 0u);
}

TEST(Polynomial, SafeAddTable) {
  struct Case {
    Coefficients start, p;
    polynomials::Degree d;
    Coefficients result;
  };
  // The argument d shifts p upward before adding: 4 shifted by 1 turns {1, 2, 3} into {1, 6, 3}.
  // Adding zero must not lengthen the target whatever the shift, and a sum of exactly MAX is still
  // allowed.
  const Case cases[] = {
      {{}, {1}, 2, {0, 0, 1}},
      {{1, 2}, {}, 5, {1, 2}},
      {{1, 2, 3}, {4}, 1, {1, 6, 3}},
      {{1}, {0, 2}, 0, {1, 2}},
      {{MAX - 1, 1}, {1, MAX - 1}, 0, {MAX, MAX}},
  };
  for (const Case& c : cases) {
    Pol p = pol(c.start);
    p.safeAdd(pol(c.p), c.d);
    EXPECT_EQ(coefficients(p), c.result) << show(pol(c.start));
  }
}

TEST(Polynomial, SafeAddOfItselfShifted) {
  // P + qP = (1 + q) P, and P + P = 2P.
  Pol p = pol({1, 2, 3});
  // Adds {0, 1, 2, 3} to {1, 2, 3}. Target and argument are the same object, so a coefficient must
  // be read before it is changed; otherwise new values would feed into later sums.
  p.safeAdd(p, 1);
  EXPECT_EQ(coefficients(p), (Coefficients{1, 3, 5, 3}));
  p.safeAdd(p, 0);
  EXPECT_EQ(coefficients(p), (Coefficients{2, 6, 10, 6}));
  p.safeAdd(p, 3);
  EXPECT_EQ(coefficients(p), (Coefficients{2, 6, 10, 8, 6, 10, 6}));
}

TEST(Polynomial, FailedGuardedOperationsLeaveThePolynomialUnchanged) {
  struct Case {
    Coefficients start, p;
    polynomials::Degree d;
    ulong32 c;  // 0: safeAdd; 1: safeSubtract; otherwise the multiple
    bool overflow;
  };
  const Case cases[] = {
      // The top coefficients would change (and the vector grow) first.
      {{MAX}, {1, 0, 0, 7}, 0, 0, true},
      {{1, MAX}, {0, 1}, 0, 0, true},
      {{MAX, 5}, {1}, 0, 0, true},
      {{1, 1}, {0, 2}, 0, 1, false},
      {{1, 1}, {0, 0, 1}, 0, 1, false},
      {{1, 1}, {1}, 2, 1, false},
      {{}, {1}, 0, 1, false},
      {{1, 5}, {2, 3}, 0, 1, false},
      // With a multiple the first failing test from the top decides.
      {{5, 100}, {0x10000, 50}, 0, 0x10000, false},
      {{5, MAX}, {0x10000, 1}, 0, 0x10000, true},
  };
  // In the last two rows the constant term overflows, 2^16 * 2^16. Subtracting 50 * 2^16 from 100
  // underflows first at the top, so that row expects underflow; in the other row the top passes
  // and the overflow is reported.
  for (const Case& c : cases) {
    const Pol original = pol(c.start);
    Pol p = original;
    const Pol arg = pol(c.p);
    try {
      if (c.c == 0)
        p.safeAdd(arg, c.d);
      else if (c.c == 1)
        p.safeSubtract(arg, c.d);
      else
        p.safeSubtract(arg, c.d, c.c);
      // Reached when no exception was thrown, which is a failure for each row.
      ADD_FAILURE() << "no error for " << show(original) << " and "
                    << show(arg);
    } catch (error::NumericOverflow&) {
      EXPECT_TRUE(c.overflow) << show(original) << " and " << show(arg);
    } catch (error::NumericUnderflow&) {
      EXPECT_FALSE(c.overflow) << show(original) << " and " << show(arg);
    }
    EXPECT_EQ(p, original) << show(original) << " became " << show(p);
    EXPECT_EQ(p.size(), original.size());
  }
}

TEST(Polynomial, SafeSubtractStripsTopZeros) {
  Pol p = pol({1, 1});
  p.safeSubtract(pol({0, 1}), 0);
  EXPECT_EQ(coefficients(p), (Coefficients{1}));
  p = pol({10, 10, 6});
  // Subtracts 3 times {3, 2} shifted by 1, that is {0, 9, 6}. The top coefficient becomes 0 and is
  // removed, leaving {10, 1}.
  p.safeSubtract(pol({3, 2}), 1, 3);
  EXPECT_EQ(coefficients(p), (Coefficients{10, 1}));
  p.safeSubtract(p, 0);
  EXPECT_TRUE(p.isZero());
  p = pol({4, 4});
  p.safeSubtract(p, 0, 1);
  EXPECT_TRUE(p.isZero());
  p = pol({4});
  p.safeSubtract(Pol(), 7, 9);
  EXPECT_EQ(coefficients(p), (Coefficients{4}));
}

TEST(Polynomial, AddThenSubtractGivesBackRandomPolynomials) {
  std::mt19937 gen(31);
  std::uniform_int_distribution<ulong32> coefficient(0, 1000);
  for (int round = 0; round < 500; ++round) {
    Coefficients a(round % 6), b(1 + round % 4);
    for (ulong32& x : a) x = coefficient(gen);
    for (ulong32& x : b) x = coefficient(gen);
    // Makes the leading coefficient nonzero, so p has a definite degree and the shifted sum is
    // expected to reach p.degree() + d.
    b.back() += 1;
    const polynomials::Degree d = gen() % 4;
    const ulong32 c = 1 + gen() % 5;
    const Pol original = pol(a), p = pol(b);
    Pol s = original;
    for (ulong32 k = 0; k < c; ++k) s.safeAdd(p, d);
    // Nothing can cancel in a sum of unsigned values this small. A zero original counts as 0 here
    // instead of being asked for its degree.
    ASSERT_EQ(s.degree(), std::max<ulong32>(
        original.isZero() ? 0 : original.degree(), p.degree() + d));
    Pol t = s;
    // One subtraction of the multiple c must undo c separate additions, just as c single
    // subtractions do below.
    t.safeSubtract(p, d, c);
    ASSERT_EQ(t, original) << show(original) << " " << show(p) << " " << d;
    for (ulong32 k = 0; k < c; ++k) s.safeSubtract(p, d);
    ASSERT_EQ(s, original) << show(original) << " " << show(p) << " " << d;
  }
}

TEST(Polynomial, UnguardedArithmeticWrapsAndStrips) {
  Pol p = pol({1, 0x80000000u});
  // The top sum is 2^31 + 2^31 = 2^32, which wraps to 0 and is stripped.
  p += pol({0, 0x80000000u});
  EXPECT_EQ(coefficients(p), (Coefficients{1}));
  p += p;
  EXPECT_EQ(coefficients(p), (Coefficients{2}));
  p += Pol();
  EXPECT_EQ(coefficients(p), (Coefficients{2}));

  Pol s = pol({1, 1});
  // Replaces s by the argument minus s: {1} - {1, 1} = {0, -1}, where -1 wraps to MAX. Subtracting
  // that from zero then gives {0, 1}.
  s.subtract_from(pol({1}));
  EXPECT_EQ(coefficients(s), (Coefficients{0, MAX}));
  s.subtract_from(Pol());
  EXPECT_EQ(coefficients(s), (Coefficients{0, 1}));
  s.subtract_from(pol({3, 1, 4}));
  EXPECT_EQ(coefficients(s), (Coefficients{3, 0, 4}));
  s.subtract_from(s);
  EXPECT_TRUE(s.isZero());
}

TEST(Polynomial, ProductsStripWrappedTopCoefficients) {
  const Pol onePlusQ = pol({1, 1});
  EXPECT_EQ(coefficients(onePlusQ * onePlusQ), (Coefficients{1, 2, 1}));
  EXPECT_TRUE((onePlusQ * Pol()).isZero());
  EXPECT_TRUE((Pol() * onePlusQ).isZero());
  // 2^16 * 2^16 wraps to 0 at the top.
  const Pol big = pol({0, 0x10000});
  EXPECT_EQ(big * big, Pol());
  EXPECT_TRUE((big * big).isZero());
  // The square is 1 + 2^17 q + 2^32 q^2; the last term wraps away, so the degree drops to 1.
  const Pol mixed = pol({1, 0x10000});
  EXPECT_EQ(coefficients(mixed * mixed), (Coefficients{1, 0x20000}));
  EXPECT_EQ((mixed * mixed).degree(), 1u);
}

TEST(Polynomial, CompareTable) {
  struct Case {
    Coefficients p, q;
    bool before;
  };
  // The lower degree comes first whatever the coefficients, with zero before the constants. At
  // equal degree the highest differing coefficient decides: {2, 1} precedes {1, 2} because 1 < 2
  // at the top.
  const Case cases[] = {
      {{}, {1}, true},         {{1}, {}, false},           {{}, {}, false},
      {{1}, {0, 1}, true},     {{0, 1}, {1}, false},       {{1, 2}, {2, 2}, true},
      {{2, 1}, {1, 2}, true},  {{1, 2}, {2, 1}, false},    {{3, 4}, {3, 4}, false},
      {{MAX}, {0, 1}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(polynomials::compare(pol(c.p), pol(c.q)), c.before)
        << show(pol(c.p)) << " " << show(pol(c.q));
}

TEST(Polynomial, CompareIsAStrictTotalOrder) {
  // The 27 triples include ones with zeros at the top, so degrees 0 to 2 and the zero polynomial
  // are covered. For two different polynomials exactly one direction must hold, and for equal ones
  // neither.
  std::vector<Pol> all;
  for (ulong32 a = 0; a < 3; ++a)
    for (ulong32 b = 0; b < 3; ++b)
      for (ulong32 c = 0; c < 3; ++c) all.push_back(pol({a, b, c}));
  for (const Pol& p : all)
    for (const Pol& q : all) {
      const bool pq = polynomials::compare(p, q);
      const bool qp = polynomials::compare(q, p);
      ASSERT_EQ(pq || qp, p != q) << show(p) << " " << show(q);
      ASSERT_FALSE(pq && qp) << show(p) << " " << show(q);
    }
}

}  // namespace
}  // namespace kalvor
