/*
 * Checks the Tits group, whose elements pair a torus part with coordinates mod 2 and a Weyl group
 * element, against independent calculations. For SL(n) elements are mapped to integer matrices and
 * products are compared there; for a table of other types the relations are checked with coroots
 * and coreflections taken from the root datum. RandomElements supplies repeatable input, and lift
 * and reduced carry torus parts to integer coordinates and back. The in-place multiplications
 * overwrite their argument, so a test copies the element first or relies on one step undoing the
 * last. The final tests cover the twist induced by an involution and the interning of elements in
 * a hash table.
 */
#include "tits.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "hashtable.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace {

using fixtures::name;
typedef matrix::Matrix<int> Matrix;
typedef tits::TorusPart TorusPart;
typedef tits::TitsElt TitsElt;
typedef weyl::Generator Generator;

// Bit i of word becomes coordinate i, and bits at or above rank are dropped: word 5 with rank 3
// sets coordinates 0 and 2.
TorusPart torusPart(ulong32 word, ulong32 rank) {
  TorusPart t(rank);
  for (unsigned i = 0; i < rank; ++i)
    if (word & (1u << i)) t.set(i);
  return t;
}

TorusPart reduced(const latticetypes::LatticeElt& v) { return TorusPart(v); }

// Picks the representative with entries 0 and 1. Integer maps may then be applied to it, since
// reducing their result mod 2 does not depend on the representative chosen.
latticetypes::LatticeElt lift(const TorusPart& t) {
  latticetypes::LatticeElt v(t.size());
  for (unsigned i = 0; i < t.size(); ++i) v[i] = t.test(i) ? 1 : 0;
  return v;
}

// Generators print from 1 and torus bit i counts 2^i, so the word 0, 1 with torus bits 0 and 2
// shows as "[12] t=5". The letters are single digits only up to rank 9.
std::string show(const TitsElt& a, const weyl::WeylGroup& W) {
  std::string s = "[";
  for (const Generator g : W.word(a.weylPart())) s += char('1' + g);
  s += "] t=" + std::to_string(a.torusPart().data().to_ulong());
  return s;
}

// Random elements: a random torus part and the element of a random word.
class RandomElements {
 public:
  // Keeps a reference, so G must outlive this object. The fixed seed makes a failing trial
  // repeatable.
  RandomElements(const tits::TitsGroup& G, unsigned seed)
      : d_G(G), d_gen(seed) {}

  weyl::WeylElt weylElt() {
    const weyl::WeylGroup& W = d_G.weylGroup();
    weyl::WeylWord ww;
    // A torus has no generators, and a distribution over 0 to -1 would be invalid; the empty word
    // then gives the identity.
    if (W.rank() > 0) {
      std::uniform_int_distribution<int> letter(0, W.rank() - 1);
      std::uniform_int_distribution<int> length(0, 12);
      // The length is drawn once, before the letters. The word need not be reduced, so repeated
      // letters may cancel and the element can be shorter than the word.
      for (int k = length(d_gen); k > 0; --k)
        ww.push_back(static_cast<Generator>(letter(d_gen)));
    }
    return weyl::WeylElt(ww, W);
  }

  TorusPart torus() {
    // Covers every torus part, for example words 0 to 7 in rank 3. The shift needs a rank below
    // 32.
    std::uniform_int_distribution<ulong32> word(0, (1u << d_G.rank()) - 1);
    return torusPart(word(d_gen), d_G.rank());
  }

  TitsElt element() {
    // Drawn in its own statement because C++ leaves the evaluation order of constructor arguments
    // open; two draws inside the call could give different elements on different compilers.
    const TorusPart t = torus();
    return TitsElt(t, weylElt());
  }

  Generator generator() {
    // Needs at least one simple root, since the upper bound would otherwise be -1.
    std::uniform_int_distribution<int> s(0, d_G.weylGroup().rank() - 1);
    return static_cast<Generator>(s(d_gen));
  }

 private:
  const tits::TitsGroup& d_G;
  std::mt19937 d_gen;
};

