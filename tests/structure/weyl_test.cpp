/*
 * Checks Weyl group elements and their multiplication tables against small cases worked by hand,
 * textbook orders and root counts, and algebraic identities on random elements. An element is a
 * row of pieces, piece j being a row number in transducer j, so the helpers can write one down,
 * print it or draw it at random piece by piece. One table of Lie types drives the tests of orders,
 * products and root data. The later tests add a twist d of the generators and follow twisted
 * involutions through commutation, reduction to a word and replay. Random tests use fixed seeds,
 * so a failure repeats.
 */
#include "weyl.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hashtable.h"
#include "lietype.h"
#include "prerootdata.h"
#include "rootdata.h"
#include "structure/cartan_matrices.h"
#include "weylsize.h"

namespace kalvor {
namespace {

using weyl::Generator;
using weyl::WeylElt;
using weyl::WeylGroup;
using weyl::WeylInterface;
using weyl::WeylWord;

// Without d the group behaves as if the twist were the identity; ClassesInA2AndB2 relies on that
// for its plain group.
WeylGroup group(char letter, unsigned n, const WeylInterface* d = nullptr) {
  return WeylGroup(testing::bourbakiCartan(letter, n), d);
}

// The element with the given first pieces, the others 0.
WeylElt elt(std::initializer_list<unsigned> pieces) {
  // The list must hold no more than 16 pieces, as the index is not checked.
  WeylElt w;
  unsigned i = 0;
  for (unsigned p : pieces) w[i++] = p;
  return w;
}

std::string show(const WeylElt& w, unsigned rank) {
  std::ostringstream s;
  s << "(";
  // The pieces are bytes, so the cast makes them print as numbers and not as characters: elt({1,
  // 2}) with rank 2 gives (1,2).
  for (unsigned i = 0; i < rank; ++i) s << (i ? "," : "") << unsigned(w[i]);
  s << ")";
  return s.str();
}

// Every choice of rows is a valid element, since the order is the product of the row counts, so
// each piece can be drawn by itself. The random source is passed by reference and moves on by one
// draw per piece.
WeylElt randomElt(const WeylGroup& W, std::mt19937& rng) {
  WeylElt w;
  for (unsigned j = 0; j < W.rank(); ++j)
    w[j] = rng() % W.transducer(j).size();
  return w;
}

std::vector<unsigned> rowCounts(const WeylGroup& W) {
  std::vector<unsigned> rows;
  for (unsigned j = 0; j < W.rank(); ++j) rows.push_back(W.transducer(j).size());
  return rows;
}

ulong32 factorial(ulong32 n) { return n <= 1 ? 1 : n * factorial(n - 1); }

TEST(WeylGroup, TorusHasTheTrivialGroup) {
  // The braces matter: with round brackets this line would declare a function instead of a group.
  const WeylGroup W{matrix::Matrix<int>()};
  EXPECT_EQ(W.rank(), 0u);
  EXPECT_EQ(W.order().toUlong(), 1u);
  EXPECT_EQ(W.maxLength(), 0u);
  EXPECT_EQ(W.longest(), weyl::Identity);
  EXPECT_TRUE(W.word(W.longest()).empty());
  EXPECT_TRUE(W.reflections().empty());
  EXPECT_EQ(W.involutionLength(weyl::Identity), 0u);
}

TEST(WeylGroup, A1Tables) {
  const WeylGroup W = group('A', 1);
  const weyl::Transducer& t = W.transducer(0);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t.shift(0, 0), 1);
  EXPECT_EQ(t.shift(1, 0), 0);
  EXPECT_EQ(t.out(0, 0), weyl::UndefGenerator);
  EXPECT_EQ(t.out(1, 0), weyl::UndefGenerator);
  EXPECT_EQ(W.order().toUlong(), 2u);
  EXPECT_EQ(W.maxLength(), 1u);
  EXPECT_EQ(W.longest(), elt({1}));
}

TEST(WeylGroup, A2Tables) {
  const WeylGroup W = group('A', 2);
  const weyl::Transducer& t = W.transducer(1);
  const Generator U = weyl::UndefGenerator;
  ASSERT_EQ(t.size(), 3u);
  const WeylWord words[] = {{}, {1}, {1, 0}};
  // If s leaves row x unchanged, out holds the generator handed on to the next lower transducer;
  // otherwise it is undefined. From row 2, with word 1 0, multiplying by 1 gives 1 0 1 = 0 1 0, so
  // the row stays 2 and 0 is handed on.
  const unsigned shift[3][2] = {{0, 1}, {2, 0}, {1, 2}};
  const Generator out[3][2] = {{0, U}, {U, U}, {U, 0}};
  for (unsigned x = 0; x < 3; ++x) {
    EXPECT_EQ(t.word(x), words[x]) << x;
    EXPECT_EQ(t.length(x), x);
    for (unsigned s = 0; s < 2; ++s) {
      EXPECT_EQ(t.shift(x, s), shift[x][s]) << x << s;
      EXPECT_EQ(t.out(x, s), out[x][s]) << x << s;
    }
  }
  // The longest element takes the last row of each transducer: lengths 1 and 2 add up to 3, and
  // the row counts 2 and 3 multiply to the order 6.
  EXPECT_EQ(W.longest(), elt({1, 2}));
  EXPECT_EQ(W.maxLength(), 3u);
  EXPECT_EQ(W.order().toUlong(), 6u);
}

TEST(WeylGroup, InternalNumberingOfB2AndG2) {
  // Inside, the two nodes are numbered the other way round. Transducer 0 has two rows, so
  // transducer 1 needs 4 for the order 8 of B2 and 6 for the order 12 of G2.
  for (char letter : {'B', 'G'}) {
    const WeylGroup W = group(letter, 2);
    EXPECT_EQ(W.toOutside(0), 1) << letter;
    EXPECT_EQ(W.toOutside(1), 0) << letter;
    EXPECT_EQ(W.toInternal(1), 0) << letter;
    EXPECT_EQ(W.transducer(1).size(), letter == 'B' ? 4u : 6u);
  }
}

TEST(WeylGroup, TransducerRowCounts) {
  struct Case {
    char letter;
    unsigned n;
    std::vector<unsigned> rows;
  };
  // The row counts multiply to the order of the group, for example 2 * 3 * 8 * 24 = 1152 for F4.
  // The lower case letter must give the same table as the capital.
  const std::vector<Case> cases = {
      {'A', 1, {2}},
      {'A', 5, {2, 3, 4, 5, 6}},
      {'B', 4, {2, 4, 6, 8}},
      {'C', 5, {2, 4, 6, 8, 10}},
      {'D', 4, {2, 2, 6, 8}},
      {'D', 7, {2, 2, 6, 8, 10, 12, 14}},
      {'E', 6, {2, 2, 3, 10, 16, 27}},
      {'E', 7, {2, 2, 3, 10, 16, 27, 56}},
      {'E', 8, {2, 2, 3, 10, 16, 27, 56, 240}},
      {'F', 4, {2, 3, 8, 24}},
      {'f', 4, {2, 3, 8, 24}},
      {'G', 2, {2, 6}},
      {'A', 16, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowCounts(group(c.letter, c.n)), c.rows) << c.letter << c.n;
}

// Row words begin with their own generator and row lengths never decrease.
TEST(WeylGroup, TransducerRowsAreMinimalRepresentatives) {
  const WeylGroup W = group('E', 8);
  for (unsigned r = 0; r < W.rank(); ++r) {
    const weyl::Transducer& t = W.transducer(r);
    // Row 0 is the empty word and has no first letter, so the loop starts at 1.
    for (unsigned x = 1; x < t.size(); ++x) {
      ASSERT_EQ(t.word(x).size(), t.length(x));
      EXPECT_EQ(t.word(x)[0], r) << r << " " << x;
      EXPECT_LE(t.length(x - 1), t.length(x)) << r << " " << x;
    }
  }
}

// Elements hold 16 pieces of one byte each: more generators, or a
// transducer of 255 rows or more (a matrix of infinite type), are refused.
TEST(WeylGroup, RefusesTablesThatDoNotFit) {
  EXPECT_NO_THROW(group('B', 16));
  EXPECT_THROW(group('A', 17), std::length_error);
  EXPECT_THROW(group('D', 24), std::length_error);

  // Three nodes, each joined to the other two. The rank is well within 16, so only the number of
  // rows can cause the refusal.
  matrix::Matrix<int> affineA2(3, 3);
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = 0; j < 3; ++j) affineA2(i, j) = i == j ? 2 : -1;
  // With round brackets the statement would declare a variable called affineA2 and would not build
  // a group from the matrix.
  EXPECT_THROW(WeylGroup{affineA2}, std::length_error);
}

TEST(WeylElt, ComparesBytewiseNotByLength) {
  // In A2 the left element has length 2 and the right one length 1, yet the first piece decides.
  EXPECT_LT(elt({0, 2}), elt({1, 0}));
  EXPECT_LT(elt({1, 0}), elt({1, 1}));
  EXPECT_FALSE(elt({1, 1}) < elt({1, 1}));
  // The two differ only in the last of the 16 pieces, so a comparison that stops early would miss
  // it. Read as a signed byte, 200 would be -56 and come first.
  EXPECT_LT(elt({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
            elt({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}));
  EXPECT_NE(elt({0, 2}), elt({2, 0}));
  EXPECT_EQ(WeylElt(), weyl::Identity);
}

TEST(WeylElt, A2Multiplication) {
  const WeylGroup W = group('A', 2);
  WeylElt w;
  // Each call returns the change in length. The last of the three steps turns 1 0 1 into 0 1 0:
  // piece 1 stays at row 2 and the 0 handed on moves piece 0 to row 1.
  EXPECT_EQ(W.multIn(w, 1), 1);
  EXPECT_EQ(w, elt({0, 1}));
  EXPECT_EQ(W.multIn(w, 0), 1);
  EXPECT_EQ(w, elt({0, 2}));
  EXPECT_EQ(W.multIn(w, 1), 1);
  EXPECT_EQ(w, elt({1, 2}));
  EXPECT_EQ(W.word(w), (WeylWord{0, 1, 0}));

  WeylElt v = elt({0, 2});
  EXPECT_EQ(W.leftMultIn(v, 0), 1);
  EXPECT_EQ(v, elt({1, 2}));
  // Descents are taken on the left: the word of this element is 1 0, so it can be shortened by 1
  // but not by 0.
  EXPECT_TRUE(W.hasDescent(1, elt({0, 2})));
  EXPECT_FALSE(W.hasDescent(0, elt({0, 2})));
}

TEST(WeylElt, IdentityAndGenerators) {
  const WeylGroup W = group('B', 3);
  EXPECT_EQ(W.length(weyl::Identity), 0u);
  EXPECT_TRUE(W.word(weyl::Identity).empty());
  EXPECT_EQ(W.leftDescent(weyl::Identity), weyl::UndefGenerator);
  EXPECT_EQ(W.inverse(weyl::Identity), weyl::Identity);
  // genIn takes an inside number, while word and leftDescent answer in outside numbers, hence the
  // conversions.
  for (Generator s = 0; s < 3; ++s) {
    EXPECT_EQ(W.length(W.genIn(s)), 1u);
    EXPECT_EQ(W.word(W.genIn(s)), WeylWord{W.toOutside(s)});
    EXPECT_EQ(W.leftDescent(W.genIn(s)), W.toOutside(s));
  }
  EXPECT_EQ(W.inverse(W.longest()), W.longest());
}

TEST(WeylElt, MultiplicationByWords) {
  const WeylGroup W = group('A', 3);
  WeylElt w;
  // For a word the result is the change in length minus the number of letters: 4 - 4 = 0 for this
  // reduced word, and 0 - 2 = -2 for the word 0 0 below.
  EXPECT_EQ(W.multIn(w, WeylWord{0, 1, 0, 2}), 0);
  EXPECT_EQ(W.length(w), 4u);
  WeylElt e;
  EXPECT_EQ(W.multIn(e, WeylWord{0, 0}), -2);
  EXPECT_EQ(e, weyl::Identity);

  // the word constructor multiplies outside letters in order
  const WeylGroup B = group('B', 3);
  WeylElt x;
  B.mult(x, WeylWord{2, 1, 0, 1});
  EXPECT_EQ(WeylElt(WeylWord{2, 1, 0, 1}, B), x);
  EXPECT_EQ(B.length(x), 4u);
}

TEST(WeylElt, Translation) {
  const WeylGroup W = group('A', 2);
  // Each generator s is replaced by the entry at s, so generator 1 becomes generator 0.
  EXPECT_EQ(W.translation(elt({0, 1}), WeylInterface{1, 0}), elt({1, 0}));
  std::mt19937 rng(7);
  const WeylGroup E = group('E', 6);
  const WeylInterface identity{0, 1, 2, 3, 4, 5};
  // Exchanges 0 with 5 and 2 with 4. It keeps the diagram, so reduced words stay reduced and
  // lengths do not change.
  const WeylInterface symmetry{5, 1, 4, 3, 2, 0};
  for (unsigned k = 0; k < 100; ++k) {
    const WeylElt w = randomElt(E, rng);
    EXPECT_EQ(E.translation(w, identity), w) << show(w, 6);
    // the diagram symmetry is an involutive automorphism
    const WeylElt v = E.translation(w, symmetry);
    EXPECT_EQ(E.length(v), E.length(w)) << show(w, 6);
    EXPECT_EQ(E.translation(v, symmetry), w) << show(w, 6);
  }
}

TEST(WeylElt, NumberingByIntegers) {
  const WeylGroup W = group('F', 4);
  EXPECT_EQ(W.toUlong(weyl::Identity), 0u);
  // The numbers run from 0 to the order less 1, and the longest element, with the last row in
  // every piece, gets the last one: 1152 - 1.
  EXPECT_EQ(W.toUlong(W.longest()), 1151u);
  for (ulong32 n = 0; n < 1152; n += 7) EXPECT_EQ(W.toUlong(W.toWeylElt(n)), n);
  std::mt19937 rng(3);
  const WeylGroup E = group('E', 8);
  for (unsigned k = 0; k < 100; ++k) {
    const WeylElt w = randomElt(E, rng);
    EXPECT_EQ(E.toWeylElt(E.toUlong(w)), w) << show(w, 8);
  }
}

// mult(w, v) with v the same object as w must square w.
TEST(WeylElt, ProductWithItself) {
  std::mt19937 rng(11);
  for (char letter : {'B', 'D', 'E'}) {
    const WeylGroup W = group(letter, 6);
    for (unsigned k = 0; k < 50; ++k) {
      const WeylElt w = randomElt(W, rng);
      // Here the right factor w is a separate object that the product leaves alone, which gives
      // the value the two aliased products must match.
      WeylElt square = w;
      W.mult(square, w);
      WeylElt aliased = w;
      W.mult(aliased, aliased);
      EXPECT_EQ(aliased, square) << letter << " " << show(w, 6);
      WeylElt left = w;
      W.leftMult(left, left);
      EXPECT_EQ(left, square) << letter << " " << show(w, 6);
    }
  }
}

// One row of expected values, shared by the tests of orders, of random elements and of root data.
struct TypeCase {
  lietype::LieType type;
  ulong32 order;     // textbook order of the Weyl group
  ulong32 positive;  // number of positive roots
};

std::string name(const lietype::LieType& lt) {
  std::string s;
  for (const auto& t : lt) {
    if (!s.empty()) s += ".";
    // to_string makes this a joining of text; adding the bare number to the letter would be
    // integer arithmetic. A3 and D4 give "A3.D4".
    s += t.first + std::to_string(t.second);
  }
  return s;
}

// Every simple type of rank 1 to 8, and some products.
std::vector<TypeCase> typeCases() {
  // The orders are (n+1)! for A, 2^n n! for B and C, and 2^(n-1) n! for D; D4 gives 8 * 24 = 192
  // with 4 * 3 = 12 positive roots. Starting C at 3 and D at 4 leaves out C2 and D3, whose groups
  // are those of B2 and A3.
  std::vector<TypeCase> cases;
  for (ulong32 n = 1; n <= 8; ++n)
    cases.push_back({{{'A', n}}, factorial(n + 1), n * (n + 1) / 2});
  for (ulong32 n = 2; n <= 8; ++n)
    cases.push_back({{{'B', n}}, (1u << n) * factorial(n), n * n});
  for (ulong32 n = 3; n <= 8; ++n)
    cases.push_back({{{'C', n}}, (1u << n) * factorial(n), n * n});
  for (ulong32 n = 4; n <= 8; ++n)
    cases.push_back({{{'D', n}}, (1u << (n - 1)) * factorial(n), n * (n - 1)});
  cases.push_back({{{'E', 6}}, 51840, 36});
  cases.push_back({{{'E', 7}}, 2903040, 63});
  cases.push_back({{{'E', 8}}, 696729600, 120});
  cases.push_back({{{'F', 4}}, 1152, 24});
  cases.push_back({{{'G', 2}}, 12, 6});
  cases.push_back({{{'A', 1}, {'A', 1}}, 4, 2});
  // In a product the orders multiply and the numbers of positive roots add up.
  cases.push_back({{{'G', 2}, {'B', 3}}, 12 * 48, 6 + 9});
  cases.push_back({{{'A', 3}, {'D', 4}, {'A', 1}}, 24 * 192 * 2, 6 + 12 + 1});
  cases.push_back({{{'C', 2}, {'A', 2}, {'F', 4}}, 8 * 6 * 1152, 4 + 3 + 24});
  return cases;
}

TEST(WeylGroup, OrdersLengthsAndReflectionsOfAllTypes) {
  for (const TypeCase& c : typeCases()) {
    SCOPED_TRACE(name(c.type));
    const WeylGroup W(testing::bourbakiCartan(c.type));
    size::SizeType<signed char> formula;
    weylsize::weylSize(formula, c.type);

    EXPECT_EQ(W.order().toUlong(), c.order);
    EXPECT_EQ(formula.toUlong(), c.order);
    // A third way to the order, after the group's own value and the formula from the type, so a
    // wrong table shows up even if order() is right.
    ulong32 product = 1;
    for (unsigned rows : rowCounts(W)) product *= rows;
    EXPECT_EQ(product, c.order);

    // Each positive root has one reflection, and the longest element makes every positive root
    // negative, so the three numbers must agree.
    EXPECT_EQ(W.maxLength(), c.positive);
    EXPECT_EQ(W.length(W.longest()), c.positive);
    EXPECT_EQ(W.reflections().size(), c.positive);
  }
}

// Identities on random elements (fixed seed): inverses, reduced words, left
// multiplication against the product, descents.
TEST(WeylElt, PropertiesOnRandomElements) {
  // One random source runs through all types, so adding or moving a type changes the elements
  // drawn for those after it.
  std::mt19937 rng(20240601);
  for (const TypeCase& c : typeCases()) {
    const WeylGroup W(testing::bourbakiCartan(c.type));
    const unsigned n = W.rank();
    for (unsigned k = 0; k < 40; ++k) {
      const WeylElt w = randomElt(W, rng);
      // Needs n > 0, which holds because the table has no pure torus.
      const Generator s = rng() % n;
      SCOPED_TRACE(name(c.type) + " w = " + show(w, n) +
                   " s = " + std::to_string(s));

      WeylElt x = W.inverse(w);
      EXPECT_EQ(W.length(x), W.length(w));
      W.mult(x, w);
      EXPECT_EQ(x, weyl::Identity);
      EXPECT_EQ(W.inverse(W.inverse(w)), w);

      const WeylWord ww = W.word(w);
      EXPECT_EQ(ww.size(), W.length(w));
      EXPECT_EQ(WeylElt(ww, W), w);

      WeylElt left = w;
      const int sign = W.leftMult(left, s);
      // leftMult takes the outside number s but genIn an inside one; without the conversion the
      // two sides would use different generators.
      WeylElt product = W.genIn(W.toInternal(s));
      W.mult(product, w);
      EXPECT_EQ(left, product);
      EXPECT_EQ(int(W.length(left)) - int(W.length(w)), sign);
      // w has s as a left descent exactly when multiplying by s on the left shortens it.
      EXPECT_EQ(W.hasDescent(s, w), sign < 0);

      WeylElt right = w;
      const int first = W.mult(right, s);
      EXPECT_EQ(int(W.length(right)) - int(W.length(w)), first);
      // A generator is its own inverse, so the second product undoes the first and its length
      // change has the opposite sign. The same holds below for left, which must be compared with
      // product before it is changed back.
      EXPECT_EQ(W.mult(right, s), -first);
      EXPECT_EQ(right, w);
      EXPECT_EQ(W.leftMult(left, s), -sign);
      EXPECT_EQ(left, w);

      // (w*v)*u = w*(v*u)
      const WeylElt v = randomElt(W, rng);
      const WeylElt u = randomElt(W, rng);
      // mult overwrites its first argument, so the products are built in copies and w, v and u
      // keep their values.
      WeylElt wv = w;
      W.mult(wv, v);
      W.mult(wv, u);
      WeylElt vu = v;
      W.mult(vu, u);
      WeylElt wvu = w;
      W.mult(wvu, vu);
      EXPECT_EQ(wv, wvu);
    }
  }
}

// Numbers of elements of each length: the coefficients of the product of
// (1 + q + ... + q^(d-1)) over the degrees d of the group.
TEST(WeylGroup, LengthDistributionMatchesTheDegrees) {
  struct Case {
    char letter;
    unsigned n;
    std::vector<unsigned> degrees;
  };
  const std::vector<Case> cases = {
      {'A', 4, {2, 3, 4, 5}},     {'B', 4, {2, 4, 6, 8}},
      {'D', 5, {2, 4, 5, 6, 8}},  {'E', 6, {2, 5, 6, 8, 9, 12}},
      {'F', 4, {2, 6, 8, 12}},    {'G', 2, {2, 6}},
  };
  for (const Case& c : cases) {
    std::vector<ulong32> expected{1};
    // Multiplies the polynomial so far by 1 + q + ... + q^(d-1), which adds d - 1 to its degree.
    // For G2 the list goes from 1 to 1 1 and then to 1 2 2 2 2 2 1, whose sum is the order 12.
    for (unsigned d : c.degrees) {
      std::vector<ulong32> next(expected.size() + d - 1, 0);
      for (unsigned i = 0; i < expected.size(); ++i)
        for (unsigned j = 0; j < d; ++j) next[i + j] += expected[i];
      expected.swap(next);
    }
    const WeylGroup W = group(c.letter, c.n);
    // Lengths run from 0 to maxLength, so one more slot is needed. The loop goes through all
    // numbers below the order and thus meets each element once.
    std::vector<ulong32> count(W.maxLength() + 1, 0);
    for (ulong32 k = 0; k < W.order().toUlong(); ++k)
      ++count[W.length(W.toWeylElt(k))];
    EXPECT_EQ(count, expected) << c.letter << c.n;
  }
}

// The simply connected root datum of lt.
rootdata::RootDatum rootDatum(const lietype::LieType& lt) {
  latticetypes::WeightList b;
  matrix::initBasis(b, lietype::rank(lt));
  return rootdata::RootDatum(prerootdata::PreRootDatum(lt, b));
}

// The group of a root datum's Cartan matrix, torus factors included, has
// the datum's positive roots as maximal length and the order of its type.
TEST(WeylGroup, GroupsOfRootData) {
  std::vector<lietype::LieType> types;
  for (const TypeCase& c : typeCases()) types.push_back(c.type);
  // A torus factor adds to the rank of the datum but not to its Cartan matrix, so the group must
  // have the semisimple rank. A pure torus leaves an empty matrix and the trivial group.
  types.push_back({{'A', 1}, {'T', 1}});
  types.push_back({{'T', 2}, {'B', 3}});
  types.push_back({{'G', 2}, {'T', 1}, {'A', 2}});
  types.push_back({{'T', 3}});
  for (const lietype::LieType& lt : types) {
    SCOPED_TRACE(name(lt));
    const rootdata::RootDatum rd = rootDatum(lt);
    const WeylGroup W(rd.cartanMatrix());
    size::SizeType<signed char> formula;
    weylsize::weylSize(formula, lt);
    EXPECT_EQ(W.rank(), lietype::semisimpleRank(lt));
    EXPECT_EQ(W.maxLength(), rd.numPosRoots());
    EXPECT_EQ(W.order().toUlong(), formula.toUlong());
  }
}

// The action on weights agrees with the matrix of the word, and w0 sends
// 2rho to -2rho.
TEST(WeylElt, ActionOnWeights) {
  std::mt19937 rng(17);
  const std::vector<lietype::LieType> types = {
      {{'A', 3}}, {{'B', 4}}, {{'G', 2}, {'T', 1}}, {{'E', 6}}, {{'F', 4}}};
  for (const lietype::LieType& lt : types) {
    const rootdata::RootDatum rd = rootDatum(lt);
    const WeylGroup W(rd.cartanMatrix());

    // The longest element exchanges positive and negative roots, so their sum changes sign.
    latticetypes::LatticeElt minus = rd.twoRho();
    for (int& x : minus) x = -x;
    EXPECT_EQ(W.imageBy(rd, W.longest(), rd.twoRho()), minus) << name(lt);

    for (unsigned k = 0; k < 20; ++k) {
      const WeylElt w = randomElt(W, rng);
      latticetypes::LatticeElt v(rd.rank());
      // Coordinates lie between -5 and 5. The cast comes before the subtraction, as an unsigned
      // value would wrap below zero.
      for (int& x : v) x = int(rng() % 11) - 5;
      matrix::Matrix<int> M;
      rootdata::toMatrix(M, W.word(w), rd);
      latticetypes::LatticeElt expected(rd.rank());
      M.apply(expected, v);
      latticetypes::LatticeElt image = v;
      // act changes the vector in place, so it works on a copy and v stays the input of the matrix
      // product.
      W.act(rd, w, image);
      EXPECT_EQ(image, expected) << name(lt) << " " << show(w, W.rank());
    }
  }
}

/*****************************************************************************
                      Twisted involutions and conjugacy
 *****************************************************************************/

TEST(TwistedInvolution, SmallExpressions) {
  struct Case {
    const char* name;
    char letter;
    unsigned n;
    WeylInterface twist;
    WeylElt w;
    // Steps from w down to the identity. An entry s >= 0 is a product with s alone and ~s a
    // twisted conjugation, so {-1, 1} means conjugate by 0, then multiply by 1. Read backwards
    // without the signs, it gives the word 1 0 in out.
    std::vector<signed char> expr;
    WeylWord out;
  };
  const std::vector<Case> cases = {
      {"identity", 'A', 3, {0, 1, 2}, weyl::Identity, {}, {}},
      {"A1 s0", 'A', 1, {0}, elt({1}), {0}, {0}},
      {"A2 w0", 'A', 2, {0, 1}, elt({1, 2}), {-1, 1}, {1, 0}},
      {"A2 w0 twisted", 'A', 2, {1, 0}, elt({1, 2}), {0, -2}, {1, 0}},
      {"B2 w0", 'B', 2, {0, 1}, elt({1, 3}), {1, -1, 1}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WeylGroup W = group(c.letter, c.n, &c.twist);
    EXPECT_EQ(W.involution_expr(c.w), c.expr);
    EXPECT_EQ(W.involutionLength(c.w), c.expr.size());
    // The stray letter shows that involutionOut replaces what the word held before.
    WeylWord out{7};
    W.involutionOut(out, c.w);
    EXPECT_EQ(out, c.out);
  }
}

TEST(TwistedInvolution, CommutationWithTheIdentity) {
  const WeylInterface twist{2, 1, 0};
  const WeylGroup W = group('A', 3, &twist);
  // At the identity the condition s*x = x*d(s) becomes s = d(s), which holds only for the middle
  // node.
  EXPECT_FALSE(W.hasTwistedCommutation(0, weyl::Identity));
  EXPECT_TRUE(W.hasTwistedCommutation(1, weyl::Identity));
  EXPECT_FALSE(W.hasTwistedCommutation(2, weyl::Identity));
}

TEST(TwistedInvolution, ClassesInA2AndB2) {
  const WeylInterface twist{1, 0};
  const WeylGroup twisted = group('A', 2, &twist);
  const WeylGroup plain = group('A', 2);
  std::vector<WeylElt> c;
  // Conjugating the identity by s gives s*d(s), here 0 1 and 1 0, while with the trivial twist s*s
  // falls back to the identity. The vector is reused, so each call must replace its contents.
  twisted.twistedConjugacyClass(c, weyl::Identity);
  EXPECT_EQ(c, (std::vector<WeylElt>{elt({0, 0}), elt({0, 2}), elt({1, 1})}));
  plain.twistedConjugacyClass(c, weyl::Identity);
  EXPECT_EQ(c, std::vector<WeylElt>{weyl::Identity});

  const std::vector<WeylElt> reflections = {elt({0, 1}), elt({1, 0}),
                                            elt({1, 2})};
  plain.conjugacyClass(c, elt({1, 0}));
  EXPECT_EQ(c, reflections);
  EXPECT_EQ(plain.reflections(), reflections);

  EXPECT_EQ(group('B', 2).reflections(),
            (std::vector<WeylElt>{elt({0, 1}), elt({0, 3}), elt({1, 0}),
                                  elt({1, 2})}));
}

TEST(TwistedInvolution, DualTwist) {
  // The dual twist is the twist followed by the node permutation s -> w0*s*w0. That is the flip in
  // A3, but the identity in B3 and D4, where w0 acts as -1. Applied twice it cancels, so the dual
  // of the dual has the first twist again.
  struct Case {
    char letter;
    unsigned n;
    WeylInterface twist;
    WeylInterface dual;
  };
  const std::vector<Case> cases = {
      {'A', 3, {0, 1, 2}, {2, 1, 0}},
      {'E', 6, {0, 1, 2, 3, 4, 5}, {5, 1, 4, 3, 2, 0}},
      {'D', 5, {0, 1, 2, 3, 4}, {0, 1, 2, 4, 3}},
      {'B', 3, {0, 1, 2}, {0, 1, 2}},
      {'D', 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {'A', 1, {0}, {0}},
      {'A', 3, {2, 1, 0}, {0, 1, 2}},
      {'D', 4, {0, 1, 3, 2}, {0, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    const WeylGroup W = group(c.letter, c.n, &c.twist);
    const WeylGroup dual(W, tags::DualTag());
    EXPECT_EQ(dual.twist(), c.dual) << c.letter << c.n;
    EXPECT_EQ(WeylGroup(dual, tags::DualTag()).twist(), c.twist);
    EXPECT_EQ(dual.longest(), W.longest());
    EXPECT_EQ(dual.toOutside(0), W.toOutside(0));
  }
}

TEST(TwistedInvolution, HashCodes) {
  struct Case {
    WeylElt w;
    unsigned hash;
  };
  // The values fit the sum of piece i times 13^(i+1), reduced modulo 256: elt({0, 2}) gives 2 *
  // 169 = 338, which leaves 82.
  const Case cases[] = {
      {weyl::Identity, 0}, {elt({1}), 13},     {elt({0, 1}), 169},
      {elt({1, 1}), 182},  {elt({0, 2}), 82},  {elt({0, 0, 1}), 149},
  };
  for (const Case& c : cases)
    EXPECT_EQ(weyl::TI_Entry(c.w).hashCode(256), c.hash) << show(c.w, 3);
  // a hash is below any power-of-two modulus
  EXPECT_LT(weyl::TI_Entry(elt({200, 9, 7, 33})).hashCode(1024), 1024u);
}

// Interning every element of E6: numbers in order of first appearance, all
// found again after the table has grown.
TEST(TwistedInvolution, EntriesInAHashTable) {
  const WeylGroup W = group('E', 6);
  std::vector<weyl::TI_Entry> pool;
  hashtable::HashTable<weyl::TI_Entry, ulong32> table(pool);
  const ulong32 n = W.order().toUlong();
  for (ulong32 k = 0; k < n; ++k)
    ASSERT_EQ(table.match(W.toWeylElt(k)), k);
  for (ulong32 k = 0; k < n; k += 97)
    EXPECT_EQ(table.find(W.toWeylElt(k)), k);
  // The longest element was entered last. Matching a known element returns its number and adds
  // nothing, so the pool still has n entries.
  EXPECT_EQ(table.match(W.longest()), n - 1);
  EXPECT_EQ(pool.size(), n);
}

// Twisted involutions reached from the identity by random Cayley steps
// (s*x when s*x = x*d(s)) and twisted conjugations: d(w) = w^-1, and
// replaying the reduction rebuilds w.
TEST(TwistedInvolution, ReductionRebuildsTheInvolution) {
  struct Case {
    char letter;
    unsigned n;
    WeylInterface twist;
  };
  const std::vector<Case> cases = {
      {'A', 5, {4, 3, 2, 1, 0}}, {'A', 4, {0, 1, 2, 3}},
      {'D', 5, {0, 1, 2, 4, 3}}, {'E', 6, {5, 1, 4, 3, 2, 0}},
      {'E', 7, {0, 1, 2, 3, 4, 5, 6}}, {'B', 4, {0, 1, 2, 3}},
  };
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    const WeylGroup W = group(c.letter, c.n, &c.twist);
    WeylElt w;
    for (unsigned k = 0; k < 60; ++k) {
      const Generator s = rng() % c.n;
      // Must be asked before w changes, since the answer decides whether the step is s*w or
      // s*w*d(s). Either one keeps w a twisted involution.
      const bool cayley = W.hasTwistedCommutation(s, w);
      W.leftMult(w, s);
      if (!cayley) W.mult(w, c.twist[s]);
      SCOPED_TRACE(std::string(1, c.letter) + std::to_string(c.n) +
                   " w = " + show(w, c.n));

      EXPECT_EQ(W.translation(w, c.twist), W.inverse(w));

      WeylWord out;
      W.involutionOut(out, w);
      EXPECT_EQ(out.size(), W.involutionLength(w));
      WeylElt x;
      // The same steps as above, but with the letters of the reduction, starting from the
      // identity.
      for (Generator t : out) {
        const bool step = W.hasTwistedCommutation(t, x);
        W.leftMult(x, t);
        if (!step) W.mult(x, c.twist[t]);
      }
      EXPECT_EQ(x, w);

      const std::vector<signed char> expr = W.involution_expr(w);
      // A fatal check, because the loop below uses the size of one list to index the other.
      ASSERT_EQ(expr.size(), out.size());
      // The expression runs opposite to the word, and ~ recovers the letter of a negative entry:
      // ~(-2) = 1.
      for (unsigned i = 0; i < expr.size(); ++i)
        EXPECT_EQ(expr[i] >= 0 ? expr[i] : ~expr[i],
                  out[out.size() - 1 - i]);

      // twisted conjugation by a random element stays in the class
      if (W.order().toUlong() > 51840) continue;
      const WeylElt v = randomElt(W, rng);
      WeylElt y = w;
      W.twistedConjugate(y, v);
      std::vector<WeylElt> cl;
      W.twistedConjugacyClass(cl, w);
      // The binary search depends on the class being sorted in the order of WeylElt.
      EXPECT_TRUE(std::binary_search(cl.begin(), cl.end(), y));
    }
  }
}

// Involution classes of S4: the identity, the 6 transpositions, the 3
// double transpositions.
TEST(TwistedInvolution, InvolutionClassesOfS4) {
  const WeylGroup W = group('A', 3);
  std::vector<WeylElt> c;
  W.conjugacyClass(c, W.genIn(0));
  EXPECT_EQ(c.size(), 6u);
  // Generators 0 and 2 commute, so their product is a double transposition. The longest element of
  // S4 is one as well, hence the same class size 3.
  WeylElt w = W.genIn(0);
  W.mult(w, W.genIn(2));
  W.twistedConjugacyClass(c, w);
  EXPECT_EQ(c.size(), 3u);
  W.conjugacyClass(c, W.longest());
  EXPECT_EQ(c.size(), 3u);
  W.conjugacyClass(c, weyl::Identity);
  EXPECT_EQ(c.size(), 1u);
}

}  // namespace
}  // namespace kalvor
