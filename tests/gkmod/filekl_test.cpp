/*
 * Checks the binary files that store a block, its KL matrix and its KL polynomials, along with
 * their readers, their writers and the W-graph built from them. Small hand-made blocks, rows and
 * polynomial stores are turned into bytes, put into scratch files and read back, while damaged
 * variants have to be refused with a filekl::ReadError of the right kind and message. readGraph
 * takes three files through wgraph::wGraph; its result is held against edges worked out by hand,
 * against a slow reference on random files, and against graphs computed directly from real blocks.
 * The byte offsets patched in the tests follow from the stored layouts, so a change of format has
 * to be carried through to them.
 */
#include "filekl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "error.h"
#include "gkmod/filekl_fixtures.h"
#include "gkmod/kl_fixtures.h"
#include "kl.h"
#include "polynomials.h"
#include "wgraph.h"

namespace kalvor {
namespace {

using testing_support::blockFile;
using testing_support::Bytes;
using testing_support::contents;
using testing_support::distinctDescentSetRows;
using testing_support::distinctDescentSets;
using testing_support::matrixFile;
using testing_support::sameLengthChain;
using testing_support::ScratchDir;
using testing_support::StoredBlock;
using testing_support::StoredRow;

typedef polynomials::Polynomial<ulong32> Pol;
typedef std::vector<ulong32> List;

// Both marks stand in a link table where an element number would otherwise be. NA means there is
// no ascent to follow, which leaves an element primitive for that generator; ZA means the ascent
// leads to zero, so the element is not primitive and the polynomial looked up through it is 0.
const ulong32 NA = filekl::NoAscent;
const ulong32 ZA = filekl::ZeroAscent;

// The polynomial with the given coefficients, constant term first.
Pol pol(const std::vector<ulong32>& c) {
  // Built by adding the monomial of degree i to p, c[i] times over, so the running time grows with
  // the coefficients. Zero coefficients add nothing, so trailing zeros do not raise the degree,
  // and an empty or all-zero list gives the zero polynomial.
  Pol p;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] != 0) {
      Pol m(static_cast<polynomials::Degree>(i));
      for (ulong32 k = 0; k < c[i]; ++k) p.safeAdd(m, 0);
    }
  return p;
}

// A store meant to be accepted by the readers has to start with the polynomials 0 and 1, since
// they refuse a file that does not begin that way.
std::string storeFile(const std::vector<Pol>& store) {
  std::ostringstream out;
  filekl::write_KL_store(store, out);
  return out.str();
}

// A polynomial file of 8-byte coefficients, which no writer here makes:
// 0, 1 and 1 + lead q.
std::string wideStore(std::uint64_t lead) {
  // A count of 3 is followed by four 5-byte index entries, one more than there are polynomials,
  // giving byte offsets into the coefficient area. Polynomial i lies between entries i and i + 1:
  // number 0 is empty, number 1 is [0, 8) and number 2 is [8, 24). As polynomial 1 is a single
  // coefficient, entry 2 is also the coefficient size, here 8.
  return Bytes()
      .u32(3)
      .u40(0)
      .u40(0)
      .u40(8)
      .u40(24)
      .u64(1)
      .u64(1)
      .u64(lead)
      .str();
}

const filekl::FileKind BlockKind = filekl::FileKind::Block;
const filekl::FileKind MatrixKind = filekl::FileKind::Matrix;
const filekl::FileKind PolynomialKind = filekl::FileKind::Polynomial;
const filekl::FileKind ProgressKind = filekl::FileKind::Progress;

// The message of the filekl::ReadError that f throws, which must concern a
// file of the given kind; "" when f throws nothing.
template <typename F>
std::string refusal(filekl::FileKind kind, F f) {
  // Only filekl::ReadError is caught, so an exception of another type leaves this function and
  // fails the test. A wrong kind is reported but still lets the message be returned, and the empty
  // string for "nothing thrown" cannot match an expected message.
  try {
    f();
  } catch (const filekl::ReadError& e) {
    EXPECT_EQ(static_cast<int>(kind), static_cast<int>(e.kind())) << e.what();
    return e.what();
  }
  return "";
}

/*
  KL polynomial file.
*/

TEST(PolynomialFileTest, StoreOfZeroAndOne) {
  // The smallest store the readers accept: 4 bytes of count, three index entries of 5 bytes and
  // one coefficient of 4 bytes make 23 bytes.
  const std::string bytes = storeFile({Pol(), pol({1})});
  const std::string expected = Bytes()
                                   .u32(2)
                                   .u40(0)
                                   .u40(0)
                                   .u40(4)
                                   .u32(1)
                                   .str();
  EXPECT_EQ(expected, bytes);
  ASSERT_EQ(23u, bytes.size());

  ScratchDir dir;
  std::ifstream in(dir.put("pol", bytes), filekl::binary_in);
  filekl::polynomial_info p(in);
  EXPECT_EQ(2u, p.size());
  EXPECT_EQ(4u, p.coefficient_size());
  EXPECT_EQ(1u, p.coefficient_count());
  EXPECT_EQ(List{1}, p.coefficients(1));
  EXPECT_TRUE(p.coefficients(0).empty());
}

// The plain and the cached reader of one polynomial file.
struct BothReaders {
  // The streams are declared before the readers because members are built in this order and
  // destroyed in reverse: a reader needs its stream open while it is constructed, and it closes
  // the stream when it is destroyed. Each reader has a stream of its own, so neither depends on
  // where the other has left the file position.
  std::ifstream plainIn, cachedIn;
  filekl::polynomial_info plain;
  filekl::cached_pol_info cached;

  explicit BothReaders(const std::string& path)
      : plainIn(path, filekl::binary_in),
        cachedIn(path, filekl::binary_in),
        plain(plainIn),
        cached(cachedIn) {}
};

TEST(PolynomialFileTest, PlainAndCachedReadersAgree) {
  // The leading coefficients 5, 9 and 7 lie on both sides of the limit of 7 up to which the cached
  // reader keeps them, so its answers come from the cache as well as from the file. Polynomial 2
  // has zero coefficients in the middle and at the front, which have to survive storage.
  const std::vector<Pol> store = {Pol(),           pol({1}),     pol({0, 1, 0, 2}),
                                  pol({3, 0, 5}),  pol({1, 9}), pol({7})};
  ScratchDir dir;
  const std::string path = dir.put("pol", storeFile(store));
  BothReaders both(path);
  const filekl::polynomial_info* readers[] = {&both.plain, &both.cached};
  std::uint64_t start = 0;
  for (const filekl::polynomial_info* r : readers)
    for (filekl::PolNbr i = 0; i < store.size(); ++i) {
      EXPECT_EQ(store[i].degree(), r->degree(i)) << i;
      const ulong32 lead = store[i].isZero() ? 0 : store[i][store[i].size() - 1];
      EXPECT_EQ(lead, r->leading_coeff(i)) << i;
      // The second question may be answered from what the first one left in the cache, and it has
      // to give the same value.
      EXPECT_EQ(lead, r->leading_coeff(i)) << i << " asked again";
    }
  for (filekl::PolNbr i = 0; i < store.size(); ++i) {
    // Starts are counted in coefficients, not bytes. With the sizes 0, 1, 4, 3, 2 and 1 the
    // expected starts are 0, 0, 1, 5, 8 and 10, and the final sum, 11, is the number of
    // coefficients in the file.
    EXPECT_EQ(start, both.plain.coeff_start(i)) << i;
    const std::vector<unsigned> c = both.plain.coefficients(i);
    EXPECT_EQ(store[i].size(), c.size()) << i;
    for (std::size_t k = 0; k < c.size(); ++k) EXPECT_EQ(store[i][k], c[k]);
    start += store[i].size();
  }
  EXPECT_EQ((List{0, 1, 0, 2}), both.plain.coefficients(2));
  EXPECT_EQ(start, both.plain.coefficient_count());
  EXPECT_EQ(std::string("KL polynomial number beyond the polynomial file"),
            refusal(PolynomialKind, [&] { both.cached.degree(store.size()); }));
  EXPECT_EQ(std::string("KL polynomial number beyond the polynomial file"),
            refusal(PolynomialKind, [&] { both.plain.leading_coeff(store.size()); }));
}

