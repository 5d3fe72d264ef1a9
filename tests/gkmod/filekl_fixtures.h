// Small binary files for the tests of the block, KL matrix and KL
// polynomial readers: a scratch directory, a little-endian byte builder and
// hand-made files of tiny blocks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "constants.h"

namespace kalvor {
namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/kalvor_filekl_XXXXXX";
    d_path = mkdtemp(name);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(d_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string file(const std::string& name) const { return d_path + "/" + name; }
  const std::string& path() const { return d_path; }

  // Writes bytes to the file name and returns its path.
  std::string put(const std::string& name, const std::string& bytes) const {
    const std::string p = file(name);
    std::ofstream(p, std::ios_base::binary | std::ios_base::trunc) << bytes;
    return p;
  }

 private:
  std::string d_path;
};

inline std::string contents(const std::string& path) {
  std::ifstream f(path, std::ios_base::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Little-endian unsigned numbers of 1, 4, 5 and 8 bytes.
class Bytes {
 public:
  Bytes& u8(unsigned v) { return put(v, 1); }
  Bytes& u32(std::uint64_t v) { return put(v, 4); }
  Bytes& u40(std::uint64_t v) { return put(v, 5); }
  Bytes& u64(std::uint64_t v) { return put(v, 8); }
  const std::string& str() const { return d_bytes; }

 private:
  Bytes& put(std::uint64_t v, unsigned n) {
    for (unsigned k = 0; k < n; ++k)
      d_bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return *this;
  }
  std::string d_bytes;
};

// A block as its file holds it: per element its length (non-decreasing),
// descent mask and rank ascent links.
struct StoredBlock {
  unsigned rank;
  std::vector<unsigned> length;
  std::vector<ulong32> descents;
  std::vector<std::vector<ulong32>> links;
};

inline std::string blockFile(const StoredBlock& b) {
  const unsigned maxLength = b.length.empty() ? 0 : b.length.back();
  Bytes out;
  out.u32(b.length.size()).u8(b.rank).u8(maxLength);
  std::size_t i = 0;
  for (unsigned l = 0; l < maxLength; ++l) {
    while (i < b.length.size() && b.length[i] <= l) ++i;
    out.u32(i);
  }
  for (const ulong32 d : b.descents) out.u32(d);
  for (const auto& row : b.links)
    for (const ulong32 v : row) out.u32(v);
  return out.str();
}

// A crafted block of rank 1 and n elements spread evenly over lengths
// 0 .. lengths-1, whose ascent links run x -> x+1 (the last has none): most
// of them stay within one length, and a walk along them visits every
// element.
inline StoredBlock sameLengthChain(unsigned n, unsigned lengths) {
  StoredBlock b{1, {}, std::vector<ulong32>(n, 0), {}};
  for (unsigned x = 0; x < n; ++x) {
    b.length.push_back(static_cast<unsigned>(std::uint64_t(x) * lengths / n));
    b.links.push_back({x + 1 < n ? x + 1 : 0xFFFFFFFEu});
  }
  return b;
}

// A crafted block of rank 16 whose n <= 65536 elements all have different
// descent sets (x has the mask x) and no good ascent: element 0 has length
// 0, the others length 1. Every element is primitive for every descent set.
inline StoredBlock distinctDescentSets(unsigned n) {
  StoredBlock b{16, {}, {}, {}};
  for (unsigned x = 0; x < n; ++x) {
    b.length.push_back(x == 0 ? 0 : 1);
    b.descents.push_back(x);
    b.links.push_back(std::vector<ulong32>(16, 0xFFFFFFFEu));
  }
  return b;
}

// A row of a KL matrix file: one flag per primitive element (the last is
// y), and the polynomial number of each set flag.
struct StoredRow {
  std::vector<bool> nonzero;
  std::vector<ulong32> polynomials;
};

// The KL matrix file of rows, with its row table and magic number, or in
// the older form without them.
inline std::string matrixFile(const std::vector<StoredRow>& rows,
                              bool withTable = true) {
  Bytes out;
  std::vector<ulong32> table;
  std::uint64_t previous = 0;
  std::uint64_t pos = 0;
  for (ulong32 y = 0; y < rows.size(); ++y) {
    out.u32(y == 0 && withTable ? 111926512u : y);
    pos += 4;
    table.push_back(static_cast<ulong32>((pos - previous) / 4));
    previous = pos;
    const std::vector<bool>& bits = rows[y].nonzero;
    out.u32(bits.size());
    for (std::size_t k = 0; k < bits.size(); k += 32) {
      ulong32 w = 0;
      for (std::size_t j = k; j < bits.size() && j < k + 32; ++j)
        if (bits[j]) w |= ulong32(1) << (j - k);
      out.u32(w);
    }
    for (const ulong32 p : rows[y].polynomials) out.u32(p);
    pos += 4 * (1 + (bits.size() + 31) / 32 + rows[y].polynomials.size());
  }
  if (withTable)
    for (const ulong32 e : table) out.u32(e);
  return out.str();
}

// The rows of distinctDescentSets(n): P(0, y) = 1 for every y, and element
// 0 is the one element shorter than any y > 0.
inline std::vector<StoredRow> distinctDescentSetRows(unsigned n) {
  std::vector<StoredRow> rows(n, StoredRow{{true, true}, {1, 1}});
  if (n > 0) rows[0] = {{true}, {1}};
  return rows;
}

}  // namespace testing_support
}  // namespace kalvor
