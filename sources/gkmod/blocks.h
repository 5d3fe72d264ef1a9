// Blocks of representations.
//
// The block of a real form rf and a dual real form drf is the set of pairs
// z = (x, y), x in the K\G/B set of rf and y in the K\G/B set of drf on the
// dual inner class, such that the twisted involution of y is the dual of
// that of x. Elements (BlockElt) are numbered by x and, for one x, by y;
// the y of one x form one tau packet of the dual set, so an element's
// number is firstElement(x) + y - y(firstElement(x)). Because the K\G/B sets
// number their elements by length, so does the block.
//
// Per element the block keeps x, y, the descent status, the length, the
// Cartan class, the twisted involution and its support; per generator the
// cross action and one pair per element: the Cayley transforms (i1: one,
// i2: two) or the inverse Cayley transforms (r1: two, smaller first; r2:
// one), UndefBlock elsewhere. The Bruhat order is built on request.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "bruhat.h"
#include "constants.h"
#include "descents.h"
#include "kgb.h"
#include "weyl.h"

namespace kalvor {

namespace complexredgp {
class ComplexReductiveGroup;
}
namespace realredgp {
class RealReductiveGroup;
}

namespace blocks {

typedef ulong32 BlockElt;
typedef std::pair<BlockElt, BlockElt> BlockEltPair;

// No element.
constexpr BlockElt UndefBlock = constants::ulongMax;

class Block {
 public:
  // The block of real form rf of G and dual real form drf. The Cartan
  // classes of rf must be enumerated; those of drf are enumerated on a
  // temporary dual group. With select, only the Cartan classes common to
  // rf and drf are used for the K\G/B sets (the small block). G must
  // outlive the block. Arguments are not checked; allocation failure
  // propagates.
  Block(complexredgp::ComplexReductiveGroup& G, unsigned rf, unsigned drf,
        bool select);
  ~Block();

  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // Read access; arguments are not checked.

  ulong32 size() const { return static_cast<ulong32>(d_involution.size()); }
  std::size_t rank() const { return d_rank; }
  // The sizes of the K\G/B set and of the dual K\G/B set used.
  std::size_t xSize() const { return d_xSize; }
  std::size_t ySize() const { return d_ySize; }
  ulong32 realForm() const { return d_realForm; }
  ulong32 dualRealForm() const { return d_dualRealForm; }
  const weyl::WeylGroup& weylGroup() const { return *d_weylGroup; }

  kgb::KGBElt x(BlockElt z) const { return d_x[z]; }
  kgb::KGBElt y(BlockElt z) const { return d_y[z]; }
  // The first element with component x; firstElement(xSize()) = size().
  BlockElt firstElement(kgb::KGBElt x) const { return d_firstElement[x]; }
  BlockElt cross(weyl::Generator s, BlockElt z) const {
    return d_cross[s][z];
  }
  const BlockEltPair& cayley(weyl::Generator s, BlockElt z) const {
    return d_cayley[s][z];
  }
  const descents::DescentStatus& descent(BlockElt z) const {
    return d_descent[z];
  }
  descents::DescentStatus::Value descentValue(weyl::Generator s,
                                              BlockElt z) const {
    return d_descent[z][s];
  }
  std::size_t length(BlockElt z) const { return d_length[z]; }
  std::size_t cartan(BlockElt z) const { return d_cartan[z]; }
  const weyl::WeylElt& involution(BlockElt z) const {
    return d_involution[z];
  }
  // The generators in a reduced word of the involution of z.
  RankFlags involutionSupport(BlockElt z) const {
    return d_involutionSupport[z];
  }

  // The number of the element (x, y); meaningful only for an element.
  BlockElt element(kgb::KGBElt x, kgb::KGBElt y) const {
    const BlockElt z = d_firstElement[x];
    return z + y - d_y[z];
  }

  // The status of z at s is C-, r2 or r1.
  bool isStrictDescent(weyl::Generator s, BlockElt z) const {
    return descents::DescentStatus::isStrictDescent(d_descent[z][s]);
  }
  // The status of z at s is C+, i1 or i2.
  bool isStrictAscent(weyl::Generator s, BlockElt z) const {
    return descents::DescentStatus::isStrictAscent(d_descent[z][s]);
  }
  // The smallest s with status C-, r2 or r1; rank() when there is none.
  weyl::Generator firstStrictDescent(BlockElt z) const;
  // The smallest s with status C- or r1; rank() when there is none.
  weyl::Generator firstStrictGoodDescent(BlockElt z) const;

  // The dual twisted involution of w: c applied to (w0 . twist(w))^-1, with
  // c the generator correspondence of the dual Weyl group.
  weyl::WeylElt dualInvolution(const weyl::WeylElt& w,
                               const weyl::WeylInterface& c) const;

  // The elements below z along s at which t is a descent, then those above
  // z along t at which s is not a descent; at most two, UndefBlock-filled.
  BlockEltPair link(weyl::Generator s, weyl::Generator t, BlockElt z) const;

  // Builds the Bruhat order once; later calls do nothing. Throws
  // error::MemoryOverflow when memory runs out, leaving the block as it was.
  void fillBruhat();
  bool hasBruhatOrder() const { return d_bruhat != nullptr; }
  // The order made by fillBruhat, which must have run.
  const bruhat::BruhatOrder& bruhatOrder() const { return *d_bruhat; }
  bruhat::BruhatOrder& bruhatOrder() { return *d_bruhat; }

 private:
  enum StateBits : ulong32 { BruhatBit = constants::bitMask[0] };

  void generate(realredgp::RealReductiveGroup& G_R,
                realredgp::RealReductiveGroup& dG_R, bool select);
  void fillElements(const kgb::KGB& kgb, const kgb::KGB& dual_kgb,
                    const weyl::WeylInterface& c, std::size_t expected);
  void fillTransforms(const kgb::KGB& kgb, const kgb::KGB& dual_kgb);
  void fillInvolutionSupports();

  ulong32 d_realForm;
  ulong32 d_dualRealForm;
  std::size_t d_rank;
  const weyl::WeylGroup* d_weylGroup;  // not owned: the complex group's
  std::size_t d_xSize;
  std::size_t d_ySize;
  std::vector<kgb::KGBElt> d_x;
  std::vector<kgb::KGBElt> d_y;
  std::vector<BlockElt> d_firstElement;
  std::vector<std::vector<BlockElt>> d_cross;
  std::vector<std::vector<BlockEltPair>> d_cayley;
  std::vector<descents::DescentStatus> d_descent;
  // Lengths and Cartan classes are stored in 32 bits to keep the tables
  // lean; they are read as size_t.
  std::vector<ulong32> d_length;
  std::vector<ulong32> d_cartan;
  std::vector<weyl::WeylElt> d_involution;
  std::vector<RankFlags> d_involutionSupport;
  ulong32 d_state;
  std::unique_ptr<bruhat::BruhatOrder> d_bruhat;
};

// For each element (x, y) of B the number of the element (y, x) of dual_B,
// the block of the dual group with the two real forms exchanged (not
// checked).
std::vector<BlockElt> dual_map(const Block& B, const Block& dual_B);

// The Cartan classes of G_R's real form that also carry the real form of
// dG_R as a dual real form (G_R's complex group numbering). Both real forms
// must have their Cartan classes enumerated.
bitmap::BitMap common_Cartans(realredgp::RealReductiveGroup& G_R,
                              realredgp::RealReductiveGroup& dG_R);

}  // namespace blocks
}  // namespace kalvor