// The elementary element sigma_s.
TitsElt sigma(const tits::TitsGroup& G, Generator s) {
  // The rank alone gives a zero torus part. toInternal is needed because genIn takes the Weyl
  // group's internal numbering, while s is an outer number.
  return TitsElt(G.rank(), G.weylGroup().genIn(G.weylGroup().toInternal(s)));
}

// ---------------------------------------------------------------------------
// SL(n): the Tits group as a group of integer matrices. In the basis of
// fundamental weights the torus coordinate j is the coefficient of the
// coroot alpha_j^vee, and alpha_j^vee(-1) is the diagonal matrix with -1 at
// j and j + 1; sigma_j = exp(X_j) exp(-Y_j) exp(X_j) is the identity but for
// the block ((0, 1), (-1, 0)) on the coordinates j, j + 1.

Matrix torusMatrix(const TorusPart& t, unsigned n) {
  Matrix d = fixtures::identity(n);
  for (unsigned j = 0; j < t.size(); ++j)
    if (t.test(j)) {
      // Flips signs instead of storing -1 because neighbouring coroots share a diagonal entry.
      // With n = 3 and both bits set, entry 1 is flipped twice and the result is diag(-1, 1, -1).
      d(j, j) = -d(j, j);
      d(j + 1, j + 1) = -d(j + 1, j + 1);
    }
  return d;
}

// The block has determinant 1 and its square is -1 on coordinates j and j + 1, which is the
// torusMatrix of the single bit j.
Matrix sigmaMatrix(Generator j, unsigned n) {
  Matrix s = fixtures::identity(n);
  s(j, j) = s(j + 1, j + 1) = 0;
  s(j, j + 1) = 1;
  s(j + 1, j) = -1;
  return s;
}

Matrix sigmaInverseMatrix(Generator j, unsigned n) {
  // The matrix is a signed permutation matrix, hence orthogonal, so its transpose is its inverse.
  return sigmaMatrix(j, n).transposed();
}

// The image of t.sigma_w: t times the product of the sigma matrices of the
// reduced word of w.
Matrix image(const TitsElt& a, const weyl::WeylGroup& W, unsigned n) {
  // The torus factor stands on the left and the letters multiply on the right in word order,
  // matching the normal form t.sigma_w.
  Matrix m = torusMatrix(a.torusPart(), n);
  for (const Generator j : W.word(a.weylPart())) m *= sigmaMatrix(j, n);
  return m;
}

// The matrix image determines both the signs and the permutation, so equal matrices mean equal
// elements. This lets plain matrix multiplication decide whether prod, the four one-sided
// multiplications and the two torus crossings are right.
TEST(TitsGroup, IsTheGroupOfTitsMatricesInSLn) {
  for (unsigned n = 2; n <= 5; ++n) {
    const lietype::LieType lt{{'A', n - 1}};
    const rootdata::RootDatum rd = fixtures::simplyConnected(lt);
    const tits::TitsGroup G(rd, fixtures::identity(n - 1));
    const weyl::WeylGroup& W = G.weylGroup();
    RandomElements random(G, 100 + n);
    for (int trial = 0; trial < 200; ++trial) {
      const TitsElt a = random.element();
      const TitsElt b = random.element();
      const Generator s = random.generator();
      SCOPED_TRACE(testing::Message() << "SL(" << n << ") a = " << show(a, W)
                                      << " b = " << show(b, W) << " s = "
                                      << int(s));
      const Matrix ma = image(a, W, n);
      EXPECT_EQ(image(G.prod(a, b), W, n), ma * image(b, W, n));

      TitsElt c = a;
      G.sigma_mult(s, c);
      EXPECT_EQ(image(c, W, n), sigmaMatrix(s, n) * ma);
      c = a;
      G.sigma_inv_mult(s, c);
      EXPECT_EQ(image(c, W, n), sigmaInverseMatrix(s, n) * ma);
      c = a;
      G.mult_sigma(c, s);
      EXPECT_EQ(image(c, W, n), ma * sigmaMatrix(s, n));
      c = a;
      G.mult_sigma_inv(c, s);
      EXPECT_EQ(image(c, W, n), ma * sigmaInverseMatrix(s, n));

      // sigma_w . x = w(x) . sigma_w and x . sigma_w = sigma_w . w^-1(x).
      const TorusPart x = random.torus();
      // An element with zero torus part, so this is the matrix of sigma_w alone.
      const Matrix sw = image(TitsElt(n - 1, a.weylPart()), W, n);
      EXPECT_EQ(sw * torusMatrix(x, n),
                torusMatrix(G.pull_across(a.weylPart(), x), n) * sw);
      EXPECT_EQ(torusMatrix(x, n) * sw,
                sw * torusMatrix(G.push_across(x, a.weylPart()), n));
    }
  }
}