TEST(PolynomialFileTest, NumbersZeroAndOneNeedNoFile) {
  ScratchDir dir;
  std::ifstream in(dir.put("pol", storeFile({Pol(), pol({1}), pol({5})})),
                   filekl::binary_in);
  filekl::cached_pol_info cached(in);
  // After this any answer that needed the file would fail. The degree of polynomial 2, never asked
  // for before, is still known because the cached reader takes in all degrees when it is
  // constructed.
  in.close();
  // The zero polynomial has no degree and answers with the largest 32-bit value, which cannot be
  // mistaken for the degree 0 of a constant.
  EXPECT_EQ(0xFFFFFFFFu, cached.degree(0));
  EXPECT_EQ(0u, cached.degree(1));
  EXPECT_EQ(0u, cached.leading_coeff(0));
  EXPECT_EQ(1u, cached.leading_coeff(1));
  EXPECT_EQ(0u, cached.degree(2));
}

// With the stream closed, only what the cache holds can still be answered.
TEST(PolynomialFileTest, CacheKeepsLeadingCoefficientsUpToSeven) {
  ScratchDir dir;
  std::ifstream in(
      dir.put("pol", storeFile({Pol(), pol({1}), pol({1, 5}), pol({0, 0, 9})})),
      filekl::binary_in);
  filekl::cached_pol_info cached(in);
  // Both coefficients are asked for while the file is still open. The 5 is thereby kept in the
  // cache, whereas the 9 is above the limit of 7 and has to be read again each time, so the same
  // question throws once the stream is closed.
  EXPECT_EQ(5u, cached.leading_coeff(2));
  EXPECT_EQ(9u, cached.leading_coeff(3));
  in.close();
  EXPECT_EQ(5u, cached.leading_coeff(2));
  EXPECT_EQ(1u, cached.degree(2));
  EXPECT_EQ(2u, cached.degree(3));
  EXPECT_THROW(cached.leading_coeff(3), filekl::ReadError);
}

// 2^32 + 3 would be 3, and cached, if cut to 32 bits.
TEST(PolynomialFileTest, EightByteCoefficientsKeepAllTheirBits) {
  // The value is 4294967299, whose low 32 bits are 3. Since 3 is small enough for the cache, a
  // reader that cut the coefficient before testing it against the limit would give 3, either at
  // once or when asked again.
  const std::uint64_t lead = (std::uint64_t(1) << 32) + 3;
  ScratchDir dir;
  const std::string path = dir.put("pol", wideStore(lead));
  BothReaders both(path);
  const filekl::polynomial_info* readers[] = {&both.plain, &both.cached};
  for (const filekl::polynomial_info* r : readers) {
    EXPECT_EQ(8u, r->coefficient_size());
    EXPECT_EQ(1u, r->degree(2));
    EXPECT_EQ(lead, r->leading_coeff(2));
    EXPECT_EQ(lead, r->leading_coeff(2)) << "asked again";
  }
}

TEST(PolynomialFileTest, DegreeThirtyTwoDefeatsOnlyTheCache) {
  std::vector<ulong32> c(33, 0);
  c[32] = 4;
  ScratchDir dir;
  std::ifstream in(dir.put("pol", storeFile({Pol(), pol({1}), pol(c)})),
                   filekl::binary_in);
  EXPECT_EQ(std::string("Degree found too large (>=32)"),
            refusal(PolynomialKind, [&] { filekl::cached_pol_info cached(in); }));
  // The constructor that threw has left the stream open. The fallback from the cached to the plain
  // reader depends on this, because it goes on with the same stream.
  ASSERT_TRUE(in.is_open());
  {
    // The inner block ends the life of the reader before the check that follows it: the stream is
    // closed by the reader's destructor, not by its constructor.
    filekl::polynomial_info plain(in);
    EXPECT_EQ(32u, plain.degree(2));
    EXPECT_EQ(4u, plain.leading_coeff(2));
  }
  EXPECT_FALSE(in.is_open());
}

TEST(PolynomialFileTest, ForeignFilesAreRefused) {
  // The file has 36 bytes: 4 of count, four index entries at offsets 4, 9, 14 and 19, and 12 of
  // coefficients. Its last index entry is 12, so one byte more or less no longer fits the
  // coefficient area. Setting the byte at an entry's offset changes its lowest byte, which turns
  // the coefficient size 4 into 9.
  const std::string good = storeFile({Pol(), pol({1}), pol({2, 3})});
  std::string longer = good + "x";
  std::string size9 = good;
  size9[14] = 9;  // index entry 2: the coefficient size
  std::string oneFirst = good;
  oneFirst[9] = 4;  // index entry 1 nonzero
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "KL polynomial file too short"},
      {Bytes().u32(1).u40(0).u40(0).str(),
       "KL polynomial file without the polynomials 0 and 1"},
      {Bytes().u32(1000).u40(0).str(), "KL polynomial file index beyond its end"},
      {longer, "KL polynomial file coefficient area does not fit the file"},
      {good.substr(0, good.size() - 1),
       "KL polynomial file coefficient area does not fit the file"},
      {size9, "KL polynomial file coefficient size not 1 to 8"},
      {oneFirst, "KL polynomial file does not begin with 0 and 1"},
  };
  // All these files are refused by the constructor, before any polynomial is asked for.
  ScratchDir dir;
  for (const auto& c : cases) {
    std::ifstream in(dir.put("pol", c.bytes), filekl::binary_in);
    EXPECT_EQ(std::string(c.message),
              refusal(PolynomialKind, [&] { filekl::polynomial_info p(in); }))
        << c.message;
  }
}

TEST(PolynomialFileTest, IndexOutOfOrderIsRefusedWhenRead) {
  // The index entries are 0, 0, 4, 12, 16 and 24, stored from offset 4 on, so entry 3 is at 19 and
  // entry 4 at 24.
  std::string bytes =
      storeFile({Pol(), pol({1}), pol({2, 3}), pol({4}), pol({5, 6})});
  // Index entries 3 and 4 exchanged: polynomial 3 ends before it begins.
  const std::string e3 = bytes.substr(19, 5), e4 = bytes.substr(24, 5);
  bytes.replace(19, 5, e4);
  bytes.replace(24, 5, e3);
  ScratchDir dir;
  std::ifstream in(dir.put("pol", bytes), filekl::binary_in);
  // The constructor accepts the file because the beginning and the last entry of the index are
  // unchanged. The disorder shows up only in a polynomial whose own two entries are reversed.
  filekl::polynomial_info plain(in);
  // The entries are now 0, 0, 4, 16, 12 and 24. Polynomial 2 is read as [4, 16), three
  // coefficients instead of two, while polynomial 3 would be [16, 12) and is refused.
  EXPECT_EQ(2u, plain.degree(2));
  EXPECT_EQ(2u, plain.degree(4));  // [12, 24): three coefficients
  EXPECT_EQ(std::string("KL polynomial file index out of order"),
            refusal(PolynomialKind, [&] { plain.degree(3); }));
  EXPECT_EQ(std::string("KL polynomial file index out of order"),
            refusal(PolynomialKind, [&] { plain.coefficients(3); }));
}

/*
  Progress file.
*/

TEST(ProgressFileTest, RunningTotals) {
  ScratchDir dir;
  std::ifstream in(dir.put("rows", Bytes()
                                       .u32(7).u32(7).u32(5)
                                       .u32(9).u32(9).u32(3)
                                       .str()),
                   filekl::binary_in);
  filekl::progress_info p(in);
  EXPECT_FALSE(in.is_open());
  // Each record has three words, of which the third is added up: 5 and then 5 + 3 = 8. The list
  // starts with 0 and so has one entry more than there are records.
  EXPECT_EQ((std::vector<std::uint64_t>{0, 5, 8}), p.totals());
  const struct {
    filekl::PolNbr p;
    unsigned row;
  } cases[] = {{0, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}, {100, 2}};
  // The row found is the last one whose total does not exceed the number: 4 is below 5 and gives
  // row 0, while 5 itself already gives row 1. Numbers from the final total 8 on give 2, the
  // number of records, and not an error.
  for (const auto& c : cases) EXPECT_EQ(c.row, p.first_row_for_pol(c.p)) << c.p;

  std::ifstream bad(dir.put("bad", std::string(25, '\0')), filekl::binary_in);
  EXPECT_EQ(std::string("Row file size not a multiple of 12"),
            refusal(ProgressKind, [&] { filekl::progress_info q(bad); }));
}

