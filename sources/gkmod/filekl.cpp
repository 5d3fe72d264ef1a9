/*
 * Writes the block, KL matrix and KL polynomial files, reads them back with checks, and builds the
 * W-graph from them. The matrix reader holds the block reader: x is raised along ascent links to a
 * primitive element, whose place in row y gives a polynomial number, and the polynomial reader
 * turns that number into a degree and coefficients. The matrix and polynomial readers keep using
 * their streams, which must outlive them, and lookups move the stream position. Files that do not
 * fit their headers or one another end in a ReadError.
 */
#include "filekl.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "basic_io.h"
#include "bitmap.h"
#include "bits.h"
#include "blocks.h"
#include "descents.h"
#include "error.h"
#include "kl.h"

namespace kalvor {
namespace filekl {

const std::ios_base::openmode binary_in =
    std::ios_base::in | std::ios_base::binary;
const std::ios_base::openmode binary_in_out =
    std::ios_base::in | std::ios_base::out | std::ios_base::binary;

namespace {

constexpr BlockElt UndefElt = constants::ulongMax;

constexpr FileKind BlockFile = FileKind::Block;
constexpr FileKind MatrixFile = FileKind::Matrix;
constexpr FileKind PolynomialFile = FileKind::Polynomial;
constexpr FileKind ProgressFile = FileKind::Progress;

[[noreturn]] void refuse(FileKind kind, const char* msg) {
  throw ReadError(kind, msg);
}

// A refusal of the matrix file after the row number on its own line on
// std::cerr.
[[noreturn]] void refuseRow(BlockElt y, const char* msg) {
  std::cerr << y << std::endl;
  refuse(MatrixFile, msg);
}

// The length of the file in, which is left at offset 0 with a clear state.
std::uint64_t fileLength(std::istream& in, FileKind kind) {
  // On a failed stream seekg does nothing, and the plain polynomial reader may inherit such a
  // stream from the cached one.
  in.clear();
  in.seekg(0, std::ios_base::end);
  const std::streamoff length = in.tellg();
  if (!in || length < 0) refuse(kind, "Binary input file cannot be measured");
  in.seekg(0);
  return static_cast<std::uint64_t>(length);
}

// n little-endian bytes at the current position. The callers have checked
// that they lie in the file, so a short read means the file changed.
std::uint64_t readBytes(unsigned n, std::istream& in, FileKind kind) {
  unsigned long long v;
  if (!basic_io::read_var_bytes(v, n, in))
    refuse(kind, "Premature end of file");
  return v;
}

ulong32 readWord(std::istream& in, FileKind kind) {
  return static_cast<ulong32>(readBytes(4, in, kind));
}

void seek(std::istream& in, std::streamoff pos, FileKind kind) {
  in.seekg(pos);
  if (!in) refuse(kind, "Premature end of file");
}

}  // namespace

/*
  Writers.
*/

namespace {

// The ascent link of z at s: the target of the good ascent s of z.
BlockElt ascentLink(const blocks::Block& block, weyl::Generator s,
                    blocks::BlockElt z) {
  switch (block.descentValue(s, z)) {
    case descents::DescentStatus::ComplexAscent:
      return block.cross(s, z);
    case descents::DescentStatus::ImaginaryTypeI:
      return block.cayley(s, z).first;
    // The reader counts ZeroAscent as an ascent, and a walk that meets it yields polynomial number
    // 0.
    case descents::DescentStatus::RealNonparity:
      return ZeroAscent;
    // An i2 ascent has two Cayley transforms and so no single target; as NoAscent it does not keep
    // an element from being primitive.
    default:  // descents and i2
      return NoAscent;
  }
}

void checkWritten(const std::ostream& out) {
  if (!out.good()) throw error::OutputError();
}

}  // namespace

// Layout: size (4 bytes), rank and largest length (1 byte each), the first elements of lengths 1
// up to the largest, a descent mask per element, then rank links per element. block_info expects
// exactly 6 + 4 * (maxLength + n + n * rank) bytes.
void write_block_file(const blocks::Block& block, std::ostream& out) {
  const BlockElt n = block.size();
  const unsigned rank = static_cast<unsigned>(block.rank());
  const std::size_t maxLength = n == 0 ? 0 : block.length(n - 1);
  if (maxLength > constants::ucharMax)
    throw std::runtime_error(
        "Block too long for the block file (a length above 255)");

  basic_io::put_int(n, out);
  out.put(static_cast<char>(rank));
  out.put(static_cast<char>(maxLength));
  BlockElt i = 0;
  // After the inner loop i is the first element longer than l. Lengths 0, 1, 1, 2 give the words 1
  // and 3; the reader adds the outer bounds 0 and 4 itself.
  for (std::size_t l = 0; l < maxLength; ++l) {
    while (i < n && block.length(i) <= l) ++i;
    basic_io::put_int(i, out);
  }
  for (BlockElt z = 0; z < n; ++z) {
    ulong32 mask = 0;
    for (unsigned s = 0; s < rank; ++s)
      if (descents::DescentStatus::isDescent(block.descentValue(s, z)))
        mask |= constants::bitMask[s];
    basic_io::put_int(mask, out);
  }
  for (BlockElt z = 0; z < n; ++z)
    for (unsigned s = 0; s < rank; ++s)
      basic_io::put_int(ascentLink(block, static_cast<weyl::Generator>(s), z),
                        out);
  checkWritten(out);
}

// Writes y, the bit count n, the bitmap in 32-bit words and the polynomial numbers, of which the
// reader expects one per set bit. The returned offset is that of the n field, not of the row's
// first word; the row table is built on it.
std::streamoff write_KL_row(const kl::KLContext& klc, BlockElt y,
                            std::ostream& out) {
  const bitmap::BitMap prims = klc.primMap(y);
  const ulong32 n = prims.capacity();
  basic_io::put_int(y, out);
  const std::streamoff pos = out.tellp();
  basic_io::put_int(n, out);
  for (ulong32 k = 0; k < n; k += constants::longBits)
    basic_io::put_int(prims.range(k, constants::longBits), out);
  for (const kl::KLIndex p : klc.klRow(y)) basic_io::put_int(p, out);
  checkWritten(out);
  return pos;
}

// The stream must be seekable and stand at offset 0, since positions come from tellp and the first
// word is rewritten at the end.
void write_matrix_file(const kl::KLContext& klc, std::ostream& out) {
  const BlockElt n = klc.size();
  std::vector<ulong32> table;
  table.reserve(n);
  std::streamoff previous = 0;
  for (BlockElt y = 0; y < n; ++y) {
    const std::streamoff pos = write_KL_row(klc, y, out);
    // Distances in words, unlike offsets, stay small in a large file. Row 0 has its n field at
    // offset 4, giving 1; if row 1 has its own at 20, the next entry is (20 - 4) / 4 = 4.
    table.push_back(static_cast<ulong32>((pos - previous) / 4));
    previous = pos;
  }
  for (const ulong32 e : table) basic_io::put_int(e, out);
  checkWritten(out);
  // Overwrites the row number of row 0, which is why the reader does not check that one. Coming
  // last, the mark is set only once the row table is written.
  out.seekp(0);
  basic_io::put_int(MagicNumber, out);
  checkWritten(out);
}

// Layout: count, count + 1 index entries of 5 bytes, then 4-byte coefficients. Entry i is the byte
// offset of polynomial i in the coefficient area, and the next entry is its end. Sizes 0, 1 and 2
// give the entries 0, 0, 4, 12.
void write_KL_store(const std::vector<polynomials::Polynomial<ulong32>>& store,
                    std::ostream& out) {
  basic_io::put_int(static_cast<ulong32>(store.size()), out);
  // Index entries take all five bytes, so an area beyond 4 GB is written
  // as the readers read it.
  std::uint64_t offset = 0;
  for (const auto& p : store) {
    basic_io::write_bytes(5, offset, out);
    offset += 4 * std::uint64_t(p.size());
  }
  basic_io::write_bytes(5, offset, out);
  for (const auto& p : store)
    for (std::size_t i = 0; i < p.size(); ++i) basic_io::put_int(p[i], out);
  checkWritten(out);
}

/*
  The block file.
*/

block_info::block_info(std::ifstream& in) {
  const std::uint64_t length = fileLength(in, BlockFile);
  if (length < 6) refuse(BlockFile, "Block file too short");
  d_size = readWord(in, BlockFile);
  d_rank = static_cast<std::size_t>(readBytes(1, in, BlockFile));
  d_maxLength = static_cast<std::size_t>(readBytes(1, in, BlockFile));
  if (d_rank > RANK_MAX) refuse(BlockFile, "Block file rank beyond 16");
  const std::uint64_t n = d_size;
  if (6 + 4 * (d_maxLength + n + n * d_rank) != length)
    refuse(BlockFile, "Block file size does not match its header");

  // Length l occupies the elements from d_start[l] up to but not including d_start[l + 1]. The
  // extra last entry closes the largest length; equal neighbours mean a length without elements.
  d_start.resize(d_maxLength + 2);
  d_start[0] = 0;
  for (std::size_t l = 1; l <= d_maxLength; ++l)
    d_start[l] = readWord(in, BlockFile);
  d_start[d_maxLength + 1] = static_cast<BlockElt>(d_size);
  for (std::size_t l = 0; l <= d_maxLength; ++l)
    if (d_start[l] > d_start[l + 1])
      refuse(BlockFile, "Block file length table out of order");

  d_descent.reserve(d_size);
  for (std::size_t x = 0; x < d_size; ++x) {
    const ulong32 mask = readWord(in, BlockFile);
    if ((mask & ~constants::lMask[d_rank]) != 0)
      refuse(BlockFile, "Block file descent set beyond its rank");
    d_descent.push_back(RankFlags(mask));
  }

  readLinks(in);
  d_primitives.resize(std::size_t(1) << d_rank);
}

// A good ascent goes exactly one length up, so a link names an element of
// the next length; that bounds every walk of primitivize by the largest
// length.
void block_info::readLinks(std::ifstream& in) {
  d_link.reserve(d_size * d_rank);
  d_ascent.reserve(d_size);
  std::size_t l = 0;  // the length of x
  for (BlockElt x = 0; x < d_size; ++x) {
    while (d_start[l + 1] <= x) ++l;
    RankFlags ascents;
    for (unsigned s = 0; s < d_rank; ++s) {
      const BlockElt v = readWord(in, BlockFile);
      if (d_descent[x].test(s) && v != NoAscent)
        refuse(BlockFile, "Block file ascent link at a descent");
      if (v != NoAscent && v != ZeroAscent) {
        if (v <= x || v >= d_size)
          refuse(BlockFile, "Block file ascent link out of range");
        // The test on l comes first because d_start[l + 2] does not exist for the largest length.
        if (l == d_maxLength || v < d_start[l + 1] || v >= d_start[l + 2])
          refuse(BlockFile, "Block file ascent link not one length up");
      }
      // ZeroAscent counts too: it makes x non-primitive although there is no element to go to.
      if (v != NoAscent) ascents.set(s);
      d_link.push_back(v);
    }
    d_ascent.push_back(ascents);
  }
}

// Takes the last start at or below y: starts 0, 1, 4, 6 give 1 for y = 3 and 4 for y = 4. One
// exists because d_start[0] is 0.
BlockElt block_info::firstOfLength(BlockElt y) const {
  return *(std::upper_bound(d_start.begin(), d_start.end(), y) - 1);
}

bool block_info::is_primitive(BlockElt x, RankFlags A) const {
  return (d_ascent[x] & A).none();
}

// Raises x through ascents at descents of y, which leaves P(x, y) unchanged, until none is left. A
// result equal to y stands for the polynomial 1, one above y for 0. This counts on ZeroAscent
// being larger than the block's elements.
BlockElt block_info::primitivize(BlockElt x, BlockElt y) const {
  const RankFlags A = d_descent[y];
  while (x < y) {
    const RankFlags up = d_ascent[x] & A;
    if (up.none()) return x;
    x = link(x, *up.begin());
  }
  return x;
}

// Elements y with the same descent set share a list, which grows as longer y come up. It may thus
// run past the length of the y asked for, and callers cut it there. A later call can extend the
// vector, so iterators into it do not last.
const std::vector<BlockElt>& block_info::prims_for_descents_of(BlockElt y) {
  const RankFlags A = d_descent[y];
  PrimitiveList& list = d_primitives[A.to_ulong()];
  const BlockElt bound = firstOfLength(y);
  if (list.scanned < bound) {
    // scanned moves only past what is in the list, should push_back fail
    for (; list.scanned < bound; ++list.scanned)
      if (is_primitive(list.scanned, A)) list.elements.push_back(list.scanned);
    // no row needs elements of the largest length
    if (bound == d_start[d_maxLength]) list.elements.shrink_to_fit();
  }
  return list.elements;
}

/*
  The KL matrix file.
*/

matrix_info::matrix_info(std::ifstream& block_file, std::ifstream& matrix_file)
    : d_file(matrix_file),
      d_block(block_file),
      d_rowPos(d_block.size()),
      d_rowsEnd(0),
      d_currentY(UndefElt),
      d_polNrPos(0),
      d_lookedUp(0) {
  block_file.close();

  const std::size_t n = d_block.size();
  const std::uint64_t length = fileLength(d_file, MatrixFile);
  if (length >= 4 && readWord(d_file, MatrixFile) == MagicNumber) {
    if (length < 4 + 4 * std::uint64_t(n))
      refuse(MatrixFile, "KL matrix file too short for its row table");
    d_rowsEnd = static_cast<std::streamoff>(length - 4 * std::uint64_t(n));
    seek(d_file, d_rowsEnd, MatrixFile);
    std::uint64_t words = 0;
    for (BlockElt y = 0; y < n; ++y) {
      const ulong32 e = readWord(d_file, MatrixFile);
      // Entry 0 skips just the first word of row 0, so it must be 1. Between later n fields lie at
      // least an n field and a row number, hence 2 words.
      if (y == 0 ? e != 1 : e < 2)
        refuse(MatrixFile, "KL matrix row table out of order");
      words += e;
      // room for the n field of the row at least
      if (4 * words + 4 > std::uint64_t(d_rowsEnd))
        refuse(MatrixFile, "KL matrix row table beyond the rows");
      d_rowPos[y] = static_cast<std::streamoff>(4 * words);
    }
    return;
  }

  // The older form: find the rows by reading through them.
  seek(d_file, 0, MatrixFile);
  std::uint64_t pos = 0;
  for (BlockElt y = 0; y < n; ++y) {
    // These tests keep pos at or below length, so the unsigned difference does not wrap. Eight
    // bytes hold the row number and n.
    if (length - pos < 8) refuseRow(y, "Premature end of file");
    if (readWord(d_file, MatrixFile) != y && y > 0)
      refuseRow(y, "Alignment problem");
    pos += 4;
    d_rowPos[y] = static_cast<std::streamoff>(pos);
    const std::uint64_t words =
        (std::uint64_t(readWord(d_file, MatrixFile)) + 31) / 32;
    pos += 4;
    if (4 * words > length - pos) refuseRow(y, "Premature end of file");
    std::uint64_t count = 0;
    for (std::uint64_t k = 0; k < words; ++k)
      count += bits::bitCount(readWord(d_file, MatrixFile));
    pos += 4 * words;
    if (4 * count > length - pos) refuseRow(y, "Premature end of file");
    pos += 4 * count;
    seek(d_file, static_cast<std::streamoff>(pos), MatrixFile);
  }
  d_rowsEnd = static_cast<std::streamoff>(pos);
}

std::streamoff matrix_info::rowEnd(BlockElt y) const {
  return y + 1 < d_rowPos.size() ? d_rowPos[y + 1] - 4 : d_rowsEnd;
}

// Gives the index where firstOfLength gives the start: with starts 0, 1, 4, 6, y = 4 has length 2.
unsigned matrix_info::length(BlockElt y) const {
  const std::vector<BlockElt>& start = d_block.start_of_length();
  return static_cast<unsigned>(
      std::upper_bound(start.begin(), start.end(), y) - start.begin() - 1);
}

// Turns the bitmap of row y into d_xList, the increasing list of primitive x present in the row,
// ending in y. Afterwards the stream stands at the row's polynomial numbers. A row that is already
// current costs one seek and leaves d_xList untouched.
void matrix_info::set_y(BlockElt y) {
  if (y == d_currentY) {
    seek(d_file, d_polNrPos, MatrixFile);
    return;
  }
  // No current row until this one is read completely.
  d_currentY = UndefElt;
  d_xList.clear();

  const std::vector<BlockElt>& prims = d_block.prims_for_descents_of(y);
  // Counts the primitives shorter than y, as the list may hold longer ones from other rows. The
  // row has one bit for each of them and one for y: 40 of them make n = 41.
  const std::uint64_t shorter = static_cast<std::uint64_t>(
      std::lower_bound(prims.begin(), prims.end(),
                       d_block.start(length(y))) -
      prims.begin());

  const std::streamoff pos = d_rowPos[y];
  const std::streamoff end = rowEnd(y);
  if (pos + 4 > end)
    refuse(MatrixFile, "KL matrix row does not fit its record");
  seek(d_file, pos - 4, MatrixFile);
  if (readWord(d_file, MatrixFile) != y && y > 0)
    refuseRow(y, "Alignment problem");
  const std::uint64_t n = readWord(d_file, MatrixFile);
  if (n != shorter + 1)
    refuse(MatrixFile, "KL matrix row does not fit the block file");
  const std::uint64_t words = (n + 31) / 32;
  if (pos + 4 + static_cast<std::streamoff>(4 * words) > end)
    refuse(MatrixFile, "KL matrix row does not fit its record");

  for (std::uint64_t k = 0; k < words; ++k) {
    ulong32 w = readWord(d_file, MatrixFile);
    const std::uint64_t first = 32 * k;
    // Bits from n on must be clear, or prims would be indexed beyond the shorter elements. With n
    // = 41 the second word may use its low 9 bits.
    if (n - first < 32 && (w & ~constants::lMask[n - first]) != 0)
      refuse(MatrixFile, "KL matrix row does not fit the block file");
    // Clearing the lowest set bit each time takes the bits in increasing order, so d_xList comes
    // out sorted for the binary search in find_pol_nr.
    for (; w != 0; w &= w - 1) {
      const std::uint64_t i = first + bits::firstBit(w);
      // bit n-1 stands for y, which need not sit at index n-1 of prims
      d_xList.push_back(i + 1 == n ? y : prims[i]);
    }
  }
  // The bit of y itself must be set, as P(y, y) = 1; wGraph relies on y being the last entry.
  if (d_xList.empty() || d_xList.back() != y)
    refuse(MatrixFile, "KL matrix row does not fit the block file");

  d_polNrPos = pos + 4 + static_cast<std::streamoff>(4 * words);
  if (d_polNrPos + static_cast<std::streamoff>(4 * d_xList.size()) != end)
    refuse(MatrixFile, "KL matrix row does not fit its record");
  d_currentY = y;
}

// Makes y the current row, raises x and searches for the result in d_xList. Its index there is
// also the index of its polynomial number in the row; an element missing from the list has
// polynomial 0.
PolNbr matrix_info::find_pol_nr(BlockElt x, BlockElt y) {
  set_y(y);
  d_lookedUp = d_block.primitivize(x, y);
  if (d_lookedUp >= y) return d_lookedUp == y ? 1 : 0;
  const std::vector<BlockElt>::const_iterator it =
      std::lower_bound(d_xList.begin(), d_xList.end(), d_lookedUp);
  if (it == d_xList.end() || *it != d_lookedUp) return 0;
  seek(d_file, d_polNrPos + 4 * (it - d_xList.begin()), MatrixFile);
  return readWord(d_file, MatrixFile);
}

// Index i counts as in the bitmap of row y: the shorter primitives first, then y itself at limit.
BlockElt matrix_info::prim_nr(unsigned i, BlockElt y) {
  const std::vector<BlockElt>& prims = d_block.prims_for_descents_of(y);
  const std::size_t limit = static_cast<std::size_t>(
      std::lower_bound(prims.begin(), prims.end(),
                       d_block.start(length(y))) -
      prims.begin());
  if (i < limit) return prims[i];
  if (i == limit) return y;
  std::cerr << "Limit is " << limit << ".\n";
  refuse(MatrixFile, "Weakly primitive element index too large");
}

/*
  The progress file.
*/

progress_info::progress_info(std::ifstream& file) {
  const std::uint64_t length = fileLength(file, ProgressFile);
  if (length % 12 != 0)
    refuse(ProgressFile, "Row file size not a multiple of 12");
  d_totals.reserve(length / 12 + 1);
  // d_totals[r + 1] is the sum of the counts up to and including row r. Counts 2, 0, 3 give 0, 2,
  // 2, 5.
  d_totals.push_back(0);
  for (std::uint64_t r = 0; r < length / 12; ++r) {
    readBytes(8, file, ProgressFile);  // not interpreted
    d_totals.push_back(d_totals.back() + readWord(file, ProgressFile));
  }
  file.close();
}

// Finds the first row whose running total exceeds p. With totals 0, 2, 2, 5, p = 1 lies in row 0
// and p = 2 in row 2, past the row that adds nothing; p = 5 gives 3, the number of rows.
unsigned progress_info::first_row_for_pol(PolNbr p) const {
  return static_cast<unsigned>(
      std::upper_bound(d_totals.begin() + 1, d_totals.end(), p) -
      (d_totals.begin() + 1));
}

/*
  The KL polynomial file.
*/

polynomial_info::polynomial_info(std::ifstream& file)
    : d_file(file), d_closeFile(true) {
  const std::uint64_t length = fileLength(d_file, PolynomialFile);
  if (length < 4) refuse(PolynomialFile, "KL polynomial file too short");
  d_size = readWord(d_file, PolynomialFile);
  if (d_size < 2)
    refuse(PolynomialFile,
           "KL polynomial file without the polynomials 0 and 1");
  const std::uint64_t headerEnd = 4 + 5 * (d_size + 1);
  if (headerEnd > length)
    refuse(PolynomialFile, "KL polynomial file index beyond its end");
  d_indexStart = 4;
  d_coeffStart = static_cast<std::streamoff>(headerEnd);
  d_areaSize = length - headerEnd;

  if (entry(0) != 0 || entry(1) != 0)
    refuse(PolynomialFile, "KL polynomial file does not begin with 0 and 1");
  // Polynomial 1 is a single coefficient, so the offset at which it ends is the coefficient size.
  const std::uint64_t coeffSize = entry(2);
  if (coeffSize < 1 || coeffSize > 8)
    refuse(PolynomialFile, "KL polynomial file coefficient size not 1 to 8");
  d_coeffSize = static_cast<unsigned>(coeffSize);
  if (entry(d_size) != d_areaSize || d_areaSize % d_coeffSize != 0)
    refuse(PolynomialFile,
           "KL polynomial file coefficient area does not fit the file");
  d_coeffCount = d_areaSize / d_coeffSize;
}

polynomial_info::~polynomial_info() {
  if (d_closeFile) d_file.close();
}

void polynomial_info::checkNumber(PolNbr i) const {
  if (i >= d_size)
    refuse(PolynomialFile, "KL polynomial number beyond the polynomial file");
}

// Leaves the stream at entry i + 1, which extent and the cache constructor read next without
// another seek. i = d_size is allowed.
std::uint64_t polynomial_info::entry(PolNbr i) const {
  seek(d_file, d_indexStart + static_cast<std::streamoff>(5 * i),
       PolynomialFile);
  return readBytes(5, d_file, PolynomialFile);
}

void polynomial_info::extent(std::uint64_t& first, std::uint64_t& last,
                             PolNbr i) const {
  checkNumber(i);
  first = entry(i);
  last = readBytes(5, d_file, PolynomialFile);  // entry i + 1 follows
  if (first > last || last > d_areaSize || (last - first) % d_coeffSize != 0)
    refuse(PolynomialFile, "KL polynomial file index out of order");
}

PolCoeff polynomial_info::coefficientAt(std::uint64_t pos) const {
  seek(d_file, d_coeffStart + static_cast<std::streamoff>(pos),
       PolynomialFile);
  return readBytes(d_coeffSize, d_file, PolynomialFile);
}

// Polynomial 0 wraps to the largest unsigned value, which matches no degree that wGraph looks for.
unsigned polynomial_info::degree(PolNbr i) const {
  if (i < 2) return static_cast<unsigned>(i) - 1;
  std::uint64_t first, last;
  extent(first, last, i);
  return static_cast<unsigned>((last - first) / d_coeffSize) - 1;
}

PolCoeff polynomial_info::leading_coeff(PolNbr i) const {
  if (i < 2) return i;
  std::uint64_t first, last;
  extent(first, last, i);
  return first == last ? 0 : coefficientAt(last - d_coeffSize);
}

std::uint64_t polynomial_info::coeff_start(PolNbr i) const {
  if (i > d_size)
    refuse(PolynomialFile, "KL polynomial number beyond the polynomial file");
  return entry(i) / d_coeffSize;
}

std::vector<unsigned> polynomial_info::coefficients(PolNbr i) const {
  std::uint64_t first, last;
  extent(first, last, i);
  std::vector<unsigned> result;
  result.reserve(static_cast<std::size_t>((last - first) / d_coeffSize));
  seek(d_file, d_coeffStart + static_cast<std::streamoff>(first),
       PolynomialFile);
  for (std::uint64_t pos = first; pos < last; pos += d_coeffSize)
    result.push_back(
        static_cast<unsigned>(readBytes(d_coeffSize, d_file, PolynomialFile)));
  return result;
}

// Reads the index in one pass into one byte per polynomial from number 2 on: the degree in the low
// 5 bits, the leading coefficient in the high 3, which stay 0 until leading_coeff fills them.
cached_pol_info::cached_pol_info(std::ifstream& file) : polynomial_info(file) {
  try {
    d_cache.assign(static_cast<std::size_t>(d_size - 2), 0);
    std::uint64_t first = entry(2);
    for (PolNbr i = 2; i < d_size; ++i) {
      const std::uint64_t last = readBytes(5, d_file, PolynomialFile);
      if (first > last || last > d_areaSize ||
          (last - first) % d_coeffSize != 0)
        refuse(PolynomialFile, "KL polynomial file index out of order");
      const std::uint64_t count = (last - first) / d_coeffSize;
      if (count == 0 || count > 32)
        refuse(PolynomialFile, "Degree found too large (>=32)");
      d_cache[static_cast<std::size_t>(i - 2)] =
          static_cast<unsigned char>(count - 1);
      first = last;
    }
  } catch (...) {
    // The throw destroys the finished base part, whose destructor would otherwise close the file.
    d_closeFile = false;  // the plain reader takes the stream over
    throw;
  }
}

cached_pol_info::~cached_pol_info() {}

unsigned cached_pol_info::degree(PolNbr i) const {
  if (i < 2) return static_cast<unsigned>(i) - 1;
  checkNumber(i);
  return d_cache[static_cast<std::size_t>(i - 2)] & 0x1F;
}

// A byte of 32 or more has its high bits filled. Degree 3 with leading coefficient 5 is stored as
// 3 + 5 * 32 = 163, and 163 >> 5 = 5. Coefficients above 7 do not fit and are read from the file
// on each call.
PolCoeff cached_pol_info::leading_coeff(PolNbr i) const {
  if (i < 2) return i;
  checkNumber(i);
  unsigned char& b = d_cache[static_cast<std::size_t>(i - 2)];
  if (b >= 32) return b >> 5;
  const PolCoeff c = polynomial_info::leading_coeff(i);
  if (c <= 7) b = static_cast<unsigned char>(b | (c << 5));
  return c;
}

}  // namespace filekl

/*
  The W-graph from the files.
*/

namespace wgraph {

namespace {

// The largest mu met so far and the first pair that reached it.
struct MaxMu {
  filekl::PolCoeff mu = 1;
  filekl::BlockElt x = 0;
  filekl::BlockElt y = 0;

