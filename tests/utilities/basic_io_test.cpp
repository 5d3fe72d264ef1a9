/*
 * Checks the binary integer format and the text forms of vectors, Weyl words, vectors over Z/2,
 * Lie types and printed ranges. Integers are stored low byte first, in a width the caller must
 * know again when reading, since the stream does not record it. The tests pin the exact bytes, the
 * refused widths and truncated input, and then read back a long random mixture of widths. The text
 * tests compare whole strings, so brackets, separators and numbering from 1 are all fixed.
 */
#include "basic_io.h"

#include "bitmap.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvor {
namespace {

using basic_io::operator<<;

// Built from a range and not from a C string, so zero bytes stay in the result; unsigned char
// admits 0x80 and 0xFF without narrowing.
std::string bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

TEST(BinaryIntegers, PutIntWritesFourBytesLowFirst) {
  std::ostringstream out;
  basic_io::put_int(258, out);
  EXPECT_EQ(out.str(), bytes({2, 1, 0, 0}));

  struct Case {
    unsigned n;
    unsigned long long value;
  };
  // 258 is 1 * 256 + 2, so two bytes already give the full value and one byte gives 2.
  const Case cases[] = {{4, 258}, {2, 258}, {1, 2}};
  for (const Case& c : cases) {
    std::istringstream in(out.str());
    EXPECT_EQ(basic_io::read_var_bytes(c.n, in), c.value) << c.n;
  }
}

TEST(BinaryIntegers, ReadVarBytesUsesAllEightBytes) {
  // The eighth byte 0x80 contributes 2^63, which needs a 64-bit shift. The ninth byte shows that
  // the first read consumed exactly eight.
  std::istringstream in(bytes({1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF}));
  EXPECT_EQ(basic_io::read_var_bytes(8, in), (1ull << 63) + 1);
  EXPECT_EQ(basic_io::read_var_bytes(1, in), 255u);
  EXPECT_FALSE(in.fail());
}

TEST(BinaryIntegers, ByteCountsOutsideOneToEightThrowBeforeAnyAccess) {
  for (const unsigned n : {0u, 9u, 100u}) {
    std::istringstream in(bytes({7}));
    try {
      basic_io::read_var_bytes(n, in);
      ADD_FAILURE() << n;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegal read_var_bytes");
    }
    // The position is still 0, so the width is checked before the stream is touched.
    EXPECT_EQ(in.tellg(), 0) << n;

    std::ostringstream out;
    try {
      basic_io::write_bytes(n, 1, out);
      ADD_FAILURE() << n;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Illegal write__bytes");
    }
    EXPECT_TRUE(out.str().empty()) << n;
  }
}

TEST(BinaryIntegers, ShortReadIsToldFromByte255) {
  // The value keeps 255 for each missing byte; the stream and the checked
  // form tell the truncation.
  std::istringstream shortIn(bytes({1, 2}));
  // The bytes 1 and 2 give 0x0201, and the two missing ones fill the upper half with 0xFFFF.
  EXPECT_EQ(basic_io::read_var_bytes(4, shortIn), 0xFFFF0201u);
  EXPECT_TRUE(shortIn.fail());

  std::istringstream truncated(bytes({1, 2}));
  unsigned long long value = 0;
  EXPECT_FALSE(basic_io::read_var_bytes(value, 4, truncated));
  EXPECT_EQ(value, 0xFFFF0201u);

  std::istringstream full(bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_TRUE(basic_io::read_var_bytes(value, 4, full));
  EXPECT_EQ(value, 0xFFFFFFFFu);
  // The value 255 alone would look like a real byte; the result converted to bool shows that
  // nothing was left to read.
  EXPECT_FALSE(basic_io::read_var_bytes(value, 1, full));
  EXPECT_EQ(value, 255u);
}

TEST(BinaryIntegers, WrittenIntegersReadBack) {
  const unsigned seed = 125;
  std::mt19937_64 gen(seed);
  std::ostringstream out;
  std::vector<std::pair<unsigned, unsigned long long>> written;
  for (unsigned step = 0; step < 2000; ++step) {
    const unsigned n = static_cast<unsigned>(gen() % 9);  // 0 means put_int
    // The random shift spreads the values over all bit lengths, so small numbers occur as well as
    // ones wider than n bytes.
    const unsigned long long v = gen() >> (gen() % 64);
    if (n == 0) {
      basic_io::put_int(static_cast<unsigned>(v), out);
      written.emplace_back(4, v & 0xFFFFFFFFu);
    } else {
      basic_io::write_bytes(n, v, out);
      // Narrow widths keep the low 8 * n bits, for example v & 0xFFFFFF for n = 3. Width 8 is
      // separate because shifting a 64-bit value by 64 is undefined.
      written.emplace_back(n, n == 8 ? v : v & ((1ull << (8 * n)) - 1));
    }
  }
  std::istringstream in(out.str());
  for (std::size_t j = 0; j < written.size(); ++j) {
    unsigned long long v = 0;
    ASSERT_TRUE(basic_io::read_var_bytes(v, written[j].first, in)) << "seed " << seed << " item " << j;
    ASSERT_EQ(v, written[j].second) << "seed " << seed << " item " << j << " bytes " << written[j].first;
  }
  // Nothing may be left over, so no write produced more bytes than its width.
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

// The using declaration above is needed here: for a std::vector<int>, argument-dependent lookup
// searches namespace std only.
template <typename T>
std::string print(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(TextForms, VectorsAndWeylWords) {
  EXPECT_EQ(print(std::vector<int>{1, -2, 0}), "[1,-2,0]");
  EXPECT_EQ(print(std::vector<int>{}), "[]");
  EXPECT_EQ(print(std::vector<ulong32>{0, 3, 5}), "[0,3,5]");
  // Generators are stored from 0 but printed from 1, without brackets, so an empty word prints as
  // nothing.
  EXPECT_EQ(print(weyl::WeylWord{0, 2, 1}), "1,3,2");
  EXPECT_EQ(print(weyl::WeylWord{}), "");
  EXPECT_EQ(print(weyl::WeylWord{0}), "1");
  EXPECT_EQ(print(weyl::WeylWord{15, 15}), "16,16");
}

TEST(TextForms, VectorsOverZ2) {
  typedef bitvector::BitVector<RANK_MAX> Vector;
  // Coordinate 0 is printed first, and the length decides the number of digits, trailing zeros
  // included.
  EXPECT_EQ(print(Vector(4).set(0).set(2)), "1010");
  EXPECT_EQ(print(Vector()), "");
  EXPECT_EQ(print(Vector(3)), "000");
  Vector full(16);
  for (unsigned i = 0; i < 16; ++i) full.set(i);
  EXPECT_EQ(print(full), "1111111111111111");

  const std::vector<Vector> list = {Vector(2).set(1), Vector(3).set(0)};
  std::ostringstream out;
  basic_io::seqPrint(out, list.begin(), list.end(), ",", "(", ")");
  EXPECT_EQ(out.str(), "(01,100)");
}

TEST(TextForms, LieTypes) {
  EXPECT_EQ(print(lietype::SimpleLieType('A', 4)), "A4");
  EXPECT_EQ(print(lietype::SimpleLieType('T', 16)), "T16");
  EXPECT_EQ(print(lietype::LieType{{'A', 4}, {'B', 3}, {'T', 1}}), "A4.B3.T1");
  // The letter is printed as stored, without a change of case.
  EXPECT_EQ(print(lietype::LieType{{'f', 4}}), "f4");
  EXPECT_EQ(print(lietype::LieType{}), "");
}

TEST(TextForms, SeqPrintWritesSeparatorsBetweenElementsOnly) {
  struct Case {
    std::vector<unsigned> values;
    const char* text;
  };
  const Case cases[] = {{{}, "[]"}, {{5}, "[5]"}, {{5, 7}, "[5,7]"}, {{5, 7, 9}, "[5,7,9]"}};
  for (const Case& c : cases) {
    std::ostringstream out;
    basic_io::seqPrint(out, c.values.begin(), c.values.end(), ",", "[", "]");
    EXPECT_EQ(out.str(), c.text);
  }
}

TEST(TextForms, SeqPrintUsesTheElementsTextForms) {
  const std::vector<std::vector<int>> roots = {{1, 0}, {-1, 2}};
  std::ostringstream out;
  basic_io::seqPrint(out, roots.begin(), roots.end(), "\n", "", "\n");
  EXPECT_EQ(out.str(), "[1,0]\n[-1,2]\n");

  // The empty word in the middle still gets its separators, which leaves "; ; " in the output.
  const std::vector<weyl::WeylWord> words = {{0, 1}, {}, {2}};
  std::ostringstream wout;
  basic_io::seqPrint(wout, words.cbegin(), words.cend(), "; ", "{", "}");
  EXPECT_EQ(wout.str(), "{1,2; ; 3}");

  // The members 31 and 32 lie on both sides of a 32-bit word boundary, and 69 is the last possible
  // one.
  bitmap::BitMap b(70);
  for (const ulong32 x : {0u, 31u, 32u, 69u}) b.insert(x);
  std::ostringstream bout;
  basic_io::seqPrint(bout, b.begin(), b.end(), ",", "{", "}");
  EXPECT_EQ(bout.str(), "{0,31,32,69}");

  std::ostringstream hex;
  const std::vector<int> v = {10, 255};
  // The base set on the stream must reach the elements, so 10 and 255 come out as a and ff.
  hex << std::hex << v;
  EXPECT_EQ(hex.str(), "[a,ff]");
}

}  // namespace
}  // namespace kalvor