/*
  Block file.
*/

// Five elements of lengths 1, 1, 2, 2, 3 and rank 2; every link goes one
// length up.
StoredBlock smallBlock() {
  // The descent sets are bit masks, so 3 means both generators. Element 1 shows the two marks side
  // by side: NA at its descent 0 and ZA along 1. Element 3 has NA along 1 although 1 is not a
  // descent of it, so a missing link does not imply a descent.
  return {2,
          {1, 1, 2, 2, 3},
          {0, 1, 2, 1, 3},
          {{2, 3}, {NA, ZA}, {4, NA}, {NA, NA}, {NA, NA}}};
}

TEST(BlockFileTest, ReadsBackWhatWasStored) {
  const StoredBlock b = smallBlock();
  const std::string bytes = blockFile(b);
  // The header is 4 bytes of size, 1 of rank and 1 of largest length. Then come the starts of the
  // lengths 1 to 3, five descent sets and five times two links, 78 bytes in all. The start of
  // length 0 and the end of the last length are not stored, as they are 0 and the size.
  EXPECT_EQ(6u + 4 * 3 + 4 * 5 + 4 * 5 * 2, bytes.size());
  ScratchDir dir;
  std::ifstream in(dir.put("block", bytes), filekl::binary_in);
  filekl::block_info info(in);
  EXPECT_EQ(2u, info.rank());
  EXPECT_EQ(5u, info.size());
  EXPECT_EQ(3u, info.max_length());
  // Length 0 is empty: the smallest length is 1.
  EXPECT_EQ((List{0, 0, 2, 4, 5}), info.start_of_length());
  for (ulong32 x = 0; x < 5; ++x) {
    EXPECT_EQ(b.descents[x], info.descent_set(x).to_ulong());
    for (unsigned s = 0; s < 2; ++s) EXPECT_EQ(b.links[x][s], info.link(x, s));
  }
  EXPECT_TRUE(in.is_open());
}

TEST(BlockFileTest, RankZero) {
  const std::string bytes = blockFile({0, {0, 0, 1}, {0, 0, 0}, {{}, {}, {}}});
  EXPECT_EQ(6u + 4 * 1 + 4 * 3, bytes.size());
  ScratchDir dir;
  std::ifstream in(dir.put("block", bytes), filekl::binary_in);
  filekl::block_info info(in);
  EXPECT_EQ(0u, info.rank());
  EXPECT_EQ((List{0, 2, 3}), info.start_of_length());
  // With rank 0 there is no generator along which an element could ascend, so everything shorter
  // than element 2 is primitive for it.
  EXPECT_EQ((List{0, 1}), info.prims_for_descents_of(2));
}

TEST(BlockFileTest, Primitivize) {
  ScratchDir dir;
  std::ifstream in(dir.put("block", blockFile(smallBlock())), filekl::binary_in);
  filekl::block_info info(in);
  // An x that is not below y comes back as it is. Otherwise the walk follows the links along the
  // descents of y until none is left, until it is no longer below y, or until it meets a ZA, which
  // is then the result. A result above y therefore need not be primitive itself.
  const struct {
    ulong32 x, y, expected;
  } cases[] = {
      {4, 4, 4},   // x >= y: unchanged
      {4, 1, 4},
      {2, 4, 4},   // along 0 to y itself
      {0, 4, 4},   // 0 -> 2 along 0, then 2 -> 4 along 0
      {0, 2, 3},   // 0 -> 3 along 1: no longer below 2, the walk stops
      {0, 3, 4},   // 0 -> 2 along 0, still below 3, then 2 -> 4 along 0
      {1, 3, 1},   // primitive for {0}
      {1, 2, ZA},  // the ascent of 1 along 1 leads to zero
      {1, 4, ZA},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, info.primitivize(c.x, c.y)) << c.x << " " << c.y;
  // Element 3 has the descent 0 and no link along 1, and either is enough for it to be primitive
  // there. A link to an element or to zero makes it fail, as the last two checks show.
  EXPECT_TRUE(info.is_primitive(3, RankFlags(3)));
  EXPECT_TRUE(info.is_primitive(1, RankFlags(1)));
  EXPECT_FALSE(info.is_primitive(1, RankFlags(2)));  // zero ascent along 1
  EXPECT_FALSE(info.is_primitive(0, RankFlags(1)));
}

// One list per descent set, covering the elements shorter than the longest
// y asked for so far: 1 and 3 share the descent set {0}.
TEST(BlockFileTest, PrimitiveListsGrowAsAskedFor) {
  ScratchDir dir;
  std::ifstream in(dir.put("block", blockFile(smallBlock())), filekl::binary_in);
  filekl::block_info info(in);
  // The order of the steps matters, because the lists are kept in info between them. The list of
  // {0} is empty after the first step and gains element 1 in the second, when y = 3 asks for
  // length 1 too. The third step then gets an element not shorter than its y = 1, so a caller must
  // not take the length for granted.
  const struct {
    ulong32 y;
    List expected;
  } steps[] = {
      {1, {}},   // nothing is shorter than 1
      {3, {1}},  // elements 0 and 1 looked at for {0}
      {1, {1}},  // the list of {0} as far as it goes
      {2, {}},   // {1}: 0 and 1 have ascents along 1
      {4, {3}},  // {0, 1}: 0, 1, 2 have ascents in it
      {0, {}},
  };
  for (const auto& c : steps)
    EXPECT_EQ(c.expected, info.prims_for_descents_of(c.y)) << c.y;
}

TEST(BlockFileTest, ForeignFilesAreRefused) {
  // The offsets patched below hold for this block alone: the starts of the lengths 1 to 3 are at
  // 6, 10 and 14, the descent sets begin at 18 and the links at 38.
  const std::string good = blockFile(smallBlock());
  std::string rank17 = good;
  rank17[4] = 17;
  std::string disordered = good;
  disordered.replace(6, 4, Bytes().u32(3).str());  // start[1] = 3 > start[2]
  std::string startBeyond = good;
  startBeyond.replace(14, 4, Bytes().u32(6).str());  // start[3] = 6 > N
  std::string wideMask = good;
  wideMask.replace(18, 4, Bytes().u32(4).str());  // descent 2 of rank 2
  // The link of element x along s is at 38 + 8x + 4s.
  std::string linkBack = good;
  linkBack.replace(54, 4, Bytes().u32(1).str());  // element 2 along 0 to 1
  std::string linkBeyond = good;
  linkBeyond.replace(38, 4, Bytes().u32(5).str());  // element 0 along 0 to 5
  std::string linkAtDescent = good;
  linkAtDescent.replace(46, 4, Bytes().u32(3).str());  // element 1, descent 0
  std::string linkSameLength = good;
  linkSameLength.replace(38, 4, Bytes().u32(1).str());  // length 1 to 1
  std::string linkTwoUp = good;
  linkTwoUp.replace(42, 4, Bytes().u32(4).str());  // length 1 to 3
  // One of the headers claims 2^32 - 1 elements of rank 16 in a file of 6 bytes. It has to be
  // refused because of the size, before tables for that many elements are allocated. The link from
  // 0 to 1 passes the range check, since it goes to a higher element, and is caught by the
  // comparison of lengths.
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "Block file too short"},
      {good.substr(0, 5), "Block file too short"},
      {rank17, "Block file rank beyond 16"},
      {good + "x", "Block file size does not match its header"},
      {good.substr(0, good.size() - 1),
       "Block file size does not match its header"},
      {Bytes().u32(0xFFFFFFFF).u8(16).u8(255).str(),
       "Block file size does not match its header"},
      {disordered, "Block file length table out of order"},
      {startBeyond, "Block file length table out of order"},
      {wideMask, "Block file descent set beyond its rank"},
      {linkBack, "Block file ascent link out of range"},
      {linkBeyond, "Block file ascent link out of range"},
      {linkAtDescent, "Block file ascent link at a descent"},
      {linkSameLength, "Block file ascent link not one length up"},
      {linkTwoUp, "Block file ascent link not one length up"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    std::ifstream in(dir.put("block", c.bytes), filekl::binary_in);
    EXPECT_EQ(std::string(c.message),
              refusal(BlockKind, [&] { filekl::block_info b(in); }))
        << c.message;
  }
}

/*
  KL matrix file.
*/