  void see(filekl::PolCoeff m, filekl::BlockElt x_, filekl::BlockElt y_) {
    if (m > mu) {
      mu = m;
      x = x_;
      y = y_;
    }
  }
};

// Whether a is a subset of b.
bool isSubset(RankFlags a, RankFlags b) { return (a & ~b).none(); }

// Per element v of a block file, the elements with a good ascent to v, in
// increasing order and each once; they are one length below v.
class AscentSources {
 public:
  explicit AscentSources(const filekl::block_info& block);

  const filekl::BlockElt* begin(filekl::BlockElt v) const {
    return d_sources.data() + d_first[v];
  }
  const filekl::BlockElt* end(filekl::BlockElt v) const {
    return d_sources.data() + d_first[v + 1];
  }

 private:
  std::vector<std::size_t> d_first;  // where the sources of v begin; N + 1
  std::vector<filekl::BlockElt> d_sources;
};

// Calls f(x, v) for each element x of block, in increasing order, and each
// distinct element v that a link of x names.
template <typename F>
void forEachAscent(const filekl::block_info& block, F f) {
  const unsigned rank = static_cast<unsigned>(block.rank());
  for (filekl::BlockElt x = 0; x < block.size(); ++x)
    for (unsigned s = 0; s < rank; ++s) {
      const filekl::BlockElt v = block.link(x, s);
      if (v == filekl::NoAscent || v == filekl::ZeroAscent) continue;
      // Skips v when an earlier generator of x already named it: links 7, 7 give one call.
      unsigned t = 0;
      while (t < s && block.link(x, t) != v) ++t;
      if (t == s) f(x, v);
    }
}

// A counting sort in two passes. With links from 0 and 1 to 2, and from 1 also to 3, the counts
// are 0, 0, 0, 2, 1 and the starts 0, 0, 0, 2, 3.
AscentSources::AscentSources(const filekl::block_info& block)
    : d_first(block.size() + 1, 0) {
  forEachAscent(block, [this](filekl::BlockElt, filekl::BlockElt v) {
    ++d_first[v + 1];
  });
  for (std::size_t v = 1; v < d_first.size(); ++v) d_first[v] += d_first[v - 1];
  d_sources.resize(d_first.back());
  // d_first[v] runs over the sources of v, then is put back
  forEachAscent(block, [this](filekl::BlockElt x, filekl::BlockElt v) {
    d_sources[d_first[v]++] = x;
  });
  // Each start has moved to the end of its range, where the next one begins. Going down from the
  // top copies a value before it is overwritten.
  for (std::size_t v = d_first.size() - 1; v > 0; --v)
    d_first[v] = d_first[v - 1];
  d_first[0] = 0;
}

// Calls f on each element of the union of the increasing ranges [a, aEnd)
// and [b, bEnd), in increasing order, once each.
template <typename A, typename B, typename F>
void forEachOfUnion(A a, const A aEnd, B b, const B bEnd, F f) {
  while (a != aEnd || b != bEnd) {
    if (b == bEnd || (a != aEnd && *a < *b)) {
      f(*a++);
    } else {
      if (a != aEnd && *a == *b) ++a;
      f(*b++);
    }
  }
}

// The cached reader throws, for example, on a polynomial of more than 32 coefficients; the stream
// stays open and the plain reader starts again from its beginning. If the basic checks fail, the
// second attempt throws to the caller.
std::unique_ptr<filekl::polynomial_info> polynomialReader(std::ifstream& file) {
  try {
    return std::make_unique<filekl::cached_pol_info>(file);
  } catch (const std::exception& e) {
    std::cerr << "Failed to use cached polynomials: " << e.what() << std::endl;
  }
  return std::make_unique<filekl::polynomial_info>(file);
}

}  // namespace

// Edges come from mu(x, y), the coefficient of degree (l(y) - l(x) - 1) / 2 in P(x, y). Pairs with
// equal descent sets give no edge and are dropped before a lookup.
WGraph wGraph(std::ifstream& block_file, std::ifstream& matrix_file,
              std::ifstream& polynomial_file) {
  filekl::matrix_info matrix(block_file, matrix_file);
  const std::unique_ptr<filekl::polynomial_info> pol =
      polynomialReader(polynomial_file);
  const filekl::block_info& block = matrix.block();
  const std::vector<filekl::BlockElt>& start = block.start_of_length();

  const AscentSources sources(block);

  WGraph wg(block.rank());
  wg.resize(block.size());
  MaxMu max;

  for (filekl::BlockElt y = 0; y < block.size(); ++y) {
    const RankFlags Dy = block.descent_set(y);
    wg.descent(y) = Dy;
    const unsigned l = matrix.length(y);
    if (l == 0) continue;
    matrix.set_y(y);
    // find_pol_nr calls set_y(y) again, which returns early for the current row, so iterators into
    // this list stay valid in both parts below.
    const std::vector<filekl::BlockElt>& xs = matrix.x_list();

    // Lengths l-1-2k for k = (l-1)/2 down to 1: mu is the coefficient of
    // degree k, nonzero only when P(x, y) has degree k.
    std::vector<filekl::BlockElt>::const_iterator from = xs.begin();
    const std::vector<filekl::BlockElt>::const_iterator last = xs.end() - 1;
    // For l = 6, k = 2 and 1 give the lengths 1 and 3, and length 5 is left to the second part.
    // Lengths rise as k falls, so from need not go back. For l of 1 or 2 the loop does not run.
    for (unsigned k = (l - 1) / 2; k >= 1; --k) {
      const unsigned j = l - 1 - 2 * k;
      from = std::lower_bound(from, last, start[j]);
      const std::vector<filekl::BlockElt>::const_iterator to =
          std::lower_bound(from, last, start[j + 1]);
      for (; from != to; ++from) {
        const filekl::BlockElt x = *from;
        if (block.descent_set(x) == Dy) continue;
        const filekl::PolNbr p = matrix.find_pol_nr(x, y);
        if (pol->degree(p) != k) continue;
        const filekl::PolCoeff mu = pol->leading_coeff(p);
        wg.addEdge(x, y, static_cast<Coeff>(mu));  // its low 16 bits
        max.see(mu, x, y);
      }
    }

    // Length l-1: mu is the constant P(x, y). It can be nonzero only for an
    // x of the row or an x with a good ascent to y. From any other x of
    // length l-1 the walk of find_pol_nr, one length up per step, stops at
    // an element of length l other than y, which is not in the row, or
    // beyond y: those x give 0 and are not looked up.
    from = std::lower_bound(from, last, start[l - 1]);
    forEachOfUnion(from, last, sources.begin(y), sources.end(y),
                   [&](filekl::BlockElt x) {
      const RankFlags Dx = block.descent_set(x);
      if (Dx == Dy) return;
      const filekl::PolNbr p = matrix.find_pol_nr(x, y);
      if (p == 0) return;
      const filekl::PolCoeff mu = pol->leading_coeff(p);
      max.see(mu, x, y);
      const Coeff weight = static_cast<Coeff>(mu);  // its low 16 bits
      // Descent sets {0} for x and {0, 1} for y give only the edge from y to x; {0} and {1} give
      // both.
      if (!isSubset(Dx, Dy)) wg.addEdge(x, y, weight);
      if (!isSubset(Dy, Dx)) wg.addEdge(y, x, weight);
    });
  }

  if (max.mu == 1)
    std::cout << "All edges found are simple.\n";
  else
    std::cout << "Maximal edge multiplicity " << max.mu << " for (" << max.x
              << "," << max.y << ")\n";
  // A pair joined in both directions counts twice.
  std::size_t edges = 0;
  for (filekl::BlockElt v = 0; v < wg.size(); ++v)
    edges += wg.edgeList(v).size();
  std::cout << "Total number of (directed) edges in graph is " << edges << "."
            << std::endl;
  return wg;
}

}  // namespace wgraph
}  // namespace kalvor
