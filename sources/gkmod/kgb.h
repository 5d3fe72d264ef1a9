// The K\G/B orbit set of a real form.
//
// Elements (KGBElt) are numbered 0 .. size-1 by increasing (length, Weyl
// length of the twisted involution, bytes of the twisted involution); the
// elements of one twisted involution (a tau packet) are contiguous and keep
// their generation order among themselves. Per generator s (outside
// numbering, below the semisimple rank) the set keeps three tables indexed
// by element: the cross action, the Cayley transform (UndefKGB unless s is
// imaginary noncompact) and the inverse Cayley transforms (a pair, smaller
// first, UndefKGB where absent). Per element it keeps one KGBInfo record
// (status word, length, Cartan class, descent set) and the twisted
// involution. The distinct involutions are interned in a hash table whose
// pool order is the packet order, so a tau packet is one look-up away.
//
// The full set holds every orbit of the real form; the small set only those
// over a chosen set of Cartan classes, which must contain every class that
// Cayley transforms from its elements reach. The set is read-only after
// construction, apart from its Bruhat order, built on request.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "bitset.h"
#include "bruhat.h"
#include "constants.h"
#include "gradings.h"
#include "hashtable.h"
#include "weyl.h"

namespace kalvor {

namespace realredgp {
class RealReductiveGroup;
}

namespace kgb {

typedef ulong32 KGBElt;
typedef std::pair<KGBElt, KGBElt> KGBEltPair;

// No element.
constexpr KGBElt UndefKGB = constants::ulongMax;

// The record of one element: four 32-bit words.
struct KGBInfo {
  gradings::Status status;  // two bits per generator
  ulong32 length;
  ulong32 cartan;           // CartanNbr of the complex group
  RankFlags descent;        // real generators and shortening complex ones

  KGBInfo() : length(0), cartan(0) {}
  KGBInfo(ulong32 l, ulong32 c) : length(l), cartan(c) {}
};

class KGB {
 public:
  // The full set of G_R's real form when cartans is empty, else the set over
  // the Cartan classes in cartans (complex group numbering). G_R's Cartan
  // classes must be enumerated (fillCartan); its complex group must outlive
  // the set. Throws std::logic_error when a Cayley transform leaves the
  // selected classes; allocation failure propagates.
  KGB(realredgp::RealReductiveGroup& G_R, const bitmap::BitMap& cartans);
  ~KGB();

  KGB(const KGB&) = delete;
  KGB& operator=(const KGB&) = delete;

  // Read access; arguments are not checked.

  ulong32 size() const { return static_cast<ulong32>(d_info.size()); }
  ulong32 rank() const { return d_rank; }
  KGBElt cross(weyl::Generator s, KGBElt x) const { return d_cross[s][x]; }
  KGBElt cayley(weyl::Generator s, KGBElt x) const { return d_cayley[s][x]; }
  const KGBEltPair& inverseCayley(weyl::Generator s, KGBElt x) const {
    return d_inverseCayley[s][x];
  }
  ulong32 length(KGBElt x) const { return d_info[x].length; }
  ulong32 cartan(KGBElt x) const { return d_info[x].cartan; }
  const weyl::WeylElt& involution(KGBElt x) const { return d_involution[x]; }
  const gradings::Status& status(KGBElt x) const { return d_info[x].status; }
  // The two-bit code of s at x: gradings::Status::Value.
  gradings::Status::Value status(weyl::Generator s, KGBElt x) const {
    return d_info[x].status.get(s);
  }
  const RankFlags& descent(KGBElt x) const { return d_info[x].descent; }
  bool isDescent(weyl::Generator s, KGBElt x) const {
    return d_info[x].descent.test(s);
  }
  const KGBInfo& info(KGBElt x) const { return d_info[x]; }
  const weyl::WeylGroup& weylGroup() const { return *d_weylGroup; }

  // The half-open range of the elements whose twisted involution is w;
  // (0, 0) when there is none.
  KGBEltPair tauPacket(const weyl::WeylElt& w) const;
  // The number of distinct twisted involutions (tau packets).
  ulong32 numInvolutions() const {
    return static_cast<ulong32>(d_involutionPool.size());
  }

  // Builds the Bruhat order (its Hasse diagram) once; later calls do
  // nothing. Throws error::MemoryOverflow when memory runs out, leaving the
  // set without an order.
  void fillBruhat();
  bool hasBruhatOrder() const { return d_bruhat != nullptr; }
  // The order made by fillBruhat, which must have run.
  const bruhat::BruhatOrder& bruhatOrder() const { return *d_bruhat; }
  bruhat::BruhatOrder& bruhatOrder() { return *d_bruhat; }

 private:
  enum StateBits : ulong32 { BruhatBit = constants::bitMask[0] };

  void fillTauPackets(ulong32 expected);
  void fillInverseCayley();

  ulong32 d_rank;
  std::vector<std::vector<KGBElt>> d_cross;
  std::vector<std::vector<KGBElt>> d_cayley;
  std::vector<std::vector<KGBEltPair>> d_inverseCayley;
  std::vector<KGBInfo> d_info;
  std::vector<weyl::WeylElt> d_involution;
  // Packet k is [d_packetStart[k], d_packetStart[k+1]).
  std::vector<KGBElt> d_packetStart;
  std::vector<weyl::TI_Entry> d_involutionPool;
  hashtable::HashTable<weyl::TI_Entry, ulong32> d_involutionTable;
  ulong32 d_state;
  std::unique_ptr<bruhat::BruhatOrder> d_bruhat;
  const weyl::WeylGroup* d_weylGroup;  // not owned: the real group's
};

// A consistency check of the construction, for tests. The construction
// seeds a Cartan class c of a real form with a Tits element whose torus part
// solves for the grading of the real form on the imaginary roots. Two other
// seeds are built only for this check: the lift of the real form's FiberElt
// in c's fiber (Naive), and an element of the fundamental fiber carried
// along the Cayley transforms and cross actions that build the involution
// of c (Backtrack).
enum class AlternativeSeed { Naive, Backtrack };

struct SeedAgreement {
  bool cartan;    // the seed lies over the canonical twisted involution of c
  bool realForm;  // its grading of c's imaginary roots is one of the form
  bool set;       // it generates the same set as the construction's seed
};

// Compares the alternative seed over class c with the construction's, both
// over the classes of G_R's real form at or above c. c must be a class of
// the real form, whose Cartan classes must be enumerated (fillCartan).
SeedAgreement compareSeeds(realredgp::RealReductiveGroup& G_R, ulong32 c,
                           AlternativeSeed method);

}  // namespace kgb
}  // namespace kalvor
