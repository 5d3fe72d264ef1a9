// The binary block, KL matrix and KL polynomial files, and their readers.
//
// All integers are unsigned and little-endian, written byte by byte.
//
// Block file: N (4 bytes), the rank r (1 byte), the largest length M (1
// byte); for l = 1 .. M the first element of length >= l (4 bytes each);
// per element its descent set as a 4-byte mask; per element and generator
// the target of the good ascent (4 bytes, an element one length up),
// NoAscent when the generator is no good ascent and ZeroAscent when the
// ascent leads to the zero polynomial.
//
// KL matrix file: per element y a row record (y, the number n(y) of
// elements primitive for the descents of y and not longer than y, the bit
// map of those with P(x, y) nonzero in ceil(n(y)/32) words, and one
// polynomial number per set bit); then a row table of N entries, entry y the
// distance in words from the y field of row y-1 to that of row y (entry 0
// is 1); and last the magic number written over the y field of row 0. An
// older form has neither the table nor the magic number.
//
// KL polynomial file: the number N of polynomials, an index of N + 1
// entries of 5 bytes (the byte offset of each polynomial's coefficients in
// the coefficient area, and the area's size), then the coefficients,
// constant terms first. Polynomial 0 is zero and polynomial 1 is 1.
//
// The readers check what they read against the length of the file and
// against each other, and refuse a file that does not fit with a ReadError
// of a fixed message that names the kind of file at fault; a file written by
// the writers here is always accepted. Memory exhaustion is std::bad_alloc.
// A reader owns the closing of the stream it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <stdexcept>
#include <vector>

#include "bitset.h"
#include "constants.h"
#include "polynomials.h"
#include "wgraph.h"

namespace kalvor {

namespace blocks {
class Block;
}
namespace kl {
class KLContext;
}

namespace filekl {

typedef ulong32 BlockElt;
typedef std::uint64_t PolNbr;  // a polynomial number as the readers see it
typedef std::uint64_t PolCoeff;  // a coefficient of up to 8 bytes, as read

// The file a reader refuses.
enum class FileKind { Block, Matrix, Polynomial, Progress };

// The refusal of a file by a reader: what() is the fixed message, kind()
// the file it concerns. A KL matrix row that does not fit the block file is
// the matrix file's fault, a polynomial number beyond the polynomial file
// the polynomial file's.
class ReadError : public std::runtime_error {
 public:
  ReadError(FileKind kind, const char* message)
      : std::runtime_error(message), d_kind(kind) {}

  FileKind kind() const noexcept { return d_kind; }

 private:
  FileKind d_kind;
};

// Ascent links that name no element.
constexpr BlockElt NoAscent = 0xFFFFFFFEu;    // not a good ascent
constexpr BlockElt ZeroAscent = 0xFFFFFFFFu;  // an ascent to the zero polynomial

// The first four bytes of a KL matrix file with a row table.
constexpr ulong32 MagicNumber = 111926512u;

// Open modes of the binary files.
extern const std::ios_base::openmode binary_in;
extern const std::ios_base::openmode binary_in_out;

// Writes the block file of block from the current position of out. Throws
// std::runtime_error, writing nothing, when the largest length exceeds 255
// (the format keeps it in one byte), and error::OutputError when out is no
// longer good afterwards.
void write_block_file(const blocks::Block& block, std::ostream& out);

// Writes the row record of y of the filled context klc; returns the stream
// position just after the y field. Throws error::OutputError when out is no
// longer good afterwards.
std::streamoff write_KL_row(const kl::KLContext& klc, BlockElt y,
                            std::ostream& out);

// Writes the KL matrix file of the filled context klc: all rows, the row
// table, then the magic number at offset 0. out must be a new seekable
// stream opened for binary output. Throws error::OutputError when a row
// cannot be written, leaving an incomplete file without the magic number,
// and when the row table or the magic number cannot be written.
void write_matrix_file(const kl::KLContext& klc, std::ostream& out);

// Writes the KL polynomial file of store (store[0] zero, store[1] one).
// Throws error::OutputError when out is no longer good afterwards.
void write_KL_store(const std::vector<polynomials::Polynomial<ulong32>>& store,
                    std::ostream& out);

// The contents of a block file.
class block_info {
 public:
  // Reads the whole file from its beginning. The stream stays open. Throws
  // ReadError when the file does not hold a block file, among others when
  // an ascent link does not name an element exactly one length up.
  explicit block_info(std::ifstream& in);

