/*
 * Tests subspaces W of V over the field with two elements, and the quotient V/W, for vectors of at
 * most 16 coordinates. A subspace is reduced to a normal basis whose pivot positions form its
 * support, and representative clears those positions to pick one vector from each coset. A
 * subquotient builds on this: its relative support marks the basis vectors of V that give a basis
 * of V/W. The random tests list whole subspaces as sets of words and compare dimensions, cosets
 * and induced maps with them.
 */
#include "subquotient.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace kalvor {
namespace {

typedef bitvector::BitVector<16> BV;
typedef bitvector::BitVectorList<16> BVList;
typedef subquotient::Subspace<16> Subspace;
typedef subquotient::Subquotient<16> Subquotient;
using bitvector::BitMatrix;

// The leftmost character is coordinate 0, which is bit 0 of the data word. "110" thus has the word
// 3, not 6.
BV vec(const std::string& s) {
  BV v(static_cast<ulong32>(s.size()));
  for (std::size_t i = 0; i < s.size(); ++i) v.set(i, s[i] == '1');
  return v;
}

std::string str(const BV& v) {
  std::string s;
  for (ulong32 i = 0; i < v.size(); ++i) s += v.test(i) ? '1' : '0';
  return s;
}

BVList vecs(std::initializer_list<const char*> l) {
  BVList r;
  for (const char* s : l) r.push_back(vec(s));
  return r;
}

std::vector<std::string> strs(const std::vector<BV>& l) {
  std::vector<std::string> r;
  for (const BV& v : l) r.push_back(str(v));
  return r;
}

// The coordinate word of x (in V) in the canonical basis of V/W.
ulong32 coordinates(const Subquotient& q, const BV& x) {
  BV v;
  q.subspace().representative(v, x);
  v.slice(q.space().support());
  v.slice(q.relSupport());
  return v.data().to_ulong();
}

// Each vector joins the old set with its translate, so an independent one doubles the set and a
// dependent one changes nothing. The words 3 and 6 give {0, 3, 5, 6}.
std::set<ulong32> span(const std::vector<BV>& list) {
  std::set<ulong32> s = {0};
  for (const BV& v : list) {
    std::set<ulong32> t = s;
    for (ulong32 w : s) t.insert(w ^ v.data().to_ulong());
    s.swap(t);
  }
  return s;
}

BVList randomList(std::mt19937& gen, ulong32 count, ulong32 size) {
  BVList l;
  for (ulong32 k = 0; k < count; ++k) {
    ulong32 w = gen() & constants::lMask[size];
    // A second mask in about a third of the cases thins out the ones, which makes zero and
    // dependent vectors more likely.
    if (gen() % 3 == 0) w &= gen();
    l.push_back(BV(RankFlags(w), size));
  }
  return l;
}

TEST(Subspace, ZeroSubspaces) {
  for (const BVList& list : {BVList(), vecs({"000", "000"})}) {
    // The rank is passed separately, since an empty list has no vector to take it from.
    const Subspace s(list, 3);
    EXPECT_EQ(s.dimension(), 0u);
    EXPECT_EQ(s.rank(), 3u);
    EXPECT_TRUE(s.support().none());
    BV w;
    s.representative(w, vec("101"));
    EXPECT_EQ(str(w), "101");
  }
}

TEST(Subspace, NormalBasisAndRepresentatives) {
  const Subspace s(vecs({"110", "011"}), 3);
  // The basis is fully reduced: 110 + 011 = 101 clears coordinate 1 from the first vector. Pivots
  // 0 and 1 then occur in one vector each, giving the support 0x3.
  EXPECT_EQ(strs(s.basis()), (std::vector<std::string>{"101", "011"}));
  EXPECT_EQ(s.support(), RankFlags(0x3u));
  BV v = vec("111");
  // Source and destination may be the same vector. 111 plus 101 is 010, and adding 011 clears
  // pivot 1 and leaves 001.
  s.representative(v, v);
  EXPECT_EQ(str(v), "001");
  s.representative(v, vec("001"));
  EXPECT_EQ(str(v), "001");
  s.representative(v, vec("110"));
  EXPECT_EQ(str(v), "000");
}

// Representatives are zero on the support, differ from v by an element of
// the subspace and are the same on a whole coset; equal spans give equal
// bases whatever the spanning list.
TEST(Subspace, RepresentativesOnRandomSubspaces) {
  std::mt19937 gen(110);
  for (int trial = 0; trial < 300; ++trial) {
    const ulong32 rank = 1 + gen() % 8;
    const BVList list = randomList(gen, gen() % 6, rank);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const Subspace s(list, rank);
    const std::set<ulong32> members = span(list);
    ASSERT_EQ(ulong32(1) << s.dimension(), members.size());
    BVList shuffled = list;
    // An extra zero vector and a new order leave the span unchanged, so the basis must come out
    // identical, not merely equivalent.
    shuffled.push_back(BV(rank));
    std::shuffle(shuffled.begin(), shuffled.end(), gen);
    ASSERT_EQ(strs(Subspace(shuffled, rank).basis()), strs(s.basis()));
    ASSERT_EQ(strs(Subspace(s.basis(), rank).basis()), strs(s.basis()));

    const BV v(RankFlags(gen() & constants::lMask[rank]), rank);
    BV w;
    s.representative(w, v);
    ASSERT_TRUE((w.data() & s.support()).none()) << str(v);
    // Addition and subtraction agree modulo 2, so w + v is the difference that has to lie in the
    // subspace.
    ASSERT_EQ(members.count((w + v).data().to_ulong()), 1u) << str(v);
    for (ulong32 m : members) {
      BV u;
      s.representative(u, v + BV(RankFlags(m), rank));
      ASSERT_EQ(u, w) << str(v);
    }
  }
}

TEST(Subspace, ImageUnderAMatrix) {
  std::mt19937 gen(111);
  for (int trial = 0; trial < 200; ++trial) {
    // rows can be 0, which maps the subspace into a space without coordinates.
    const ulong32 rank = 1 + gen() % 7, rows = gen() % 8;
    const BVList list = randomList(gen, gen() % 5, rank);
    BitMatrix<16> r(rows, rank);
    for (ulong32 i = 0; i < rows; ++i)
      for (ulong32 j = 0; j < rank; ++j) r.set(i, j, gen() % 2 != 0);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    Subspace s(list, rank);
    // apply changes s in place, and its rank becomes the number of rows of r.
    s.apply(r);
    ASSERT_EQ(s.rank(), rows);
    BVList image;
    for (const BV& v : list) {
      BV w;
      r.apply(w, v);
      image.push_back(w);
    }
    ASSERT_EQ(span(s.basis()), span(image));
    // The image of a normal basis may be dependent or unreduced, so apply has to normalize again
    // to match a subspace built directly from the images.
    ASSERT_EQ(strs(s.basis()), strs(Subspace(image, rows).basis()));
  }
}

TEST(Subquotient, ExtremeSubspaces) {
  const BVList V = vecs({"1100", "0110", "0001"});
  const Subquotient all(V, V, 4);
  EXPECT_EQ(all.dimension(), 0u);
  EXPECT_TRUE(all.relSupport().none());
  const Subquotient none(V, BVList(), 4);
  EXPECT_EQ(none.dimension(), 3u);
  // The relative support counts basis vectors of V, not coordinates. V has pivots 0, 1 and 3, yet
  // the flags are 0x7 for its basis vectors 0, 1 and 2.
  EXPECT_EQ(none.relSupport(), RankFlags(0x7u));
  EXPECT_EQ(none.rank(), 4u);
}

TEST(Subquotient, CoordinateWords) {
  // (Z/2)^2 modulo e_0: the relative support is {1}.
  const Subquotient q(vecs({"10", "01"}), vecs({"10"}), 2);
  EXPECT_EQ(q.relSupport(), RankFlags(0x2u));
  EXPECT_EQ(coordinates(q, vec("01")), 1u);
  EXPECT_EQ(coordinates(q, vec("10")), 0u);
  EXPECT_EQ(coordinates(q, vec("11")), 1u);

  // (Z/2)^3 modulo (0,1,1): canonical basis e_0 + W, e_2 + W, and e_1 is
  // e_2 modulo W.
  const Subquotient r(vecs({"100", "010", "001"}), vecs({"011"}), 3);
  EXPECT_EQ(r.relSupport(), RankFlags(0x5u));
  EXPECT_EQ(coordinates(r, vec("100")), 1u);
  EXPECT_EQ(coordinates(r, vec("001")), 2u);
  EXPECT_EQ(coordinates(r, vec("010")), 2u);
  // 111 is 100 + 011, so it lies in the coset of e_0 and has the same word.
  EXPECT_EQ(coordinates(r, vec("111")), 1u);

  // V = span{(1,1,0,0), (0,0,1,1)} (basis indices 0, 1) modulo (1,1,1,1):
  // W's pivot 0 is V's first pivot, so index 1 is the canonical basis.
  const Subquotient s(vecs({"1100", "0011"}), vecs({"1111"}), 4);
  EXPECT_EQ(s.relSupport(), RankFlags(0x2u));
  // 1100 and 0011 differ by 1111, hence the two checks expect one word.
  EXPECT_EQ(coordinates(s, vec("1100")), 1u);
  EXPECT_EQ(coordinates(s, vec("0011")), 1u);
  EXPECT_EQ(coordinates(s, vec("1111")), 0u);
}

// The coordinate map is a homomorphism from V onto the words below 2^dim
// with kernel W, sending canonical basis vector k to bit k.
TEST(Subquotient, CoordinatesOnRandomSubquotients) {
  std::mt19937 gen(112);
  for (int trial = 0; trial < 300; ++trial) {
    const ulong32 rank = 1 + gen() % 7;
    const BVList V = randomList(gen, gen() % 6, rank);
    BVList W;
    for (const BV& v : V)
      if (gen() % 2) W.push_back(v);
    // W is drawn from elements of V, so it stays inside V as a quotient requires. The sum adds a
    // generator that need not be in the list itself.
    if (V.size() >= 2 && gen() % 2) W.push_back(V[0] + V[1]);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const Subquotient q(V, W, rank);
    const std::set<ulong32> inV = span(V), inW = span(W);
    // Dividing the sizes gives the number of cosets, which is 2 to the dimension of V/W.
    ASSERT_EQ(ulong32(1) << q.dimension(), inV.size() / inW.size());
    std::set<ulong32> words;
    for (ulong32 x : inV) {
      const BV vx(RankFlags(x), rank);
      const ulong32 c = coordinates(q, vx);
      ASSERT_LT(c, ulong32(1) << q.dimension());
      // Word 0 must belong to exactly the elements of W. Together with the additivity check below,
      // this makes the words distinguish cosets.
      ASSERT_EQ(c == 0, inW.count(x) == 1);
      words.insert(c);
      for (ulong32 y : inV) {
        const BV vy(RankFlags(y), rank);
        ASSERT_EQ(coordinates(q, vx + vy), c ^ coordinates(q, vy));
      }
    }
    ASSERT_EQ(words.size(), ulong32(1) << q.dimension());
    unsigned k = 0;
    // index numbers a basis vector of V, whereas its word depends on its place among the set
    // flags. With relative support 0x5, basis vectors 0 and 2 have the words 1 and 2.
    for (unsigned index : q.relSupport())
      ASSERT_EQ(coordinates(q, q.space().basis(index)), ulong32(1) << k++);
  }
}

TEST(Subquotient, MapOfTheIdentityIsTheIdentity) {
  const Subquotient q(vecs({"1100", "0110", "0011"}), vecs({"1001"}), 4);
  BitMatrix<16> id, m;
  bitvector::identityMatrix(id, 4);
  subquotient::subquotientMap(m, q, q, id);
  BitMatrix<16> expected;
  bitvector::identityMatrix(expected, q.dimension());
  EXPECT_EQ(m, expected);
  // V has dimension 3 and contains 1001, the sum of its three generators, so the quotient has
  // dimension 2.
  EXPECT_EQ(m.numRows(), 2u);
}

// m times the coordinates of x is the coordinates of r x, for every x in V.
TEST(Subquotient, MapAgreesWithCoordinatesOfImages) {
  std::mt19937 gen(113);
  for (int trial = 0; trial < 200; ++trial) {
    const ulong32 rank = 1 + gen() % 6, destRank = 1 + gen() % 6;
    const BVList V = randomList(gen, gen() % 5, rank);
    BVList W;
    for (const BV& v : V)
      if (gen() % 3 == 0) W.push_back(v);
    BitMatrix<16> r(destRank, rank);
    for (ulong32 i = 0; i < destRank; ++i)
      for (ulong32 j = 0; j < rank; ++j) r.set(i, j, gen() % 2 != 0);
    // dest: V' = r(V) plus extra vectors, W' = r(W) plus some of V'.
    BVList destV = randomList(gen, gen() % 3, destRank), destW;
    for (const BV& v : V) {
      BV w;
      r.apply(w, v);
      destV.push_back(w);
      // Taking extra vectors of W' from V' keeps W' inside V', and collapses more of the
      // destination than r(W) alone would.
      if (gen() % 4 == 0) destW.push_back(w);
    }
    // r must carry W into W'. Otherwise two vectors of one coset could have images in different
    // cosets, and no matrix on the quotients would describe r.
    for (const BV& v : W) {
      BV w;
      r.apply(w, v);
      destW.push_back(w);
    }
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const Subquotient source(V, W, rank), dest(destV, destW, destRank);
    BitMatrix<16> m;
    subquotient::subquotientMap(m, source, dest, r);
    ASSERT_EQ(m.numRows(), dest.dimension());
    ASSERT_EQ(m.numColumns(), source.dimension());
    for (ulong32 x : span(V)) {
      const BV vx(RankFlags(x), rank);
      BV c(RankFlags(coordinates(source, vx)), source.dimension()), image;
      // Input and output are the same object here, so apply must also work in place, even when the
      // dimensions of the two quotients differ.
      m.apply(c, c);
      r.apply(image, vx);
      ASSERT_EQ(c.data().to_ulong(), coordinates(dest, image)) << str(vx);
    }
  }
}

TEST(Subquotient, CopyAndSwap) {
  Subquotient a(vecs({"10", "01"}), vecs({"10"}), 2);
  Subquotient b = a, c;
  swap(a, c);
  EXPECT_EQ(a.dimension(), 0u);
  EXPECT_EQ(c.dimension(), 1u);
  // b was copied before the swap and must keep its contents while a and c exchange theirs.
  EXPECT_EQ(strs(b.space().basis()), strs(c.space().basis()));
  EXPECT_EQ(b.relSupport(), c.relSupport());
}

}  // namespace
}  // namespace kalvor