// One element: the smallest files of all.
StoredBlock oneElement() { return {1, {0}, {1}, {{NA}}}; }
// A row has a flag for each weakly primitive x up to y itself, and one polynomial number for each
// flag that is set, in the same order. The last flag belongs to y and comes with number 1, since
// P(y, y) = 1.
std::vector<StoredRow> oneElementRows() { return {{{true}, {1}}}; }

TEST(MatrixFileTest, OneElement) {
  // The first four words are the row of element 0 and the fifth is the row table, which has one
  // word per element. In the form without a table the leading word is the row number 0, as the
  // round trip of computed blocks shows by setting it.
  const std::string bytes = matrixFile(oneElementRows());
  EXPECT_EQ(Bytes().u32(111926512).u32(1).u32(1).u32(1).u32(1).str(), bytes);
  ScratchDir dir;
  std::ifstream block(dir.put("block", blockFile(oneElement())),
                      filekl::binary_in);
  std::ifstream matrix(dir.put("matrix", bytes), filekl::binary_in);
  filekl::matrix_info m(block, matrix);
  // The block file is read completely and closed by the constructor, whereas the matrix file stays
  // open because its rows are read when they are asked for.
  EXPECT_FALSE(block.is_open());
  EXPECT_EQ(1u, m.find_pol_nr(0, 0));
  EXPECT_EQ(List{0}, m.x_list());
  EXPECT_EQ(0u, m.length(0));
  EXPECT_EQ(0u, m.prim_nr(0, 0));
  EXPECT_TRUE(matrix.is_open());
}

// Rank 1, lengths 0 .. 3. Element 0 has no descent and an imaginary type
// II generator; 1, 2, 3 have the descent. P(0, 3) is polynomial 2; no other
// pair x < y has a nonzero polynomial.
StoredBlock chain() {
  return {1, {0, 1, 2, 3}, {0, 1, 1, 1}, {{NA}, {NA}, {NA}, {NA}}};
}
std::vector<StoredRow> chainRows() {
  // In the last row the flags are those of 0, 1, 2 and 3. The two that are set take the numbers 2
  // and 1 in turn, so P(0, 3) is polynomial 2 and P(3, 3) is polynomial 1, while P(1, 3) and P(2,
  // 3) are zero.
  return {{{true}, {1}},
          {{false, true}, {1}},
          {{false, false, true}, {1}},
          {{true, false, false, true}, {2, 1}}};
}

// The parameter tells matrixFile whether to append the row table. Without one the reader has to
// find the rows by going through the file, and the answers must be the same.
class ChainTest : public ::testing::TestWithParam<bool> {};