  std::size_t rank() const { return d_rank; }
  std::size_t size() const { return d_size; }
  std::size_t max_length() const { return d_maxLength; }

  // Entries 0 .. max_length() + 1: the elements of length l are
  // [start(l), start(l+1)).
  BlockElt start(std::size_t l) const { return d_start[l]; }
  const std::vector<BlockElt>& start_of_length() const { return d_start; }

  RankFlags descent_set(BlockElt x) const { return d_descent[x]; }
  // The ascent link of x at s < rank(): an element of length one more than
  // x, NoAscent or ZeroAscent.
  BlockElt link(BlockElt x, unsigned s) const { return d_link[x * d_rank + s]; }

  // Whether no generator of A is a good ascent of x.
  bool is_primitive(BlockElt x, RankFlags A) const;

  // The element primitive for the descent set of y reached from x by good
  // ascents in it, stopping as soon as it is not below y; then a number
  // >= y, ZeroAscent when an ascent leads to the zero polynomial. Each step
  // goes one length up, so there are at most max_length() of them.
  BlockElt primitivize(BlockElt x, BlockElt y) const;

  // The elements primitive for the descent set of y, increasing, from the
  // first on: at least all of those shorter than y, perhaps some more. One
  // list per descent set, extended only as far as the elements asked for,
  // so that it never holds more than the KL rows that use it address.
  const std::vector<BlockElt>& prims_for_descents_of(BlockElt y);

 private:
  // The elements below scanned primitive for a descent set, increasing;
  // the elements from scanned on are not looked at yet.
  struct PrimitiveList {
    std::vector<BlockElt> elements;
    BlockElt scanned = 0;
  };

  void readLinks(std::ifstream& in);
  // The first element of the length of y.
  BlockElt firstOfLength(BlockElt y) const;

  std::size_t d_rank;
  std::size_t d_size;
  std::size_t d_maxLength;
  std::vector<BlockElt> d_start;
  std::vector<RankFlags> d_descent;
  std::vector<BlockElt> d_link;  // rank() links per element, element-major
  std::vector<RankFlags> d_ascent;  // the generators with a link, per element
  std::vector<PrimitiveList> d_primitives;  // by descent-set mask
};

// Reads a KL matrix file together with its block file, one row at a time.
class matrix_info {
 public:
  // Reads block_file (closing it) and finds the rows of matrix_file, which
  // stays open. Throws ReadError when a file is not what it should be;
  // "Alignment problem" and "Premature end of file" for an older-form file
  // are preceded by the row number on its own line on std::cerr.
  matrix_info(std::ifstream& block_file, std::ifstream& matrix_file);

  matrix_info(const matrix_info&) = delete;
  matrix_info& operator=(const matrix_info&) = delete;

  const block_info& block() const { return d_block; }

  // The length of y < block().size().
  unsigned length(BlockElt y) const;

  // Makes y < block().size() the current row. Throws ReadError (of the
  // matrix file) when the row does not fit the file or the block file.
  void set_y(BlockElt y);

  // The elements x of the current row with P(x, y) nonzero, increasing,
  // ending with y.
  const std::vector<BlockElt>& x_list() const { return d_xList; }

  // The number of P(x, y) in the polynomial file: 0 for zero, 1 for 1.
  // x, y < block().size().
  PolNbr find_pol_nr(BlockElt x, BlockElt y);

  // Entry i of the primitive list of y (elements shorter than y, then y).
  // Throws ReadError("Weakly primitive element index too large"), of the
  // matrix file, beyond it, after "Limit is " and the limit on std::cerr.
  BlockElt prim_nr(unsigned i, BlockElt y);

 private:
  std::streamoff rowEnd(BlockElt y) const;

