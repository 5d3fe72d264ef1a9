/*
 * Checks linear algebra mod 2 on short vectors and matrices stored as bit sets: slicing,
 * combinations, echelon and normal bases, linear systems, kernels and images. Vectors are written
 * as strings with coordinate 0 first, and a matrix is built from the list of its columns. Pinned
 * cases fix the edge behaviour, such as empty lists, zero vectors and sizes past the capacity. The
 * random tests turn vectors into plain words, enumerate spans or candidate solutions by brute
 * force, and compare. Free variables are set to 0 in solutions, which makes the expected answer
 * unique.
 */
#include "bitvector.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvor {
namespace {

using bitvector::BitMatrix;
typedef bitvector::BitVector<16> BV;
// One coordinate more than BV, so that an equation in up to 16 unknowns has room for its
// right-hand side in the last coordinate.
typedef bitvector::BitVector<17> BV17;

// A vector from its coordinates written as a string, coordinate 0 first.
template <unsigned n = 16>
bitvector::BitVector<n> vec(const std::string& s) {
  bitvector::BitVector<n> v(static_cast<ulong32>(s.size()));
  for (std::size_t i = 0; i < s.size(); ++i) v.set(i, s[i] == '1');
  return v;
}

template <unsigned n>
std::string str(const bitvector::BitVector<n>& v) {
  // The size is part of the string, so comparing strings also catches a wrong size: "00" and "000"
  // differ although both hold the word 0.
  std::string s;
  for (ulong32 i = 0; i < v.size(); ++i) s += v.test(i) ? '1' : '0';
  return s;
}

template <unsigned n>
std::vector<std::string> strs(const std::vector<bitvector::BitVector<n>>& l) {
  std::vector<std::string> r;
  for (const auto& v : l) r.push_back(str(v));
  return r;
}

template <unsigned n>
std::vector<bitvector::BitVector<n>> vecs(std::initializer_list<const char*> l) {
  std::vector<bitvector::BitVector<n>> r;
  for (const char* s : l) r.push_back(vec<n>(s));
  return r;
}

// Every word in the span of the given words, by enumeration.
std::set<ulong32> span(const std::vector<ulong32>& words) {
  std::set<ulong32> s;
  // c runs over the subsets of the words. An empty list still gives the one subset c = 0, so the
  // span is {0}. The list must be shorter than 32 for the shift; the tests here pass at most 8
  // words.
  for (ulong32 c = 0; c < (ulong32(1) << words.size()); ++c) {
    ulong32 w = 0;
    for (std::size_t j = 0; j < words.size(); ++j)
      if (c >> j & 1) w ^= words[j];
    s.insert(w);
  }
  return s;
}

template <unsigned n>
std::vector<ulong32> words(const std::vector<bitvector::BitVector<n>>& l) {
  // Sizes are dropped here, so tests that care about them check them separately.
  std::vector<ulong32> r;
  for (const auto& v : l) r.push_back(v.data().to_ulong());
  return r;
}

// The leading positions of a span: the lowest bits of its non-zero words.
// They are the pivots of any echelon basis of it.
ulong32 leadingPositions(const std::set<ulong32>& s) {
  ulong32 r = 0;
  // w & (~w + 1) keeps only the lowest set bit: 0x6 gives 0x2. For the span {0, 0x3, 0x6, 0x5} the
  // lowest bits are 1, 2 and 1, so the result is 0x3.
  for (ulong32 w : s)
    if (w) r |= w & (~w + 1);
  return r;
}

template <unsigned n>
std::vector<bitvector::BitVector<n>> randomList(std::mt19937& gen,
                                                ulong32 count, ulong32 size) {
  std::vector<bitvector::BitVector<n>> l;
  for (ulong32 k = 0; k < count; ++k) {
    ulong32 w = gen() & constants::lMask[size];
    if (gen() % 4 == 0) w &= gen();  // sparser vectors, more dependence
    l.push_back(bitvector::BitVector<n>(bitset::BitSet<n>(w), size));
  }
  // The extra sum guarantees a dependent list in some trials. The result may therefore have count
  // + 1 vectors, so callers must use its size and not count.
  if (count > 1 && gen() % 3 == 0) l.push_back(l[0] + l[1]);
  return l;
}

TEST(BitVector, ReductionOfIntegerVectors) {
  // Odd entries become 1, negative ones too, so -1, 2, 3 gives 101.
  EXPECT_EQ(str(BV(std::vector<int>{-1, 2, 3})), "101");
  EXPECT_EQ(BV(std::vector<int>{}).size(), 0u);
  EXPECT_EQ(str(BV17(std::vector<int>(17, -3))), std::string(17, '1'));
  // 17 entries do not fit the 16 coordinates of BV, whereas BV17 above takes them.
  EXPECT_THROW(BV(std::vector<int>(17, 1)), std::length_error);
  BV17 e(std::vector<int>{1, 0});
  e.pushBack(true);
  EXPECT_EQ(str(e), "101");
}

TEST(BitVector, SliceAndUnslice) {
  BV v = vec("1011");
  v.slice(RankFlags(0x8Du));  // {0, 2, 3, 7}; 7 is beyond the size
  EXPECT_EQ(str(v), "111");
  // The three coordinates go back to places 0, 2 and 3, and place 1 is filled with 0. The original
  // had a 0 there, so it is restored exactly.
  v.unslice(RankFlags(0xDu), 4);  // {0, 2, 3}
  EXPECT_EQ(str(v), "1011");
  BV w = vec("0110");
  EXPECT_EQ(str(w.slice(RankFlags())), "");
  EXPECT_EQ(str(w.unslice(RankFlags(), 3)), "000");

  std::mt19937 gen(105);
  for (int trial = 0; trial < 500; ++trial) {
    const ulong32 size = gen() % 17;
    const BV x(RankFlags(gen() & constants::lMask[size]), size);
    const RankFlags c(gen() & constants::lMask[size]);
    BV y = x;
    // slice works in place and returns the vector, so unslice acts on the shortened y. The old
    // size must be passed in because slicing has lost it.
    y.slice(c).unslice(c, size);
    // Coordinates in c survive the round trip, the others become 0.
    ASSERT_EQ(y.data(), x.data() & c) << str(x) << " by " << c.to_ulong();
    ASSERT_EQ(y.size(), size);
  }
}

TEST(BitVector, CombinationsAndScalarProducts) {
  const std::vector<BV> list = vecs<16>({"100", "110", "011"});
  BV v(3);
  // 0x6 selects list[1] and list[2]: 110 + 011 = 101. The next call shows that v is overwritten
  // and not added to, since selecting nothing from the list gives 000.
  bitvector::combination(v, list, RankFlags(0x6u));
  EXPECT_EQ(str(v), "101");
  bitvector::combination(v, list, RankFlags(0x18u));  // beyond the list
  EXPECT_EQ(str(v), "000");
  const std::vector<RankFlags> sets = {RankFlags(1), RankFlags(3)};
  EXPECT_EQ(bitvector::combination(sets, RankFlags(0x3u)), RankFlags(2));
  // The vectors share only coordinate 1, an odd number, so the product is 1. The sizes may differ;
  // the next pair shares two coordinates and gives 0.
  EXPECT_TRUE(bitvector::scalarProduct(vec("1101"), vec("0110001")));
  EXPECT_FALSE(bitvector::scalarProduct(vec("1100"), vec("1111")));
  std::vector<BV> basis;
  bitvector::initBasis(basis, 3);
  EXPECT_EQ(strs(basis), (std::vector<std::string>{"100", "010", "001"}));
}

TEST(BitVector, NormalizeGivesTheReducedSortedBasis) {
  std::vector<BV> l = vecs<16>({"110", "011", "101"});
  RankFlags support;
  // The third vector is the sum of the other two, so two remain. Their pivots are 0 and 1, and
  // each is 0 at the other's pivot, which gives 101 and 011. The support is the set of pivots, {0,
  // 1}.
  bitvector::normalize(support, l);
  EXPECT_EQ(strs(l), (std::vector<std::string>{"101", "011"}));
  EXPECT_EQ(support, RankFlags(0x3u));
  std::vector<BV> zeros = vecs<16>({"000", "00"});
  bitvector::normalize(support, zeros);
  EXPECT_TRUE(zeros.empty());
  EXPECT_TRUE(support.none());
  std::vector<BV> none;
  bitvector::normalize(support, none);
  EXPECT_TRUE(none.empty());
}

TEST(BitVector, SpanAddKeepsEarlierVectorsNormalSpanAddReducesThem) {
  std::vector<BV> l;
  std::vector<ulong32> p;
  bitvector::spanAdd(l, p, vec("11"));
  bitvector::spanAdd(l, p, vec("01"));
  bitvector::spanAdd(l, p, vec("10"));  // dependent: ignored
  EXPECT_EQ(strs(l), (std::vector<std::string>{"11", "01"}));
  EXPECT_EQ(p, (std::vector<ulong32>{0, 1}));

  l.clear();
  p.clear();
  // Adding 01 with pivot 1 also clears coordinate 1 of the earlier vector, 11 + 01 = 10. spanAdd
  // above left that vector as 11.
  bitvector::normalSpanAdd(l, p, vec("11"));
  bitvector::normalSpanAdd(l, p, vec("01"));
  EXPECT_EQ(strs(l), (std::vector<std::string>{"10", "01"}));
  EXPECT_EQ(p, (std::vector<ulong32>{0, 1}));

  l.clear();
  p.clear();
  // Pivots are listed in the order of insertion and are not sorted. 11 is first reduced by 01 to
  // 10, so its pivot is 0 and p becomes {1, 0}.
  bitvector::spanAdd(l, p, vec("01"));
  bitvector::spanAdd(l, p, vec("11"));
  bitvector::spanAdd(l, p, vec("00"));
  EXPECT_EQ(strs(l), (std::vector<std::string>{"01", "10"}));
  EXPECT_EQ(p, (std::vector<ulong32>{1, 0}));
}

// Random lists: spanAdd gives an echelon list, normalSpanAdd a reduced one,
// both of the right span; the normal form does not depend on the order or
// the spanning set it is computed from.
TEST(BitVector, EchelonAndNormalFormsOnRandomLists) {
  std::mt19937 gen(106);
  for (int trial = 0; trial < 400; ++trial) {
    const ulong32 size = 1 + gen() % 8, count = gen() % 7;
    const std::vector<BV> input = randomList<16>(gen, count, size);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const std::set<ulong32> expected = span(words(input));

    std::vector<BV> echelon, reduced;
    std::vector<ulong32> ep, rp;
    for (const BV& v : input) {
      bitvector::spanAdd(echelon, ep, v);
      bitvector::normalSpanAdd(reduced, rp, v);
    }
    ASSERT_EQ(span(words(echelon)), expected);
    ASSERT_EQ(span(words(reduced)), expected);
    ASSERT_EQ(ep, rp);  // both take the pivot of the same reduced vector
    // In the echelon list a vector is 0 only at the pivots of the vectors before it. In the
    // reduced list it is 0 at the pivots of all the others.
    for (std::size_t k = 0; k < echelon.size(); ++k) {
      ASSERT_EQ(bits::firstBit(echelon[k].data().to_ulong()), ep[k]);
      for (std::size_t l = 0; l < echelon.size(); ++l) {
        if (l < k) {
          ASSERT_FALSE(echelon[k].data().test(ep[l]));
        }
        if (l != k) {
          ASSERT_FALSE(reduced[k].data().test(rp[l]));
        }
      }
    }

    // a starts from the shuffled input and b from the echelon list, two different spanning sets of
    // one space, so equal results show that the form depends on the space alone.
    std::vector<BV> a = input, b = echelon;
    std::shuffle(a.begin(), a.end(), gen);
    RankFlags sa, sb;
    bitvector::normalize(sa, a);
    bitvector::normalize(sb, b);
    ASSERT_EQ(strs(a), strs(b));
    ASSERT_EQ(sa, sb);
    ASSERT_EQ(sa.to_ulong(), leadingPositions(expected));
    for (std::size_t k = 1; k < a.size(); ++k)
      ASSERT_LT(bits::firstBit(a[k - 1].data().to_ulong()),
                bits::firstBit(a[k].data().to_ulong()));
  }
}

TEST(BitVector, FirstSolutionOfColumnsPinned) {
  RankFlags c(0x5u);
  // Without columns only the zero vector can be reached, by the empty combination, and c is
  // overwritten with it. On failure, as in the next call, c keeps its old value.
  EXPECT_TRUE(bitvector::firstSolution(c, std::vector<BV>(), BV(3)));
  EXPECT_TRUE(c.none());
  c = RankFlags(0x5u);
  EXPECT_FALSE(bitvector::firstSolution(c, std::vector<BV>(), vec("01")));
  EXPECT_EQ(c, RankFlags(0x5u));
  const std::vector<BV> b = vecs<16>({"10", "10"});
  EXPECT_FALSE(bitvector::firstSolution(c, b, vec("01")));
  EXPECT_EQ(c, RankFlags(0x5u));
  // The two columns are equal, so either alone would solve this. Variable 0 is the pivot and
  // variable 1 is free.
  EXPECT_TRUE(bitvector::firstSolution(c, b, vec("10")));
  EXPECT_EQ(c, RankFlags(0x1u));  // the free variable 1 is 0
  // Variable 0 is free when its column is zero.
  EXPECT_TRUE(bitvector::firstSolution(c, vecs<16>({"00", "01"}), vec("01")));
  EXPECT_EQ(c, RankFlags(0x2u));
  // 17 columns need 17 flags, more than the 16 that c can hold.
  EXPECT_THROW(bitvector::firstSolution(c, std::vector<BV>(17, BV(1)), BV(1)),
               std::length_error);
}

// Against enumeration: a solution exists exactly when a is in the span of
// the columns, and the one returned is the solution that is 0 at every free
// variable (the variables that are not leading positions of the row space).
TEST(BitVector, FirstSolutionOfColumnsAgreesWithEnumeration) {
  std::mt19937 gen(107);
  for (int trial = 0; trial < 600; ++trial) {
    const ulong32 size = 1 + gen() % 7, count = 1 + gen() % 7;
    const std::vector<BV> b = randomList<16>(gen, count, size);
    const ulong32 vars = static_cast<ulong32>(b.size());
    const BV a(RankFlags(gen() & constants::lMask[size]), size);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    // Row i collects coordinate i of every column, with variable j at bit j. The pivots of these
    // rows are the variables that are not free.
    std::vector<ulong32> rowWords(size, 0);
    for (ulong32 i = 0; i < size; ++i)
      for (ulong32 j = 0; j < vars; ++j)
        if (b[j].test(i)) rowWords[i] |= ulong32(1) << j;
    const ulong32 pivots = leadingPositions(span(rowWords));

    // Stands for "no solution". There are at most 8 variables, so x stays below 256 and does not
    // reach it.
    ulong32 expected = constants::ulongMax;
    for (ulong32 x = 0; x < (ulong32(1) << vars); ++x) {
      BV sum(size);
      bitvector::combination(sum, b, RankFlags(x));
      // Two solutions that are both 0 at the free variables would be equal, so this matches at
      // most once and the order of the search does not matter.
      if (sum == a && (x & ~pivots) == 0) expected = x;
    }
    RankFlags c;
    const bool solved = bitvector::firstSolution(c, b, a);
    ASSERT_EQ(solved, expected != constants::ulongMax);
    if (solved) {
      ASSERT_EQ(c.to_ulong(), expected);
    }
  }
}

TEST(BitVector, FirstSolutionOfEquationsPinned) {
  BV x(5);
  // The last coordinate is the right-hand side, so 11 reads x0 = 1 and x shrinks from size 5 to 1.
  // The next equation, 01, reads 0 = 1 and leaves x unchanged.
  EXPECT_TRUE(bitvector::firstSolution(x, vecs<17>({"11"})));
  EXPECT_EQ(str(x), "1");
  EXPECT_FALSE(bitvector::firstSolution(x, vecs<17>({"01"})));
  EXPECT_EQ(str(x), "1");
  x = vec("101");
  EXPECT_TRUE(bitvector::firstSolution(x, std::vector<BV17>()));
  EXPECT_EQ(str(x), "000");  // no equations: zero, size kept
  x = vec("11");
  // Zero equations put no condition on x and do not set its size either, so x stays at 2
  // coordinates.
  EXPECT_TRUE(bitvector::firstSolution(x, vecs<17>({"0000", "000"})));
  EXPECT_EQ(str(x), "00");
  // x0 + x1 = 1, x1 + x2 = 0: x2 is free, so x = (1, 0, 0).
  EXPECT_TRUE(bitvector::firstSolution(x, vecs<17>({"1101", "0110"})));
  EXPECT_EQ(str(x), "100");
  bitvector::BitVector<17> y;
  // The full width: x0 + ... + x15 = 1, with x0 as pivot and the other 15 unknowns free, so only
  // bit 0 is set.
  EXPECT_TRUE(
      bitvector::firstSolution(y, std::vector<BV17>{vec<17>("11111111111111111")}));
  EXPECT_EQ(y.size(), 16u);
  EXPECT_EQ(y.data().to_ulong(), 1u);
}

TEST(BitVector, FirstSolutionOfEquationsAgreesWithEnumeration) {
  std::mt19937 gen(108);
  for (int trial = 0; trial < 600; ++trial) {
    const ulong32 unknowns = 1 + gen() % 6, count = gen() % 6;
    const std::vector<BV17> eqns = randomList<17>(gen, count, unknowns + 1);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    // The mask removes the right-hand side. A pivot there would mean 0 = 1, a system without
    // solutions, and does not belong to an unknown.
    const ulong32 pivots =
        leadingPositions(span(words(eqns))) & constants::lMask[unknowns];
    ulong32 expected = constants::ulongMax;
    for (ulong32 x = 0; x < (ulong32(1) << unknowns); ++x) {
      bool ok = true;
      for (const BV17& e : eqns) {
        const ulong32 w = e.data().to_ulong();
        // The left-hand side is the parity of the unknowns that occur in the equation and are 1 in
        // x.
        const bool lhs = bits::bitCount(w & x & constants::lMask[unknowns]) & 1;
        ok = ok && lhs == ((w >> unknowns & 1) != 0);
      }
      if (ok && (x & ~pivots) == 0) expected = x;
    }
    BV x(7);
    const bool solved = bitvector::firstSolution(x, eqns);
    ASSERT_EQ(solved, expected != constants::ulongMax);
    if (!solved) continue;
    ASSERT_EQ(x.data().to_ulong(), expected);
    // The span is {0} exactly when there is no non-zero equation, and then x keeps its 7
    // coordinates. There are at most 6 unknowns, so the two sizes cannot be confused.
    const bool allZero = span(words(eqns)).size() == 1;
    ASSERT_EQ(x.size(), allZero ? 7u : unknowns);
  }
}

TEST(BitMatrix, KernelOfPinnedAndDegenerateMatrices) {
  std::vector<BV> k;
  BitMatrix<16>(vecs<16>({"1", "1"})).kernel(k);  // the 1 x 2 matrix (1 1)
  EXPECT_EQ(strs(k), (std::vector<std::string>{"11"}));
  // With no rows there is no condition, so the kernel is the whole space. With no columns, as in
  // the 4 x 0 case, it has no basis vectors.
  BitMatrix<16>(0, 3).kernel(k);
  EXPECT_EQ(strs(k), (std::vector<std::string>{"100", "010", "001"}));
  BitMatrix<16>(3, 3).kernel(k);  // the zero matrix
  EXPECT_EQ(strs(k), (std::vector<std::string>{"100", "010", "001"}));
  BitMatrix<16>(4, 0).kernel(k);
  EXPECT_TRUE(k.empty());
  BitMatrix<16>().kernel(k);
  EXPECT_TRUE(k.empty());
  // Zero columns 0 and 2 are free; column 3 = column 1.
  BitMatrix<16>(vecs<16>({"000", "110", "000", "110"})).kernel(k);
  EXPECT_EQ(strs(k), (std::vector<std::string>{"1000", "0010", "0101"}));
  // Zero rows change nothing.
  BitMatrix<16>(vecs<16>({"0100", "0000", "0100"})).kernel(k);
  EXPECT_EQ(strs(k), (std::vector<std::string>{"010", "101"}));
  BitMatrix<16> identity;
  bitvector::identityMatrix(identity, 5);
  identity.kernel(k);
  EXPECT_TRUE(k.empty());
  BitMatrix<16> wide(1, 17);
  // A kernel vector needs one coordinate per column, and 17 do not fit into 16.
  EXPECT_THROW(wide.kernel(k), std::length_error);
}

// Kernel vectors solve M v = 0, one per free column (the columns that are
// not leading positions of the row space), with 1 at their free column and
// 0 at the others: this fixes them.
TEST(BitMatrix, KernelAndImageOfRandomMatrices) {
  std::mt19937 gen(109);
  for (int trial = 0; trial < 500; ++trial) {
    const ulong32 rows = gen() % 8, columns = gen() % 8;
    BitMatrix<16> m(rows, columns);
    for (ulong32 i = 0; i < rows; ++i)
      for (ulong32 j = 0; j < columns; ++j)
        if (gen() % 3 == 0) m.set(i, j);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " " << rows << "x"
                                    << columns);
    // The same matrix is read both ways: rows for the pivots of the kernel, columns for the span
    // of the image.
    std::vector<ulong32> rowWords(rows), columnWords(columns);
    for (ulong32 i = 0; i < rows; ++i)
      for (ulong32 j = 0; j < columns; ++j)
        if (m.test(i, j)) {
          rowWords[i] |= ulong32(1) << j;
          columnWords[j] |= ulong32(1) << i;
        }
    const ulong32 free = constants::lMask[columns] &
                         ~leadingPositions(span(rowWords));
    std::vector<BV> k;
    m.kernel(k);
    ASSERT_EQ(k.size(), bits::bitCount(free));
    std::size_t next = 0;
    for (unsigned i : bitset::BitSet<32>(free)) {
      const BV& v = k[next++];
      ASSERT_EQ(v.size(), columns);
      // Among the free columns only i may be set, which also fixes the order of the kernel
      // vectors.
      ASSERT_EQ(v.data().to_ulong() & free, ulong32(1) << i);
      BV image;
      m.apply(image, v);
      ASSERT_TRUE(image.isZero());
      ASSERT_EQ(image.size(), rows);
    }

    const std::vector<BV> im = m.image();
    ASSERT_EQ(span(words(im)), span(columnWords));
    ASSERT_EQ(im.size() + k.size(), columns);  // rank + nullity
    for (const BV& v : im) ASSERT_EQ(v.size(), rows);
  }
}

