/*
 * Splits integers into bytes by shifting, so the file format does not depend on the machine's byte
 * order, and rebuilds them by the opposite shifts. The checked reader wraps the plain one and
 * takes its verdict from the stream's fail state. Integer vectors and Lie types are printed
 * through seqPrint, Weyl words and Z/2 vectors by loops of their own.
 */
#include "basic_io.h"

#include <stdexcept>

namespace kalvor {
namespace basic_io {

void put_int(unsigned n, std::ostream& out) {
  for (unsigned k = 0; k < 4; ++k) out.put(static_cast<char>((n >> (8 * k)) & 0xFF));
}

void write_bytes(unsigned n, unsigned long long v, std::ostream& out) {
  // A ninth byte would need a shift by 64, which is undefined for a 64-bit value.
  if (n < 1 || n > 8) throw std::runtime_error("Illegal write__bytes");
  for (unsigned k = 0; k < n; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xFF));
}

unsigned long long read_var_bytes(unsigned n, std::istream& in) {
  if (n < 1 || n > 8) throw std::runtime_error("Illegal read_var_bytes");
  unsigned long long v = 0;
  // At the end of the stream get() gives EOF, whose low 8 bits are 255.
  for (unsigned k = 0; k < n; ++k) v |= static_cast<unsigned long long>(in.get() & 0xFF) << (8 * k);
  return v;
}

bool read_var_bytes(unsigned long long& value, unsigned n, std::istream& in) {
  value = read_var_bytes(n, in);
  // get() sets the fail bit when it finds no byte, while reading the very last byte leaves it
  // clear. By then value has been overwritten in both cases.
  return !in.fail();
}

std::ostream& operator<<(std::ostream& out, const std::vector<int>& v) {
  return seqPrint(out, v.begin(), v.end(), ",", "[", "]");
}

std::ostream& operator<<(std::ostream& out, const std::vector<ulong32>& v) {
  return seqPrint(out, v.begin(), v.end(), ",", "[", "]");
}

std::ostream& operator<<(std::ostream& out, const weyl::WeylWord& w) {
  for (std::size_t j = 0; j < w.size(); ++j) {
    if (j > 0) out << ",";
    // The cast makes the stream print a number even if the letters have a character type; the word
    // 0, 2, 1 comes out as 1,3,2.
    out << static_cast<unsigned>(w[j]) + 1;
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const bitvector::BitVector<RANK_MAX>& v) {
  for (unsigned i = 0; i < v.size(); ++i) out << (v.test(i) ? '1' : '0');
  return out;
}

std::ostream& operator<<(std::ostream& out, const lietype::SimpleLieType& t) {
  return out << t.first << t.second;
}

std::ostream& operator<<(std::ostream& out, const lietype::LieType& lt) {
  return seqPrint(out, lt.begin(), lt.end(), ".", "", "");
}

}  // namespace basic_io
}  // namespace kalvor