// ---------------------------------------------------------------------------
// Relations checked on groups of several types and lattices.

struct Group {
  lietype::LieType type;
  bool adjoint;
};

// The types give products of two simple reflections of order 2, 3, 4 and 6. The factor T1 makes
// the lattice rank exceed the number of generators, which separates code using rd.rank() from code
// using W.rank().
const Group groups[] = {
    {{{'A', 1}}, false}, {{{'A', 1}}, true},  {{{'A', 3}}, true},
    {{{'B', 2}}, false}, {{{'B', 2}}, true},  {{{'B', 3}}, false},
    {{{'C', 3}}, true},  {{{'D', 4}}, false}, {{{'D', 4}}, true},
    {{{'G', 2}}, false}, {{{'F', 4}}, false}, {{{'E', 6}}, true},
    {{{'A', 2}, {'T', 1}}, false},            {{{'B', 2}, {'A', 1}}, true},
};

rootdata::RootDatum datumOf(const Group& g) {
  return g.adjoint ? fixtures::adjoint(g.type)
                   : fixtures::simplyConnected(g.type);
}

std::string label(const Group& g) {
  return name(g.type) + (g.adjoint ? " adjoint" : " simply connected");
}

// The matrix by which w acts on coweights: the transpose of the matrix of
// w^-1 on weights.
Matrix coweightMatrix(const weyl::WeylElt& w, const weyl::WeylGroup& W,
                      const rootdata::RootDatum& rd) {
  // Inversion and transposition each reverse products, so together they keep the order and this
  // matrix is multiplicative in w.
  Matrix m;
  rootdata::toMatrix(m, W.word(W.inverse(w)), rd);
  m.transpose();
  return m;
}

// The order of s.t in W.
int braidLength(const weyl::WeylGroup& W, Generator s, Generator t) {
  // Starts at the identity, so the test must come after the first step or the count would stop at
  // 0. B2 gives 4 and G2 gives 6.
  weyl::WeylElt w;
  int m = 0;
  do {
    W.mult(w, s);
    W.mult(w, t);
    ++m;
  } while (w != weyl::Identity);
  return m;
}

