/*
 * Writes a block as a table, one line per element, in three forms. printBlock and printBlockD
 * share printLines and differ in how the last field shows the involution; printBlockU runs its own
 * loop because it leaves out elements and shows other fields. The column widths are computed once
 * from the block before the first line, and printHead and printDescent produce the common left
 * part of each line.
 */
#include "block_io.h"

#include <iomanip>
#include <ostream>

#include "ioutils.h"
#include "prettyprint.h"

namespace kalvor {
namespace block_io {

namespace {

using blocks::Block;
using blocks::BlockElt;

// Indexed directly by a descent status value, so the order must follow the numbering of those
// values: 0 prints C+ and 5 prints C-. Each code is two characters wide, which keeps the columns
// aligned.
const char* const descentCode[] = {"C+", "rn", "i1", "i2",
                                   "ic", "C-", "r2", "r1"};

void printEntry(std::ostream& strm, BlockElt z, unsigned w) {
  if (z == blocks::UndefBlock)
    strm << std::setw(w) << "*";
  else
    strm << std::setw(w) << z;
}

// The column widths of one listing.
struct Widths {
  // The block must not be empty, since the last element is looked up and the sizes are reduced by
  // one. A block of 12 elements gives e = 2, the digits of 11. Length and class columns rely on
  // the last element having the widest values.
  unsigned e, x, y, l, c;
  explicit Widths(const Block& block)
      : e(ioutils::digits(block.size() - 1, 10)),
        x(ioutils::digits(block.xSize() - 1, 10)),
        y(ioutils::digits(block.ySize() - 1, 10)),
        l(ioutils::digits(block.length(block.size() - 1), 10)),
        c(ioutils::digits(block.cartan(block.size() - 1), 10)) {}
};

// "z(x,y):", the length and the Cartan class.
void printHead(std::ostream& strm, const Block& block, BlockElt z,
               const Widths& w) {
  // setw holds for one output item, so it is set again before each number. The added 2 leaves two
  // blanks before the widest length or class.
  strm << std::setw(w.e) << z << "(" << std::setw(w.x) << block.x(z) << ","
       << std::setw(w.y) << block.y(z) << ")" << ":" << std::setw(w.l + 2)
       << block.length(z) << std::setw(w.c + 2) << block.cartan(z) << "  ";
}

RankFlags allGenerators(unsigned rank) {
  return RankFlags(constants::lMask[rank]);
}

// The lines of printBlock and printBlockD, which differ in the last field.
std::ostream& printLines(std::ostream& strm, const Block& block,
                         bool expression) {
  if (block.size() == 0) return strm;  // no last element to size columns
  const Widths w(block);
  const unsigned rank = static_cast<unsigned>(block.rank());
  const RankFlags all = allGenerators(rank);
  for (BlockElt z = 0; z < block.size(); ++z) {
    printHead(strm, block, z, w);
    printDescent(strm, block.descent(z), rank, all);
    for (weyl::Generator s = 0; s < rank; ++s)
      printEntry(strm, block.cross(s, z), w.e + 2);
    strm << "   ";
    // Either half of a pair may be undefined and is then starred at the same width: with w.e = 2,
    // the pair of 7 and UndefBlock prints as ( 7, *).
    for (weyl::Generator s = 0; s < rank; ++s) {
      const blocks::BlockEltPair& p = block.cayley(s, z);
      strm << "(";
      printEntry(strm, p.first, w.e);
      strm << ",";
      printEntry(strm, p.second, w.e);
      strm << ")  ";
    }
    strm << " ";
    if (expression)
      prettyprint::printInvolution(strm, block.involution(z),
                                   block.weylGroup());
    else
      prettyprint::printWeylElt(strm, block.involution(z), block.weylGroup());
    strm << std::endl;
  }
  return strm;
}

}  // namespace

std::ostream& printDescent(std::ostream& strm, const descents::DescentStatus& d,
                           unsigned rank, RankFlags mask) {
  strm << "[";
  for (unsigned s = 0; s < rank; ++s) {
    if (s) strm << ",";
    // The star below carries a trailing blank to match the two-character codes. With rank 3 and
    // bits 0 and 2 in the mask, the middle entry is starred whatever its status.
    if (mask.test(s))
      strm << descentCode[d[s]];
    else
      strm << "* ";
  }
  return strm << "]";
}

std::ostream& printBlock(std::ostream& strm, const Block& block) {
  return printLines(strm, block, false);
}

std::ostream& printBlockD(std::ostream& strm, const Block& block) {
  return printLines(strm, block, true);
}

std::ostream& printBlockU(std::ostream& strm, const Block& block) {
  if (block.size() == 0) return strm;
  const Widths w(block);
  const unsigned rank = static_cast<unsigned>(block.rank());
  const RankFlags all = allGenerators(rank);
  for (BlockElt z = 0; z < block.size(); ++z) {
    const RankFlags support = block.involutionSupport(z);
    const descents::DescentStatus& d = block.descent(z);
    // One non-descent inside the support rules the element out; statuses outside it do not count.
    // An element with empty support therefore stays in the list.
    bool unitary = true;
    for (unsigned s = 0; s < rank; ++s)
      if (support.test(s) && !descents::DescentStatus::isDescent(d[s]))
        unitary = false;
    if (!unitary) continue;
    printHead(strm, block, z, w);
    printDescent(strm, d, rank, all) << "  ";
    printDescent(strm, d, rank, support) << "  ";
    prettyprint::printInvolution(strm, block.involution(z), block.weylGroup());
    strm << std::endl;
  }
  return strm;
}

}  // namespace block_io
}  // namespace kalvor
