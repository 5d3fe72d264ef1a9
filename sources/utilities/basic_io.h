// Little-endian binary integers and the text forms of basic values.
//
// The binary files store unsigned integers least significant byte first;
// put_int and write_bytes write them, read_var_bytes reads them back.
// The printers write integer vectors as [1,-2,0], Weyl words 1-based as
// 1,3,2, vectors over Z/2 as 1010, Lie types as A4.B3.T1, and seqPrint
// writes any range with a prefix, a separator and a suffix, each element by
// its own printer. Numbers use the stream's own formatting.
//
// The printers of standard types live in this namespace, where argument-
// dependent lookup does not find them: callers bring them in with
// `using basic_io::operator<<;`. Printers used by seqPrint on elements of
// standard types must be declared before it.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "bitvector.h"
#include "constants.h"
#include "lietype.h"
#include "weyltypes.h"

namespace kalvor {
namespace basic_io {

// Writes n as exactly 4 bytes, least significant first. The stream's state
// is not checked.
void put_int(unsigned n, std::ostream& out);

// Writes the n least significant bytes of v, least significant first.
// Throws std::runtime_error("Illegal write__bytes") unless 1 <= n <= 8,
// before writing anything.
void write_bytes(unsigned n, unsigned long long v, std::ostream& out);

// Reads n bytes and returns the little-endian number they form. Each byte
// missing at the end of the stream counts as 255; the stream is then
// failed, which callers must test. Throws std::runtime_error("Illegal
// read_var_bytes") unless 1 <= n <= 8, before reading anything.
unsigned long long read_var_bytes(unsigned n, std::istream& in);

// value := read_var_bytes(n, in); returns false when fewer than n bytes
// could be read (a truncated file), so a short read is told from a byte 255.
bool read_var_bytes(unsigned long long& value, unsigned n, std::istream& in);

// An integer vector: "[" entries joined by "," "]", no blanks.
std::ostream& operator<<(std::ostream& out, const std::vector<int>& v);

// A vector of 32-bit unsigned numbers, in the same bracketed form.
std::ostream& operator<<(std::ostream& out, const std::vector<ulong32>& v);

// A Weyl word: each generator number plus one, joined by ","; the empty
// word prints nothing.
std::ostream& operator<<(std::ostream& out, const weyl::WeylWord& w);

// A vector over Z/2: one character per coordinate, coordinate 0 first, "1"
// for a set coordinate and "0" otherwise; size 0 prints nothing.
std::ostream& operator<<(std::ostream& out, const bitvector::BitVector<RANK_MAX>& v);

// A simple Lie type: the letter, then the rank in decimal, as A4.
std::ostream& operator<<(std::ostream& out, const lietype::SimpleLieType& t);

// A Lie type: the factors joined by ".", as A4.B3.T1; the empty type prints
// nothing.
std::ostream& operator<<(std::ostream& out, const lietype::LieType& lt);

// Writes pre, the elements of [first, last) separated by sep, then post.
// The range is read once.
template <typename I>
std::ostream& seqPrint(std::ostream& out, const I& first, const I& last, const char* sep,
                       const char* pre, const char* post) {
  out << pre;
  for (I i = first; i != last;) {
    out << *i;
    if (++i != last) out << sep;
  }
  return out << post;
}

}  // namespace basic_io
}  // namespace kalvor