TEST(TitsGroup, RelationsOnSeveralTypes) {
  unsigned seed = 1;
  for (const Group& grp : groups) {
    SCOPED_TRACE(label(grp));
    const rootdata::RootDatum rd = datumOf(grp);
    const tits::TitsGroup G(rd, fixtures::identity(rd.rank()));
    const weyl::WeylGroup& W = G.weylGroup();
    const ulong32 n = rd.rank();
    const TitsElt e(n);

    for (Generator s = 0; s < W.rank(); ++s) {
      const TorusPart ms = reduced(rd.coroot(rd.simpleRootNbr(s)));
      EXPECT_EQ(G.simpleCoroot(s), ms);
      EXPECT_EQ(G.simpleRoot(s), reduced(rd.root(rd.simpleRootNbr(s))));

      // sigma_s^2 = m_s: the second step shortens the Weyl part.
      TitsElt a = e;
      G.sigma_mult(s, a);
      G.sigma_mult(s, a);
      EXPECT_EQ(a, TitsElt(ms, weyl::Identity)) << int(s);
      EXPECT_EQ(G.prod(sigma(G, s), sigma(G, s)), TitsElt(ms, weyl::Identity));

      // Braid relations between sigma_s and sigma_t.
      for (Generator t = 0; t < s; ++t) {
        const int m = braidLength(W, s, t);
        TitsElt left = e, right = e;
        // Both products have m alternating factors and differ in the first one: for m = 3 they are
        // s t s and t s t.
        for (int k = 0; k < m; ++k) {
          left = G.prod(left, sigma(G, k % 2 ? t : s));
          right = G.prod(right, sigma(G, k % 2 ? s : t));
        }
        EXPECT_EQ(left, right) << int(s) << " " << int(t);
      }

      // sigma_s . x . sigma_s^-1 = s(x), s acting on coweights.
      for (ulong32 word = 0; word < (1u << n); word += 1 + word / 5) {
        // The word runs through 0 to 5 and then 7, 9, 11, 14, with growing gaps, so small ranks
        // are covered densely and rank 6 stays cheap.
        const TorusPart x = torusPart(word, n);
        TitsElt c(x, weyl::Identity);
        G.sigma_mult(s, c);
        G.mult_sigma_inv(c, s);
        latticetypes::LatticeElt v = lift(x);
        rd.coreflection(v, rd.simpleRootNbr(s));
        EXPECT_EQ(c, TitsElt(reduced(v), weyl::Identity)) << int(s) << " " << word;
      }
    }

    // sigma_s . sigma_w = sigma_sw when l(sw) = l(w) + 1, and m_s . sigma_sw
    // when l(sw) = l(w) - 1; the same on the right.
    RandomElements random(G, seed++);
    for (int trial = 0; trial < 100; ++trial) {
      const weyl::WeylElt w = random.weylElt();
      const Generator s = random.generator();
      weyl::WeylElt sw = w;
      // Replaces sw by s.w in place and returns the change in length, whose sign selects the
      // expected torus part below.
      const int left = W.leftMult(sw, s);
      const TorusPart ms = G.simpleCoroot(s);
      EXPECT_EQ(G.prod(sigma(G, s), TitsElt(n, w)),
                left > 0 ? TitsElt(n, sw) : TitsElt(ms, sw));
      weyl::WeylElt ws = w;
      const int right = W.mult(ws, s);
      TitsElt c(n, w);
      G.mult_sigma(c, s);
      // When the length drops, sigma_w = sigma_ws . sigma_s, so the product is sigma_ws . m_s.
      // Here m_s stands on the right and must be pulled across ws to reach normal form; in the
      // left-hand case it is already in front.
      EXPECT_EQ(c, right > 0 ? TitsElt(n, ws)
                             : TitsElt(G.pull_across(ws, ms), ws));
    }

    for (int trial = 0; trial < 100; ++trial) {
      const TitsElt a = random.element();
      const TitsElt b = random.element();
      const TitsElt c = random.element();
      const Generator s = random.generator();
      SCOPED_TRACE(testing::Message() << "a = " << show(a, W) << " b = "
                                      << show(b, W) << " s = " << int(s));
      EXPECT_EQ(G.prod(G.prod(a, b), c), G.prod(a, G.prod(b, c)));
      EXPECT_EQ(G.prod(a, e), a);
      EXPECT_EQ(G.prod(e, a), a);

      // The steps up to the last check on d form a chain: each pair of inverse multiplications
      // must bring d back to a before the next begins. Both orders are tried, so the Weyl part is
      // lengthened first in one and shortened first in the other.
      TitsElt d = a;
      G.sigma_mult(s, d);
      EXPECT_EQ(d, G.prod(sigma(G, s), a));
      G.sigma_inv_mult(s, d);
      EXPECT_EQ(d, a);
      G.sigma_inv_mult(s, d);
      G.sigma_mult(s, d);
      EXPECT_EQ(d, a);
      G.mult_sigma(d, s);
      EXPECT_EQ(d, G.prod(a, sigma(G, s)));
      G.mult_sigma_inv(d, s);
      EXPECT_EQ(d, a);
      G.mult_sigma_inv(d, s);
      G.mult_sigma(d, s);
      EXPECT_EQ(d, a);

      // The torus part crosses sigma_w by the action of w on coweights.
      const TorusPart x = random.torus();
      const weyl::WeylElt& w = a.weylPart();
      // Sized before the call because apply writes its result into v.
      latticetypes::LatticeElt v(n);
      coweightMatrix(w, W, rd).apply(v, lift(x));
      EXPECT_EQ(G.pull_across(w, x), reduced(v));
      EXPECT_EQ(G.push_across(G.pull_across(w, x), w), x);
      EXPECT_EQ(G.pull_across(w, G.push_across(x, w)), x);
      EXPECT_EQ(G.prod(TitsElt(n, w), TitsElt(x, weyl::Identity)),
                TitsElt(G.pull_across(w, x), w));
    }

    // The identity Weyl element moves nothing.
    const TorusPart x = torusPart(5 & ((1u << n) - 1), n);
    // The masked word 5 leaves a nonzero x in every rank from 1 up: 1 in ranks 1 and 2, and 5 from
    // rank 3.
    EXPECT_EQ(G.pull_across(weyl::Identity, x), x);
    EXPECT_EQ(G.push_across(x, weyl::Identity), x);
  }
}