  std::ifstream& d_file;  // not owned, not closed
  block_info d_block;
  std::vector<std::streamoff> d_rowPos;  // just after the y field of each row
  std::streamoff d_rowsEnd;              // where the last row ends
  BlockElt d_currentY;
  std::vector<BlockElt> d_xList;
  std::streamoff d_polNrPos;  // the polynomial numbers of the current row
  BlockElt d_lookedUp;        // the primitivized x of the last find_pol_nr
};

// Running totals of the counts of a progress file of 12-byte records.
class progress_info {
 public:
  // Reads the file and closes it. Throws ReadError("Row file size not a
  // multiple of 12").
  explicit progress_info(std::ifstream& file);

  // The first record r whose total (counts of records 0 .. r) exceeds p;
  // the number of records when none does.
  unsigned first_row_for_pol(PolNbr p) const;

  const std::vector<std::uint64_t>& totals() const { return d_totals; }

 private:
  std::vector<std::uint64_t> d_totals;  // starts with 0
};

// A KL polynomial file, read through its index on every request.
class polynomial_info {
 public:
  // Reads the header of file from its beginning. Throws ReadError when the
  // file does not hold a polynomial file.
  explicit polynomial_info(std::ifstream& file);
  // Closes the stream.
  virtual ~polynomial_info();

  polynomial_info(const polynomial_info&) = delete;
  polynomial_info& operator=(const polynomial_info&) = delete;

  // The degree of polynomial i; all bits set for polynomial 0. Throws
  // ReadError for i beyond the file or an entry that does not fit.
  virtual unsigned degree(PolNbr i) const;
  // The leading coefficient of polynomial i, all of its bytes; 0 for
  // polynomial 0.
  virtual PolCoeff leading_coeff(PolNbr i) const;

  // The number of coefficients before polynomial i <= size().
  std::uint64_t coeff_start(PolNbr i) const;
  // All coefficients of polynomial i, constant term first.
  std::vector<unsigned> coefficients(PolNbr i) const;

  std::uint64_t size() const { return d_size; }
  unsigned coefficient_size() const { return d_coeffSize; }
  std::uint64_t coefficient_count() const { return d_coeffCount; }

 protected:
  // The index entry i <= size(), read from the file.
  std::uint64_t entry(PolNbr i) const;
  // The byte offsets of the first coefficient of polynomial i and just
  // after its last, checked against the coefficient area.
  void extent(std::uint64_t& first, std::uint64_t& last, PolNbr i) const;
  // The coefficient at byte offset pos of the coefficient area.
  PolCoeff coefficientAt(std::uint64_t pos) const;
  void checkNumber(PolNbr i) const;

  std::ifstream& d_file;
  std::uint64_t d_size;
  unsigned d_coeffSize;
  std::uint64_t d_coeffCount;
  std::streamoff d_indexStart;
  std::streamoff d_coeffStart;
  std::uint64_t d_areaSize;  // bytes of the coefficient area
  bool d_closeFile;          // false while a derived constructor fails
};

// A polynomial file whose degrees are read once into memory, together with
// the leading coefficients up to 7 once asked for.
class cached_pol_info : public polynomial_info {
 public:
  // Throws ReadError("Degree found too large (>=32)") for a polynomial of
  // degree 32 or more, or a zero polynomial beyond number 1; a failed
  // construction leaves the stream open.
  explicit cached_pol_info(std::ifstream& file);
  ~cached_pol_info() override;

  unsigned degree(PolNbr i) const override;
  PolCoeff leading_coeff(PolNbr i) const override;

 private:
  // Byte i - 2 for polynomial i: the degree in the low 5 bits, a leading
  // coefficient of at most 7, once read, in the high 3 bits.
  mutable std::vector<unsigned char> d_cache;
};

}  // namespace filekl

namespace wgraph {

// The W-graph of the block stored in the three files, built as the W-graph
// of a KL context with mu read from the stored polynomials. Writes on
// std::cout whether all edges are simple and the number of edges; the
// largest multiplicity is taken over the full coefficients, the edges keep
// their low 16 bits. Only pairs that can have a nonzero polynomial are
// looked up: the x of each row, and one length below y also those with a
// good ascent to y. The block file is closed by the matrix reader and the
// polynomial file by the polynomial reader; the matrix file stays open.
// Throws filekl::ReadError for files that do not fit together.
WGraph wGraph(std::ifstream& block_file, std::ifstream& matrix_file,
              std::ifstream& polynomial_file);

}  // namespace wgraph
}  // namespace kalvor