TEST(BitMatrix, ShapeRowsAndProducts) {
  // Columns (1,0,1), (0,1,1).
  BitMatrix<16> m(vecs<16>({"101", "011"}));
  EXPECT_EQ(m.numRows(), 3u);
  EXPECT_EQ(m.numColumns(), 2u);
  BV r;
  m.row(r, 2);
  EXPECT_EQ(str(r), "11");
  BV v = vec("11");
  // The result 101 + 011 = 110 has 3 coordinates where the argument had 2, so the argument must be
  // fully used before it is overwritten.
  m.apply(v, v);  // aliasing
  EXPECT_EQ(str(v), "110");
  BitMatrix<16> id;
  bitvector::identityMatrix(id, 3);
  id.apply(v, v);
  EXPECT_EQ(str(v), "110");
  BitMatrix<16> sum = id;
  // Mod 2 a matrix added to itself is zero.
  sum += id;
  EXPECT_EQ(sum, BitMatrix<16>(3, 3));
  EXPECT_EQ(BitMatrix<16>(std::vector<BV>()).numRows(), 0u);
  swap(sum, m);
  EXPECT_EQ(sum.numColumns(), 2u);
  EXPECT_EQ(m.numColumns(), 3u);
  // An entry is set so that reset has something to clear. The 3 x 3 shape stays.
  m.set(1, 1);
  m.reset();
  EXPECT_EQ(m, BitMatrix<16>(3, 3));
}