TEST_P(ChainTest, PolynomialNumbers) {
  ScratchDir dir;
  std::ifstream block(dir.put("block", blockFile(chain())), filekl::binary_in);
  std::ifstream matrix(dir.put("matrix", matrixFile(chainRows(), GetParam())),
                       filekl::binary_in);
  filekl::matrix_info m(block, matrix);
  // The pairs jump between the rows and come back to row 3 after others have been read, so a row
  // left over from the previous question would be noticed. For x above y the answer is 0, as in
  // (3, 2).
  const struct {
    ulong32 x, y;
    filekl::PolNbr p;
  } cases[] = {{0, 3, 2}, {1, 3, 0}, {3, 3, 1}, {3, 2, 0}, {0, 0, 1},
               {0, 1, 0}, {2, 2, 1}, {0, 3, 2}, {3, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.p, m.find_pol_nr(c.x, c.y)) << c.x << " " << c.y;
  m.set_y(3);
  EXPECT_EQ((List{0, 3}), m.x_list());
  EXPECT_EQ(3u, m.length(3));
  // prim_nr gives a position among the weakly primitive elements of the row and does not depend on
  // the polynomial being nonzero: element 1 has position 1 although P(1, 3) is zero, so it is
  // missing from x_list.
  EXPECT_EQ(1u, m.prim_nr(1, 3));
  EXPECT_EQ(3u, m.prim_nr(3, 3));
  ::testing::internal::CaptureStderr();
  // Row 3 has the positions 0 to 3, the last being y itself. Asking for an element beyond y runs
  // off the list and also writes the limit to the error stream, which is why that stream is
  // captured.
  EXPECT_EQ(std::string("Weakly primitive element index too large"),
            refusal(MatrixKind, [&] { m.prim_nr(4, 3); }));
  EXPECT_EQ("Limit is 3.\n", ::testing::internal::GetCapturedStderr());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRowTable, ChainTest,
                         ::testing::Values(true, false));

TEST(MatrixFileTest, PrimitivizationToZero) {
  // 0 ascends along 0 to zero: P(0, 1) is zero without a look at row 1.
  const StoredBlock b = {1, {0, 1}, {0, 1}, {{ZA}, {NA}}};
  ScratchDir dir;
  std::ifstream block(dir.put("block", blockFile(b)), filekl::binary_in);
  std::ifstream matrix(dir.put("matrix", matrixFile({{{true}, {1}}, {{true}, {1}}})),
                       filekl::binary_in);
  filekl::matrix_info m(block, matrix);
  EXPECT_EQ(0u, m.find_pol_nr(0, 1));
}

TEST(MatrixFileTest, OlderFormOutOfAlignment) {
  // Without a row table the constructor has to go through all rows and compares the number at the
  // head of each. It therefore meets the wrong number at once, before any row is asked for.
  std::string bytes = matrixFile(chainRows(), false);
  // Row 3 begins after rows 0 to 2, of 4 words each.
  ASSERT_EQ(Bytes().u32(3).str(), bytes.substr(48, 4));
  bytes.replace(48, 4, Bytes().u32(7).str());
  ScratchDir dir;
  std::ifstream block(dir.put("block", blockFile(chain())), filekl::binary_in);
  std::ifstream matrix(dir.put("matrix", bytes), filekl::binary_in);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(std::string("Alignment problem"),
            refusal(MatrixKind, [&] { filekl::matrix_info m(block, matrix); }));
  EXPECT_EQ("3\n", ::testing::internal::GetCapturedStderr());
}

TEST(MatrixFileTest, RowsThatDoNotFitAreRefused) {
  // Four ways to spoil row 3 alone: five flags where the block file gives four weakly primitive
  // elements, the flag of y not set, three numbers for two set flags, and a wrong row number at
  // byte 48.
  std::vector<StoredRow> tooLong = chainRows();
  tooLong[3] = {{true, false, false, false, true}, {2, 1}};
  std::vector<StoredRow> yMissing = chainRows();
  yMissing[3] = {{true, false, false, false}, {2}};
  std::vector<StoredRow> extraNumber = chainRows();
  extraNumber[3].polynomials.push_back(1);
  std::string misplaced = matrixFile(chainRows());
  misplaced.replace(48, 4, Bytes().u32(2).str());
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {matrixFile(tooLong), "KL matrix row does not fit the block file"},
      {matrixFile(yMissing), "KL matrix row does not fit the block file"},
      {matrixFile(extraNumber), "KL matrix row does not fit its record"},
      {misplaced, "Alignment problem"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    std::ifstream block(dir.put("block", blockFile(chain())), filekl::binary_in);
    std::ifstream matrix(dir.put("matrix", c.bytes), filekl::binary_in);
    // With a row table the constructor does not look into the rows, so it accepts all these files
    // and the damage is found only when row 3 is read. The failure must not leave the reader
    // unusable for other rows.
    filekl::matrix_info m(block, matrix);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(std::string(c.message), refusal(MatrixKind, [&] { m.set_y(3); }))
        << c.message;
    ::testing::internal::GetCapturedStderr();
    // The other rows still read.
    EXPECT_EQ(1u, m.find_pol_nr(2, 2));
  }
}

TEST(MatrixFileTest, RowTableThatDoesNotFitIsRefused) {
  // The row table is the last 16 bytes, one word for each of the four elements. The first patch
  // therefore hits the entry of row 0 and the second that of row 3, while the rows take up only 17
  // words, far fewer than 1000.
  std::string entry0 = matrixFile(chainRows());
  entry0.replace(entry0.size() - 16, 4, Bytes().u32(2).str());
  std::string beyond = matrixFile(chainRows());
  beyond.replace(beyond.size() - 4, 4, Bytes().u32(1000).str());
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {Bytes().u32(111926512).u32(1).str(),
       "KL matrix file too short for its row table"},
      {entry0, "KL matrix row table out of order"},
      {beyond, "KL matrix row table beyond the rows"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    std::ifstream block(dir.put("block", blockFile(chain())), filekl::binary_in);
    std::ifstream matrix(dir.put("matrix", c.bytes), filekl::binary_in);
    EXPECT_EQ(std::string(c.message),
              refusal(MatrixKind, [&] { filekl::matrix_info m(block, matrix); }))
        << c.message;
  }
}

/*
  W-graph from the files.
*/

struct Files {
  std::string block, matrix, polynomials;
};

struct Result {
  // The graph of rank 0 is only a placeholder until readGraph assigns the one that was read.
  wgraph::WGraph graph{0};
  std::string out, err;
};

Result readGraph(const Files& f) {
  ScratchDir dir;
  std::ifstream block(dir.put("block", f.block), filekl::binary_in);
  std::ifstream matrix(dir.put("matrix", f.matrix), filekl::binary_in);
  std::ifstream polynomials(dir.put("pol", f.polynomials), filekl::binary_in);
  Result r;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // A capture that is still open has to be ended on the failing path too, because googletest
  // allows one per stream at a time and tests call this function many times. The exception is
  // passed on so that the caller can look at its kind.
  try {
    r.graph = wgraph::wGraph(block, matrix, polynomials);
  } catch (...) {
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    throw;
  }
  r.out = ::testing::internal::GetCapturedStdout();
  r.err = ::testing::internal::GetCapturedStderr();
  // After a successful reading the block and polynomial files are closed, but the matrix file is
  // left open and remains the caller's to close.
  EXPECT_FALSE(block.is_open());
  EXPECT_TRUE(matrix.is_open());
  EXPECT_FALSE(polynomials.is_open());
  return r;
}

struct Edge {
  ulong32 to;
  unsigned weight;
};

void expectEdges(const wgraph::WGraph& g,
                 const std::vector<std::vector<Edge>>& edges) {
  // The comparison goes position by position, so the order of the edges at a vertex counts, not
  // just which edges there are. A failed ASSERT returns from this helper but does not stop the
  // test that called it.
  ASSERT_EQ(edges.size(), g.size());
  for (ulong32 v = 0; v < g.size(); ++v) {
    ASSERT_EQ(edges[v].size(), g.edgeList(v).size()) << "vertex " << v;
    for (std::size_t k = 0; k < edges[v].size(); ++k) {
      EXPECT_EQ(edges[v][k].to, g.edgeList(v)[k]) << "vertex " << v;
      EXPECT_EQ(edges[v][k].weight, g.coeffList(v)[k]) << "vertex " << v;
    }
  }
}

const char* const simple = "All edges found are simple.\n";

TEST(WGraphFromFilesTest, OneElement) {
  const Result r = readGraph({blockFile(oneElement()), matrixFile(oneElementRows()),
                              storeFile({Pol(), pol({1})})});
  expectEdges(r.graph, {{}});
  EXPECT_EQ(1u, r.graph.rank());
  EXPECT_EQ(1u, r.graph.descent(0).to_ulong());
  EXPECT_EQ(std::string(simple) +
                "Total number of (directed) edges in graph is 0.\n",
            r.out);
  EXPECT_EQ("", r.err);
}

TEST(WGraphFromFilesTest, AdjacentLengths) {
  // Two elements of lengths 0 and 1, both primitive for everything, with
  // P(0, 1) = 1: the edges follow the inclusions of the descent sets.
  const struct {
    // An edge leaves a vertex when its descent set is not contained in that of the other end. For
    // dx = 2 and dy = 1 neither set contains the other, so both edges appear; for dx = 0 and dy =
    // 1 only the one from 1 to 0 does.
    ulong32 dx, dy;
    std::vector<std::vector<Edge>> edges;
  } cases[] = {
      {0, 1, {{}, {{0, 1}}}},              // D(x) inside D(y): y -> x
      {2, 1, {{{1, 1}}, {{0, 1}}}},        // incomparable: both ways
      {3, 1, {{{1, 1}}, {}}},              // D(y) inside D(x): x -> y
      {1, 1, {{}, {}}},                    // equal: none
  };
  for (const auto& c : cases) {
    // There are no links at all, so element 0 is primitive for whatever descent set element 1 has,
    // and row 1 always has two flags.
    const StoredBlock b = {2, {0, 1}, {c.dx, c.dy}, {{NA, NA}, {NA, NA}}};
    const Result r = readGraph({blockFile(b),
                                matrixFile({{{true}, {1}}, {{true, true}, {1, 1}}}),
                                storeFile({Pol(), pol({1})})});
    expectEdges(r.graph, c.edges);
    EXPECT_EQ(c.dx, r.graph.descent(0).to_ulong());
  }
}

TEST(WGraphFromFilesTest, LengthDifferenceThree) {
  const Result r = readGraph({blockFile(chain()), matrixFile(chainRows()),
                              storeFile({Pol(), pol({1}), pol({1, 2})})});
  // The lengths differ by 3 and P(0, 3) = 1 + 2q has the largest degree possible, (3 - 1) / 2 = 1,
  // so its leading coefficient 2 becomes the weight. At this distance the edge is entered from the
  // shorter element to the longer one only.
  expectEdges(r.graph, {{{3, 2}}, {}, {}, {}});
  EXPECT_EQ(
      "Maximal edge multiplicity 2 for (0,3)\n"
      "Total number of (directed) edges in graph is 1.\n",
      r.out);
}

TEST(WGraphFromFilesTest, WrongDegreeGivesNoEdge) {
  // P(0, 3) = 1 + 2q^2 has degree 2, not 1: mu(0, 3) is 0.
  const Result r = readGraph({blockFile(chain()), matrixFile(chainRows()),
                              storeFile({Pol(), pol({1}), pol({1, 0, 2})})});
  expectEdges(r.graph, {{}, {}, {}, {}});
}

TEST(WGraphFromFilesTest, EveryElementOfTheLengthBelowIsTried) {
  // 0 is not primitive for the descent of 1: it ascends to 1 itself, so
  // P(0, 1) = 1 though row 1 holds only 1.
  const StoredBlock b = {1, {0, 1}, {0, 1}, {{1}, {NA}}};
  const Result r = readGraph({blockFile(b), matrixFile({{{true}, {1}}, {{true}, {1}}}),
                              storeFile({Pol(), pol({1})})});
  // D(1) = {0} is not contained in the empty D(0), so the edge goes from 1 to 0. A search limited
  // to the elements listed in row 1 would lose it.
  expectEdges(r.graph, {{}, {{0, 1}}});
}

TEST(WGraphFromFilesTest, DegreeThirtyTwoFallsBackToThePlainReader) {
  // No row refers to this polynomial of degree 32, but the cached reader takes in the degrees of
  // the whole store and gives up. The graph has to come out as it does without that polynomial.
  std::vector<ulong32> c(33, 0);
  c[32] = 1;
  const Result r = readGraph({blockFile(chain()), matrixFile(chainRows()),
                              storeFile({Pol(), pol({1}), pol({1, 2}), pol(c)})});
  EXPECT_EQ("Failed to use cached polynomials: Degree found too large (>=32)\n",
            r.err);
  expectEdges(r.graph, {{{3, 2}}, {}, {}, {}});
}

TEST(WGraphFromFilesTest, WeightsKeepSixteenBitsAndTheMaximumAllOfThem) {
  // mu(0, 3) is the leading coefficient of P(0, 3) = 1 + mu q.
  const struct {
    std::string polynomials;
    unsigned weight;
    const char* maximum;
  } cases[] = {
      {storeFile({Pol(), pol({1}), pol({1, 65539})}), 3, "65539"},
      // 2^32 + 65539, in 8-byte coefficients
      {wideStore((std::uint64_t(1) << 32) + 65539), 3, "4295032835"},
  };
  for (const auto& c : cases) {
    const Result r =
        readGraph({blockFile(chain()), matrixFile(chainRows()), c.polynomials});
    expectEdges(r.graph, {{{3, c.weight}}, {}, {}, {}});
    EXPECT_EQ(std::string("Maximal edge multiplicity ") + c.maximum +
                  " for (0,3)\n"
                  "Total number of (directed) edges in graph is 1.\n",
              r.out);
  }
}

// Random files that the readers accept: rank 3, up to four lengths, links
// one length up, rows of the right size with random bits and numbers.
Files randomFiles(std::mt19937& rng) {
  StoredBlock b{3, {}, {}, {}};
  std::vector<ulong32> first;  // the first element of each length
  const unsigned lengths = 1 + rng() % 4;
  for (unsigned l = 0; l < lengths; ++l) {
    first.push_back(static_cast<ulong32>(b.length.size()));
    // Each length gets one to five elements, never none, so the remainder taken below when a link
    // is drawn never has a zero divisor.
    for (unsigned k = 1 + rng() % 5; k > 0; --k) b.length.push_back(l);
  }
  // A last entry holding the total number of elements lets first[l + 2] - first[l + 1] count the
  // elements of length l + 1 also when that is the largest length.
  first.push_back(static_cast<ulong32>(b.length.size()));
  for (ulong32 x = 0; x < b.length.size(); ++x) {
    const unsigned l = b.length[x];
    b.descents.push_back(rng() % 8);
    std::vector<ulong32> links;
    for (unsigned s = 0; s < 3; ++s) {
      // Descents and elements of the largest length get no link, which also keeps first[l + 2]
      // within the list. Otherwise the target is drawn from the next length: with first = {0, 2,
      // 5}, an element of length 0 is linked to 2 + (0 to 2), that is 2, 3 or 4.
      const unsigned choice = rng() % 4;
      if ((b.descents[x] >> s & 1) != 0 || choice == 0 || l + 1 == lengths)
        links.push_back(NA);
      else if (choice == 1)
        links.push_back(ZA);
      else
        links.push_back(first[l + 1] + rng() % (first[l + 2] - first[l + 1]));
    }
    b.links.push_back(links);
  }
  std::vector<StoredRow> rows;
  for (ulong32 y = 0; y < b.length.size(); ++y) {
    StoredRow row;
    // Only elements shorter than y are considered, and an x counts as primitive if it has no link
    // along any descent of y. ZA counts as a link here. The number of flags has to agree with what
    // the reader derives from the block file, or the row would be refused.
    for (ulong32 x = 0; x < first[b.length[y]]; ++x) {
      bool primitive = true;
      for (unsigned s = 0; s < 3; ++s)
        if ((b.descents[y] >> s & 1) != 0 && b.links[x][s] != NA)
          primitive = false;
      if (!primitive) continue;
      row.nonzero.push_back(rng() % 2 == 0);
      // The numbers run from 1 to 5 and so stay within the six polynomials stored below. Number 0
      // is left out because a set flag stands for a nonzero polynomial.
      if (row.nonzero.back()) row.polynomials.push_back(1 + rng() % 5);
    }
    row.nonzero.push_back(true);
    row.polynomials.push_back(1);
    rows.push_back(row);
  }
  return {blockFile(b), matrixFile(rows),
          storeFile({Pol(), pol({1}), pol({1, 1}), pol({2, 3}), pol({1, 0, 2}),
                     pol({3, 1, 4})})};
}

// The W-graph of files by its definition, every element of the length
// below y looked up, with the first line of its report.
std::pair<wgraph::WGraph, std::string> referenceGraph(const Files& f) {
  ScratchDir dir;
  std::ifstream blockIn(dir.put("block", f.block), filekl::binary_in);
  std::ifstream matrixIn(dir.put("matrix", f.matrix), filekl::binary_in);
  std::ifstream polIn(dir.put("pol", f.polynomials), filekl::binary_in);
  filekl::matrix_info m(blockIn, matrixIn);
  const filekl::polynomial_info p(polIn);
  const filekl::block_info& b = m.block();
  wgraph::WGraph g(b.rank());
  g.resize(b.size());
  // The maximum starts at 1, so weights of 1 leave the report saying that all edges are simple.
  filekl::PolCoeff max = 1;
  std::string report = "All edges found are simple.\n";
  const auto see = [&](filekl::PolCoeff mu, ulong32 x, ulong32 y) {
    // Equal values do not replace the pair, so the first pair to reach the maximum is reported.
    // The report thus depends on the order in which the loops below visit the pairs, which has to
    // match that of the reader under test.
    if (mu <= max) return;
    max = mu;
    report = "Maximal edge multiplicity " + std::to_string(mu) + " for (" +
             std::to_string(x) + "," + std::to_string(y) + ")\n";
  };
  for (ulong32 y = 0; y < b.size(); ++y) {
    const RankFlags Dy = b.descent_set(y);
    g.descent(y) = Dy;
    const unsigned l = m.length(y);
    if (l == 0) continue;
    m.set_y(y);
    const List xs = m.x_list();
    // Lengths j with l - 1 - j even are visited, except l - 1, which has its own step below. For l
    // = 4 this gives j = 1 alone and for l = 3 j = 0 alone. Writing the bound as j + 3 <= l avoids
    // subtracting from the unsigned l, which would wrap around for l = 1.
    for (unsigned j = (l - 1) % 2; j + 3 <= l; j += 2)
      for (const ulong32 x : xs)
        if (x < y && m.length(x) == j && b.descent_set(x) != Dy) {
          const filekl::PolNbr i = m.find_pol_nr(x, y);
          // An edge needs the largest degree possible, for instance (3 - 1 - 0) / 2 = 1 for l = 3
          // and j = 0. A polynomial of any other degree contributes nothing.
          if (p.degree(i) != (l - 1 - j) / 2) continue;
          g.addEdge(x, y, static_cast<wgraph::Coeff>(p.leading_coeff(i)));
          // The report gets the uncut coefficient, whereas the edge above was given the value cast
          // to wgraph::Coeff.
          see(p.leading_coeff(i), x, y);
        }
    // All elements one shorter than y are tried, also those that are not primitive and so have no
    // flag in the row. The degree is not tested here: a random polynomial of higher degree
    // contributes its leading coefficient.
    for (ulong32 x = b.start(l - 1); x < b.start(l); ++x) {
      const RankFlags Dx = b.descent_set(x);
      if (Dx == Dy) continue;
      const filekl::PolNbr i = m.find_pol_nr(x, y);
      if (i == 0) continue;
      see(p.leading_coeff(i), x, y);
      const auto weight = static_cast<wgraph::Coeff>(p.leading_coeff(i));
      if ((Dx & ~Dy).any()) g.addEdge(x, y, weight);
      if ((Dy & ~Dx).any()) g.addEdge(y, x, weight);
    }
  }
  return {g, report};
}

// The length-one step looks up only the elements of the row and those with
// a good ascent to y; the others give 0, so the graph is the same.
TEST(WGraphFromFilesTest, AsTheDefinitionOnRandomFiles) {
  // The seed is fixed, and each failure names it together with the round, so that a failing set of
  // files can be produced again.
  const unsigned seed = 20240611;
  std::mt19937 rng(seed);
  for (int round = 0; round < 300; ++round) {
    const Files f = randomFiles(rng);
    const std::pair<wgraph::WGraph, std::string> expected = referenceGraph(f);
    const Result r = readGraph(f);
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " +
                 std::to_string(round));
    ASSERT_EQ(expected.first.size(), r.graph.size());
    for (ulong32 v = 0; v < r.graph.size(); ++v) {
      EXPECT_EQ(expected.first.edgeList(v), r.graph.edgeList(v)) << v;
      EXPECT_EQ(expected.first.coeffList(v), r.graph.coeffList(v)) << v;
    }
    // Only the first line is compared, because referenceGraph does not produce the line with the
    // total number of edges.
    EXPECT_EQ(expected.second, r.out.substr(0, r.out.find('\n') + 1));
  }
}

