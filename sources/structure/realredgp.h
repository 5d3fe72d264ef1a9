// Real reductive groups: one real form of an inner class.
//
// A RealReductiveGroup refers to its complex group (not owned: the complex
// group must outlive it) and holds the RealFormNbr, the component group of
// the real form (computed from the real torus of its most split Cartan
// class) and four status bits: connected, quasisplit, semisimple, split.
// Almost every query forwards to the complex group with the real form.
//
// The default group has no complex group, real form 0, no component group
// generators and status 0; it may only be swapped, assigned or destroyed.
// A caller builds a real group aside and swaps it into place, so that a
// failed construction leaves the old one unchanged.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "cartanclass.h"
#include "complexredgp.h"
#include "constants.h"
#include "matrix.h"
#include "poset.h"
#include "rootdata.h"
#include "tits.h"
#include "topology.h"
#include "weyl.h"

namespace kalvor {
namespace realredgp {

class RealReductiveGroup {
 public:
  // The empty state, to be filled by swap.
  RealReductiveGroup() : d_complexGroup(nullptr), d_realForm(0), d_status(0) {}

  // Real form rf (below G.numRealForms(), not tested) of G. Computes the
  // component group; enumerates no Cartan class.
  RealReductiveGroup(complexredgp::ComplexReductiveGroup& G, unsigned rf);

  RealReductiveGroup(const RealReductiveGroup&) = default;
  RealReductiveGroup(RealReductiveGroup&&) noexcept = default;
  RealReductiveGroup& operator=(const RealReductiveGroup&) = default;
  RealReductiveGroup& operator=(RealReductiveGroup&&) noexcept = default;

  void swap(RealReductiveGroup& other) noexcept;

  // Enumerates the Cartan classes of the real form (nothing when done
  // already). Run it before cartanSet, numCartan, numInvolutions, kgbSize,
  // mostSplit or the Cartan order are used for this real form.
  void fillCartan() { complexGroup().fillCartan(d_realForm); }

  complexredgp::ComplexReductiveGroup& complexGroup() const {
    assert(d_complexGroup != nullptr);
    return *d_complexGroup;
  }
  ulong32 realForm() const { return d_realForm; }
  // A Z/2 basis of the component group: (Z/2)^k, k the number of vectors.
  const topology::Connectivity& componentGroup() const {
    return d_connectivity;
  }

  bool isConnected() const { return (d_status & IsConnected) != 0; }
  bool isQuasisplit() const { return (d_status & IsQuasisplit) != 0; }
  bool isSemisimple() const { return (d_status & IsSemisimple) != 0; }
  bool isSplit() const { return (d_status & IsSplit) != 0; }

  // Forwards to the complex group.

  const rootdata::RootDatum& rootDatum() const {
    return complexGroup().rootDatum();
  }
  size_t rank() const { return rootDatum().rank(); }
  size_t semisimpleRank() const { return rootDatum().semisimpleRank(); }
  const tits::TitsGroup& titsGroup() const {
    return complexGroup().titsGroup();
  }
  const weyl::WeylGroup& weylGroup() const {
    return complexGroup().weylGroup();
  }
  const matrix::Matrix<int>& distinguished() const {
    return complexGroup().distinguished();
  }
  const cartanclass::CartanClass& cartan(unsigned c) const {
    return complexGroup().cartan(c);
  }
  const poset::Poset& cartanOrdering() const {
    return complexGroup().cartanOrdering();
  }
  // The classes of the real form found so far.
  const bitmap::BitMap& cartanSet() const {
    return complexGroup().cartanSet(d_realForm);
  }
  ulong32 numCartan() const { return cartanSet().size(); }
  ulong32 numInvolutions() const {
    return complexGroup().numInvolutions(cartanSet());
  }
  ulong32 kgbSize() const { return complexGroup().kgbSize(d_realForm); }
  std::uint64_t exactKgbSize() const {
    return complexGroup().exactKgbSize(d_realForm);
  }
  // The most split class, or cartanset::UndefMostSplit while not found.
  ulong32 mostSplit() const { return complexGroup().mostSplit(d_realForm); }
  // The noncompact imaginary roots of the fundamental Cartan.
  rootdata::RootSet noncompactRoots() const {
    return complexGroup().noncompactRoots(d_realForm);
  }

 private:
  enum StatusBits : ulong32 {
    IsConnected = constants::bitMask[0],
    IsQuasisplit = constants::bitMask[1],
    IsSemisimple = constants::bitMask[2],
    IsSplit = constants::bitMask[3],
  };

  complexredgp::ComplexReductiveGroup* d_complexGroup;  // not owned
  ulong32 d_realForm;
  topology::Connectivity d_connectivity;
  ulong32 d_status;
};

inline void swap(RealReductiveGroup& a, RealReductiveGroup& b) noexcept {
  a.swap(b);
}

}  // namespace realredgp
}  // namespace kalvor