TEST(BitMatrix, ReductionOfIntegerMatrices) {
  matrix::Matrix<int> M(2, 3);
  M(0, 0) = -1;
  M(0, 1) = 2;
  M(1, 1) = -3;
  M(1, 2) = 4;
  const BitMatrix<16> m(M);
  EXPECT_EQ(m.numRows(), 2u);
  EXPECT_EQ(m.numColumns(), 3u);
  EXPECT_EQ(str(m.column(0)), "10");
  EXPECT_EQ(str(m.column(1)), "01");
  EXPECT_EQ(str(m.column(2)), "00");
  EXPECT_EQ(BitMatrix<16>(matrix::Matrix<int>()), BitMatrix<16>());
  EXPECT_THROW(BitMatrix<16>(matrix::Matrix<int>(17, 1)), std::length_error);
  // (tau + I) mod 2 for tau the exchange of two coordinates: its kernel is
  // spanned by (1, 1).
  matrix::Matrix<int> tau(2, 2);
  tau(0, 1) = tau(1, 0) = 1;
  BitMatrix<16> q(tau), id;
  bitvector::identityMatrix(id, 2);
  q += id;
  std::vector<BV> k;
  q.kernel(k);
  EXPECT_EQ(strs(k), (std::vector<std::string>{"11"}));
}

// Cutting rows clears what they held: growing the matrix again shows zeros,
// and products and kernels see only the kept rows.
TEST(BitMatrix, ResizeToFewerRowsClearsTheDroppedBits) {
  BitMatrix<16> m(vecs<16>({"111", "111", "111"}));
  m.resize(1, 3);
  BV v = vec("100");
  m.apply(v, v);
  EXPECT_EQ(str(v), "1");
  m.resize(3, 4);
  for (ulong32 i = 1; i < 3; ++i)
    for (ulong32 j = 0; j < 4; ++j) EXPECT_FALSE(m.test(i, j)) << i << j;
  EXPECT_FALSE(m.test(0, 3));
  std::vector<BV> k;
  // Only row 0 is left, now 1110, so columns 1, 2 and 3 are free. The last one is zero and gives
  // 0001.
  m.kernel(k);
  EXPECT_EQ(strs(k), (std::vector<std::string>{"1100", "1010", "0001"}));
}

}  // namespace
}  // namespace kalvor