/*
  Crafted files.
*/

// Links within one length would let primitivize walk through the whole
// block. Each reader that takes a block file refuses them before it reads
// anything else: the other files are empty here.
TEST(CraftedFilesTest, LinksNotOneLengthUpAreRefusedByEveryReader) {
  std::string twoUp = blockFile(smallBlock());
  twoUp.replace(42, 4, Bytes().u32(4).str());  // element 0 from length 1 to 3
  const std::string blocks[] = {
      blockFile(sameLengthChain(8000, 1)),  // within the largest length
      blockFile(sameLengthChain(8000, 40)),
      twoUp,
  };
  const std::string message = "Block file ascent link not one length up";
  ScratchDir dir;
  for (const std::string& bytes : blocks) {
    const std::string path = dir.put("block", bytes);
    std::ifstream in(path, filekl::binary_in);
    EXPECT_EQ(message, refusal(BlockKind, [&] { filekl::block_info b(in); }));
    std::ifstream block(path, filekl::binary_in);
    std::ifstream matrix(dir.put("matrix", ""), filekl::binary_in);
    EXPECT_EQ(message, refusal(BlockKind, [&] {
                filekl::matrix_info m(block, matrix);
              }));
    EXPECT_EQ(message,
              refusal(BlockKind, [&] { readGraph({bytes, "", ""}); }));
  }
}

