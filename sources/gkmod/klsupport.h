// The descent tables of a block, in the forms the KL computation reads.
//
// For each block element z the support keeps its descents and its good
// ascents (one RankFlags each); for each generator s the set of elements of
// which s is a descent (downset) and the set of elements primitive for s,
// that is with s a descent or of status i2 (primset), each a BitMap over
// the block; and lengthLess[l], the number of elements of length < l, so
// that the elements of length l are [lengthLess[l], lengthLess[l+1]).
// Primitivization walks an element upward along good ascents until no
// generator of a given set is a good ascent of it.
//
// A support refers to its block, which must outlive it. It is filled once,
// on request; fill builds its tables apart and installs them only when
// complete, so a failed fill leaves the support as it was.
#pragma once

#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "blocks.h"
#include "constants.h"

namespace kalvor {
namespace klsupport {

class KLSupport {
 public:
  // The support of b, with empty tables; nothing is computed.
  explicit KLSupport(blocks::Block& b);

  KLSupport(const KLSupport&) = default;
  KLSupport& operator=(const KLSupport&) = default;

  void swap(KLSupport& other) noexcept;

  // Fills every table once; later calls do nothing. Allocation failure
  // propagates, leaving the tables not yet installed as they were.
  void fill();
  // The descent and primitivity tables alone (fill runs it).
  void fillDownsets();

  bool isFilled() const { return (d_state & FilledBit) != 0; }

  // The element reached from x by moving up along the smallest good ascent
  // in A until none is left; blocks::UndefBlock when the walk meets a good
  // ascent of status rn (then P(x, y) = 0 for every y with descent set A).
  blocks::BlockElt primitivize(blocks::BlockElt x, const RankFlags& A) const {
    return primitivize(x, A, blocks::UndefBlock);
  }
  // The same when the result is at most bound; otherwise an element above
  // bound (UndefBlock included): each step of the walk moves to a longer,
  // hence larger, element, so it stops once it passes bound.
  blocks::BlockElt primitivize(blocks::BlockElt x, const RankFlags& A,
                               blocks::BlockElt bound) const {
    const blocks::Block& b = *d_block;
    while (x <= bound) {
      const RankFlags a = d_goodAscent[x] & A;
      if (a.none()) return x;
      const weyl::Generator s =
          static_cast<weyl::Generator>(bits::firstBit(a.to_ulong()));
      switch (b.descentValue(s, x)) {
        case descents::DescentStatus::ComplexAscent:
          x = b.cross(s, x);
          break;
        case descents::DescentStatus::ImaginaryTypeI:
          x = b.cayley(s, x).first;
          break;
        default:  // real nonparity
          return blocks::UndefBlock;
      }
    }
    return x;
  }

  // m := the members of m primitive for A. m's capacity is the block size.
  void primitivize(bitmap::BitMap& m, const RankFlags& A) const;
  // m := the members of m extremal for A (every generator of A a descent).
  void extremalize(bitmap::BitMap& m, const RankFlags& A) const;

  // Read access; arguments are not checked.
  blocks::Block& block() const { return *d_block; }
  ulong32 rank() const { return d_rank; }
  ulong32 size() const { return d_size; }
  const RankFlags& descentSet(blocks::BlockElt z) const {
    return d_descent[z];
  }
  const RankFlags& goodAscentSet(blocks::BlockElt z) const {
    return d_goodAscent[z];
  }
  const bitmap::BitMap& downset(unsigned s) const { return d_downset[s]; }
  const bitmap::BitMap& primset(unsigned s) const { return d_primset[s]; }
  // The number of elements of length < l, for l <= the largest length + 1.
  blocks::BlockElt lengthLess(std::size_t l) const { return d_lengthLess[l]; }
  const std::vector<blocks::BlockElt>& lengthLess() const {
    return d_lengthLess;
  }

 private:
  enum StateBits : ulong32 {
    DownsetsBit = constants::bitMask[0],
    LengthLessBit = constants::bitMask[1],
    FilledBit = constants::bitMask[2],
  };

  ulong32 d_state;
  blocks::Block* d_block;  // not owned
  ulong32 d_rank;
  ulong32 d_size;
  std::vector<RankFlags> d_descent;
  std::vector<RankFlags> d_goodAscent;
  std::vector<bitmap::BitMap> d_downset;
  std::vector<bitmap::BitMap> d_primset;
  std::vector<blocks::BlockElt> d_lengthLess;
};

inline void swap(KLSupport& a, KLSupport& b) noexcept { a.swap(b); }

}  // namespace klsupport
}  // namespace kalvor