// sigma_w0^2 = (2 rho^vee)(-1): the sum of the positive coroots mod 2.
TEST(TitsGroup, SquareOfTheLongestElement) {
  for (const Group& grp : groups) {
    const rootdata::RootDatum rd = datumOf(grp);
    const tits::TitsGroup G(rd, fixtures::identity(rd.rank()));
    const TitsElt s0(rd.rank(), G.weylGroup().longest());
    latticetypes::LatticeElt twoRhoCheck(rd.rank(), 0);
    // For A2.T1 the positive coroots (1,0,0), (0,1,0) and (1,1,0) sum to (2,2,0), which is 0 mod
    // 2, so the square is the identity. For simply connected A1 the sum is 1 and the square is
    // m_s.
    for (auto it = rd.beginPosCoroot(); it != rd.endPosCoroot(); ++it)
      latticetypes::operator+=(twoRhoCheck, *it);
    EXPECT_EQ(G.prod(s0, s0), TitsElt(reduced(twoRhoCheck), weyl::Identity))
        << label(grp);
  }
}

TEST(TitsGroup, OrderOfSigmaInSL2AndPGL2) {
  // In SL(2) sigma has order 4, in PGL(2) order 2.
  const lietype::LieType a1{{'A', 1}};
  const bool adjoint[] = {false, true};
  for (const bool ad : adjoint) {
    const rootdata::RootDatum rd =
        ad ? fixtures::adjoint(a1) : fixtures::simplyConnected(a1);
    const tits::TitsGroup G(rd, fixtures::identity(1));
    const TitsElt e(1);
    TitsElt a = e;
    int order = 0;
    // In SL(2) the powers are sigma, m_s, m_s.sigma and 1. In PGL(2) the coroot is twice a lattice
    // vector, so m_s vanishes and the second power is already 1. The bound of 10 ends the loop if
    // the identity is not reached.
    do {
      G.sigma_mult(0, a);
      ++order;
    } while (a != e && order < 10);
    EXPECT_EQ(order, ad ? 2 : 4);
  }
}

// ---------------------------------------------------------------------------