// A refusal names the file at fault, also when two files do not fit
// together: the matrix file for a row that does not fit the block file, the
// polynomial file for a number beyond it. (The progress file: above.)
TEST(CraftedFilesTest, RefusalsNameTheirFile) {
  const Files good = {blockFile(chain()), matrixFile(chainRows()),
                      storeFile({Pol(), pol({1}), pol({1, 2})})};
  std::vector<StoredRow> rowTooLong = chainRows();
  rowTooLong[3] = {{true, false, false, false, true}, {2, 1}};
  // In the last case the matrix file is well formed, but its row 3 names polynomial 2 while the
  // store has only the numbers 0 and 1. The polynomial file is then the one to be blamed.
  const struct {
    Files files;
    filekl::FileKind kind;
    const char* message;
  } cases[] = {
      {{"", good.matrix, good.polynomials}, BlockKind, "Block file too short"},
      {{good.block, "", good.polynomials}, MatrixKind, "Premature end of file"},
      {{good.block, matrixFile(rowTooLong), good.polynomials}, MatrixKind,
       "KL matrix row does not fit the block file"},
      {{good.block, good.matrix, ""}, PolynomialKind,
       "KL polynomial file too short"},
      {{good.block, good.matrix, storeFile({Pol(), pol({1})})}, PolynomialKind,
       "KL polynomial number beyond the polynomial file"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.message, refusal(c.kind, [&] { readGraph(c.files); }));
}

// Rank 16 and a descent set per element: one primitive list per descent
// set, each holding only what the rows of that set address (element 0),
// where lists over the whole block would hold n - 1 times n elements.
TEST(CraftedFilesTest, PrimitiveListsStayWithinWhatTheRowsAddress) {
  const unsigned n = 4000;
  const std::string blockBytes = blockFile(distinctDescentSets(n));
  ScratchDir dir;
  std::ifstream in(dir.put("block", blockBytes), filekl::binary_in);
  filekl::block_info info(in);
  std::size_t held = 0;
  for (ulong32 y = 0; y < n; ++y) {
    // Element 0 has the empty descent set and nothing shorter than itself, so its list is empty.
    // For every other y element 0 is the only one to list.
    const List& prims = info.prims_for_descents_of(y);
    EXPECT_EQ(y == 0 ? List{} : List{0}, prims) << y;
    held += prims.capacity();
  }
  // The capacities are added up instead of the sizes, since memory is what matters. The bound
  // allows two places per list, 8000 in all, against about 16 million for lists over the whole
  // block.
  EXPECT_LE(held, 2 * n);

  const Result r = readGraph({blockBytes, matrixFile(distinctDescentSetRows(n)),
                              storeFile({Pol(), pol({1})})});
  // Every other element has an edge of weight 1 to element 0, as no nonempty descent set is
  // contained in the empty one. Element 0 itself has none.
  std::vector<std::vector<Edge>> edges(n, {{0, 1}});  // D(0) is empty
  edges[0].clear();
  expectEdges(r.graph, edges);
}

// The kind of the file that readGraph refuses, as a number; -1 when it
// refuses none.
int refusedKind(const Files& f) {
  // Only a ReadError is turned into a number. Any other exception goes through to the caller, so a
  // truncated file that fails in another way cannot pass for a refusal.
  try {
    readGraph(f);
  } catch (const filekl::ReadError& e) {
    return static_cast<int>(e.kind());
  }
  return -1;
}

// Every truncation of each file is refused with a ReadError of that file;
// random byte changes are refused or read, never anything worse (the
// sanitizer build watches the reads).
void fuzz(const Files& files) {
  // The two arrays run in parallel: the member pointer at m selects the file to damage, and
  // kinds[m] is the kind the refusal has to carry.
  std::string Files::*const members[] = {&Files::block, &Files::matrix,
                                          &Files::polynomials};
  const filekl::FileKind kinds[] = {BlockKind, MatrixKind, PolynomialKind};
  for (int m = 0; m < 3; ++m) {
    const std::string& whole = files.*members[m];
    // All proper prefixes are tried, from the empty file to the one lacking its last byte, while
    // the other two files stay intact.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      Files f = files;
      f.*members[m] = whole.substr(0, n);
      EXPECT_EQ(static_cast<int>(kinds[m]), refusedKind(f))
          << "file " << m << " cut at " << n;
    }
  }
  std::mt19937 rng(20240607);
  for (int round = 0; round < 600; ++round) {
    Files f = files;
    std::string& target = round % 3 == 0   ? f.block
                          : round % 3 == 1 ? f.matrix
                                           : f.polynomials;
    // One to three bytes are overwritten. A position may come up twice or receive the value it
    // already had, so a file can also stay unchanged. The positions and values are collected for
    // the failure message.
    const int flips = 1 + static_cast<int>(rng() % 3);
    std::ostringstream what;
    for (int k = 0; k < flips; ++k) {
      const std::size_t pos = rng() % target.size();
      const char value = static_cast<char>(rng() & 0xFF);
      what << " " << pos << "=" << int(static_cast<unsigned char>(value));
      target[pos] = value;
    }
    try {
      // Reading the file successfully is as good as a ReadError here, since a changed byte can
      // still give a valid file. Every other exception counts as a failure, including one from an
      // allocation that a damaged count has made too large.
      readGraph(f);
    } catch (const filekl::ReadError&) {
    } catch (...) {
      ADD_FAILURE() << "round " << round << " changes" << what.str();
    }
  }
}

TEST(WGraphFromFilesTest, DamagedFiles) {
  fuzz({blockFile(chain()), matrixFile(chainRows()),
        storeFile({Pol(), pol({1}), pol({1, 2})})});
  // The second run uses the matrix file without a row table, because its rows are then found by
  // another route with checks of its own.
  fuzz({blockFile(chain()), matrixFile(chainRows(), false),
        storeFile({Pol(), pol({1}), pol({1, 2})})});
}

/*
  Files of computed blocks.
*/

using fixtures::BlockCase;

// The list includes a block with a single element and an empty one, so the tests that go through
// it have to cope with a size of 0.
const BlockCase blockCases[] = {
    {{{'A', 1}}, "s", fixtures::SC, 0, 0},  // SL(2,R)
    {{{'A', 1}}, "s", fixtures::SC, 1, 0},  // SU(2): one element
    {{{'A', 2}}, "s", fixtures::SC, 0, 0},  // SL(3,R)
    {{{'B', 2}}, "s", fixtures::SC, 0, 0},
    {{{'B', 2}}, "s", fixtures::AD, 0, 0},
    {{{'G', 2}}, "s", fixtures::SC, 0, 0},
    {{{'A', 3}}, "s", fixtures::SC, 0, 0},
    {{{'C', 3}}, "s", fixtures::SC, 0, 0},
    {{{'D', 4}}, "s", fixtures::SC, 0, 0},
    {{{'A', 2}, {'A', 2}}, "C", fixtures::SC, 0, 0},  // complex SL(3,C)
    {{{'D', 4}}, "s", fixtures::SC, 1, 2},           // an empty block
};

Files writeFiles(const kl::KLContext& klc) {
  std::ostringstream block, matrix, polynomials;
  filekl::write_block_file(klc.block(), block);
  filekl::write_matrix_file(klc, matrix);
  filekl::write_KL_store(klc.polStore(), polynomials);
  return {block.str(), matrix.str(), polynomials.str()};
}

