// Component groups of real groups.
//
// The group of connected components of the real points of a real form is an
// elementary abelian 2-group (Z/2)^k. Connectivity holds a Z/2 basis of it,
// each vector written in the canonical basis of the component group of the
// real torus of the most split Cartan class of the form; the basis is empty
// exactly when the real group is connected.
#pragma once

#include <vector>

#include "bitvector.h"
#include "constants.h"
#include "rootdata.h"
#include "tori.h"

namespace kalvor {
namespace topology {

class Connectivity {
 public:
  typedef bitvector::BitVector<RANK_MAX> Vector;

  // The trivial group: no generators.
  Connectivity() {}

  // The component group of the real form whose most split Cartan class has
  // the real torus T on rd's weight lattice (T.rank() == rd.rank()).
  Connectivity(const tori::RealTorus& T, const rootdata::RootDatum& rd);

  // The basis; its size k gives the component group (Z/2)^k.
  const std::vector<Vector>& generators() const { return d_generators; }

  void swap(Connectivity& other) noexcept {
    d_generators.swap(other.d_generators);
  }

 private:
  std::vector<Vector> d_generators;
};

inline void swap(Connectivity& a, Connectivity& b) noexcept { a.swap(b); }

// True when every entry of v is 1 (also when v is empty): a list of
// invariant factors of a trivial group.
bool isTrivial(const std::vector<int>& v);

}  // namespace topology
}  // namespace kalvor