TEST(MakeTwist, PermutationsOfTheSimpleRoots) {
  // Twists are numbered across all factors: the letter C covers both A1 factors and exchanges 0
  // and 1, while s on A2 exchanges 2 and 3. A T1 factor has no simple root and so adds no entry.
  const struct {
    lietype::LieType type;
    lietype::InnerClassType letters;
    std::vector<Generator> twist;
  } table[] = {
      {{{'A', 3}}, {'c'}, {0, 1, 2}},
      {{{'A', 3}}, {'s'}, {2, 1, 0}},
      {{{'A', 2}}, {'s'}, {1, 0}},
      {{{'D', 4}}, {'u'}, {0, 1, 3, 2}},
      {{{'D', 5}}, {'s'}, {0, 1, 2, 4, 3}},
      {{{'E', 6}}, {'s'}, {5, 1, 4, 3, 2, 0}},
      {{{'A', 1}, {'A', 1}, {'A', 2}}, {'C', 's'}, {1, 0, 3, 2}},
      {{{'B', 2}, {'T', 1}}, {'c', 's'}, {0, 1}},
  };
  for (const auto& t : table) {
    const rootdata::RootDatum rd = fixtures::simplyConnected(t.type);
    Matrix tau;
    lietype::involution(tau, t.type, t.letters);
    const weyl::WeylInterface twist = tits::makeTwist(tau, rd);
    for (std::size_t i = 0; i < t.twist.size(); ++i)
      EXPECT_EQ(twist[i], t.twist[i]) << name(t.type) << " " << i;

    // The same permutation must be reported by the Tits group and by the Weyl group it holds.
    const tits::TitsGroup G(rd, tau);
    for (Generator s = 0; s < t.twist.size(); ++s) {
      EXPECT_EQ(G.twist(s), t.twist[s]);
      EXPECT_EQ(G.weylGroup().twist()[s], t.twist[s]);
    }
  }
}

TEST(MakeTwist, InvolutionNotPermutingTheSimpleRoots) {
  // -1 sends every simple root to a negative root.
  const rootdata::RootDatum rd = fixtures::simplyConnected({{'A', 2}});
  // makeTwist marks an image that is not a simple root with 2, one past the last generator; the
  // TitsGroup constructor refuses such an involution by throwing.
  const weyl::WeylInterface twist =
      tits::makeTwist(fixtures::minusIdentity(2), rd);
  EXPECT_EQ(twist[0], 2);
  EXPECT_EQ(twist[1], 2);
  EXPECT_THROW(tits::TitsGroup(rd, fixtures::minusIdentity(2)),
               std::invalid_argument);
}

TEST(TE_Entry, HashAndEquality) {
  const TitsElt five(torusPart(5, 3), weyl::Identity);
  EXPECT_EQ(tits::TE_Entry(five).hashCode(256), 5u);

  // The two torus parts differ in size but have the same bit set, and entries compare equal on the
  // bits alone. The last pair has equal size but different bits.
  TorusPart shorter(2);
  shorter.set(0);
  TorusPart longer(4);
  longer.set(0);
  EXPECT_TRUE(tits::TE_Entry(TitsElt(shorter, weyl::Identity)) ==
              tits::TE_Entry(TitsElt(longer, weyl::Identity)));
  EXPECT_FALSE(tits::TE_Entry(TitsElt(shorter, weyl::Identity)) ==
               tits::TE_Entry(TitsElt(torusPart(2, 2), weyl::Identity)));

  // Interning the elements of the Tits group of SL(2): the eight products
  // t.sigma^k, each found again under its first number.
  const rootdata::RootDatum rd = fixtures::simplyConnected({{'A', 1}});
  const tits::TitsGroup G(rd, fixtures::identity(1));
  // Declared before the table, which stores its entries here, so that the pool outlives it.
  std::vector<tits::TE_Entry> pool;
  hashtable::HashTable<tits::TE_Entry, ulong32> table(pool);
  TitsElt a(1);
  for (int k = 0; k < 4; ++k) {
    for (ulong32 t = 0; t < 2; ++t) {
      // Works on a copy, since a must remain sigma^k for the next t and the next power.
      TitsElt b = a;
      b.torusPart() += torusPart(t, 1);
      table.match(b);
    }
    G.sigma_mult(0, a);
  }
  // sigma^2 = m_s, so t.sigma^k runs over 4 distinct elements twice.
  EXPECT_EQ(pool.size(), 4u);
  // Numbers follow first insertion: 1 and m_s get 0 and 1 at k = 0, then sigma gets 2 and
  // m_s.sigma gets 3. With a single generator, internal and outer numbering agree, so genIn needs
  // no conversion.
  EXPECT_EQ(table.find(TitsElt(1, G.weylGroup().genIn(0))), 2u);
}

}  // namespace
}  // namespace kalvor