TEST(StoredBlockTest, BlockFileRoundTrip) {
  for (const BlockCase& c : blockCases) {
    SCOPED_TRACE(name(c));
    const fixtures::KLCase k =
        fixtures::klCase(c);
    const blocks::Block& b = *k.block;
    const klsupport::KLSupport& support = *k.support;
    const Files f = writeFiles(*k.context);
    const std::uint64_t n = b.size(), r = b.rank();
    // The last element has the largest length, as elements are ordered by length. The empty block
    // is treated apart, since size() - 1 would wrap around.
    const std::uint64_t m = n == 0 ? 0 : b.length(b.size() - 1);
    EXPECT_EQ(6 + 4 * m + 4 * n + 4 * n * r, f.block.size());

    ScratchDir dir;
    std::ifstream in(dir.put("block", f.block), filekl::binary_in);
    filekl::block_info info(in);
    ASSERT_EQ(n, info.size());
    EXPECT_EQ(r, info.rank());
    EXPECT_EQ(m, info.max_length());
    if (n > 0) {
      EXPECT_EQ(support.lengthLess(), info.start_of_length());
    }
    for (ulong32 z = 0; z < n; ++z) {
      EXPECT_EQ(support.descentSet(z), info.descent_set(z)) << z;
      // A link is expected exactly at the good ascents of the block, with ZA counted among them;
      // all other places hold NoAscent.
      for (unsigned s = 0; s < r; ++s)
        EXPECT_EQ(support.goodAscentSet(z).test(s),
                  info.link(z, s) != filekl::NoAscent)
            << z << " " << s;
    }
    // The stored ascents walk as the block's do, stopping once past y. The
    // primitive list of y begins the list of all elements primitive for its
    // descent set and holds at least those shorter than y.
    for (ulong32 y = 0; y < n; ++y) {
      std::vector<ulong32> prims;
      std::size_t shorter = 0;
      for (ulong32 x = 0; x < n; ++x) {
        // An element is primitive for the descent set of y if primitivize leaves it where it is.
        // The full list is built this way from the block itself, without using the file.
        if (support.primitivize(x, support.descentSet(y)) == x) {
          prims.push_back(x);
          if (b.length(x) < b.length(y)) ++shorter;
        }
        if (x >= y) continue;
        const ulong32 walked = info.primitivize(x, y);
        const ulong32 expected = support.primitivize(x, support.descentSet(y));
        // The stored walk stops as soon as it has passed y, while that of the block goes on to the
        // end. The results can therefore be compared only up to y; beyond it both merely have to
        // be greater than y.
        if (walked <= y)
          EXPECT_EQ(expected, walked) << x << " " << y;
        else
          EXPECT_GT(expected, y) << x << " " << y;
      }
      const List& cached = info.prims_for_descents_of(y);
      ASSERT_LE(shorter, cached.size()) << y;
      // This has to hold before std::equal is called, which would otherwise read past the end of
      // prims.
      ASSERT_LE(cached.size(), prims.size()) << y;
      EXPECT_TRUE(std::equal(cached.begin(), cached.end(), prims.begin())) << y;
    }
  }
}

TEST(StoredBlockTest, MatrixAndPolynomialFilesRoundTrip) {
  for (const BlockCase& c : blockCases) {
    SCOPED_TRACE(name(c));
    const fixtures::KLCase k =
        fixtures::klCase(c);
    const kl::KLContext& klc = *k.context;
    const Files f = writeFiles(klc);
    // Cutting one word per element off the end removes the row table, and setting the first word
    // to 0, the number of the first row, gives the form without a table. An empty block has no
    // such word, and replace on an empty string would insert four bytes.
    std::string older = f.matrix.substr(0, f.matrix.size() - 4 * klc.size());
    if (klc.size() > 0) older.replace(0, 4, std::string(4, '\0'));

    for (const std::string* matrixBytes : {&f.matrix, const_cast<const std::string*>(&older)}) {
      ScratchDir dir;
      std::ifstream block(dir.put("block", f.block), filekl::binary_in);
      std::ifstream matrix(dir.put("matrix", *matrixBytes), filekl::binary_in);
      std::ifstream pols(dir.put("pol", f.polynomials), filekl::binary_in);
      filekl::matrix_info m(block, matrix);
      filekl::polynomial_info p(pols);
      ASSERT_EQ(klc.polStore().size(), p.size());
      for (ulong32 y = 0; y < klc.size(); ++y)
        for (ulong32 x = 0; x < klc.size(); ++x) {
          const filekl::PolNbr i = m.find_pol_nr(x, y);
          ASSERT_LT(i, p.size()) << x << " " << y;
          const kl::KLPol& expected = klc.klPol(x, y);
          // The number found through the file has to lead to the same polynomial that the context
          // gives for x and y, for all pairs, including those with x above y and those that are
          // not primitive.
          EXPECT_EQ(expected, klc.polStore()[i]) << x << " " << y;
          EXPECT_EQ(expected.degree(), p.degree(i)) << x << " " << y;
        }
      for (filekl::PolNbr i = 0; i < p.size(); ++i) {
        const kl::KLPol& q = klc.polStore()[i];
        const std::vector<unsigned> read = p.coefficients(i);
        ASSERT_EQ(q.size(), read.size()) << i;
        for (std::size_t d = 0; d < read.size(); ++d) EXPECT_EQ(q[d], read[d]);
      }
    }
  }
}

TEST(StoredBlockTest, OneElementFilesAreTheSmallest) {
  const fixtures::KLCase k = fixtures::klCase({{'A', 1}}, "s", fixtures::SC, 1, 0);
  const Files f = writeFiles(*k.context);
  EXPECT_EQ(Bytes().u32(111926512).u32(1).u32(1).u32(1).u32(1).str(), f.matrix);
  EXPECT_EQ(23u, f.polynomials.size());
  // Rank 1, length 0, the descent ic and no ascent.
  EXPECT_EQ(Bytes().u32(1).u8(1).u8(0).u32(1).u32(filekl::NoAscent).str(),
            f.block);
}

TEST(StoredBlockTest, WGraphAndCellsAsComputedDirectly) {
  for (const BlockCase& c : blockCases) {
    SCOPED_TRACE(name(c));
    const fixtures::KLCase k =
        fixtures::klCase(c);
    wgraph::WGraph direct(k.block->rank());
    // The graph computed without any file is the standard of comparison, including the order of
    // the edges at each vertex.
    kl::wGraph(direct, *k.context);
    const Result r = readGraph(writeFiles(*k.context));
    ASSERT_EQ(direct.size(), r.graph.size());
    EXPECT_EQ(direct.rank(), r.graph.rank());
    std::size_t edges = 0;
    for (ulong32 v = 0; v < direct.size(); ++v) {
      EXPECT_EQ(direct.descent(v), r.graph.descent(v)) << v;
      EXPECT_EQ(direct.edgeList(v), r.graph.edgeList(v)) << v;
      EXPECT_EQ(direct.coeffList(v), r.graph.coeffList(v)) << v;
      edges += direct.edgeList(v).size();
    }
    EXPECT_EQ(std::string(simple) +
                  "Total number of (directed) edges in graph is " +
                  std::to_string(edges) + ".\n",
              r.out);
    // The cells and the induced graph are compared as well, so that the graph read from the files
    // proves usable for the decomposition.
    const wgraph::DecomposedWGraph a(direct), b(r.graph);
    ASSERT_EQ(a.cellCount(), b.cellCount());
    EXPECT_EQ(a.cellOf(), b.cellOf());
    EXPECT_EQ(a.inducedGraph(), b.inducedGraph());
  }
}

TEST(StoredBlockTest, DamagedFilesOfSplitG2) {
  const fixtures::KLCase k = fixtures::klCase({{'G', 2}}, "s", fixtures::SC, 0, 0);
  fuzz(writeFiles(*k.context));
}

TEST(StoredBlockTest, FailedWritesAreReported) {
  const fixtures::KLCase k = fixtures::klCase({{'A', 1}}, "s", fixtures::SC, 0, 0);
  std::ofstream closed;  // not open: every write fails
  EXPECT_THROW(filekl::write_block_file(*k.block, closed), error::OutputError);
  // The failed write has left its error state in the stream. Clearing it makes the next writer
  // meet the failure of its own write instead of finding a stream already marked as bad; the
  // stream still has no file, so that write fails too.
  closed.clear();
  EXPECT_THROW(filekl::write_matrix_file(*k.context, closed), error::OutputError);
  closed.clear();
  EXPECT_THROW(filekl::write_KL_store(k.context->polStore(), closed),
               error::OutputError);
}

}  // namespace
}  // namespace kalvor
