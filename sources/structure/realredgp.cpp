#include "realredgp.h"

#include <utility>

#include "tori.h"

namespace kalvor {
namespace realredgp {

namespace {

// Does nothing; nothing calls it.
[[maybe_unused]] void pause() {}

}  // namespace

RealReductiveGroup::RealReductiveGroup(complexredgp::ComplexReductiveGroup& G,
                                       unsigned rf)
    : d_complexGroup(&G), d_realForm(rf), d_status(0) {
  const rootdata::RootDatum& rd = G.rootDatum();
  if (rd.rank() == rd.semisimpleRank()) d_status |= IsSemisimple;
  if (rf == G.quasisplit()) d_status |= IsQuasisplit;

  // The torus of the most split Cartan class of rf: Cayley transforms from
  // the fundamental one through strongly orthogonal noncompact roots.
  const rootdata::RootList rl = cartanclass::toMostSplit(G.fundamental(), rf, rd);
  matrix::Matrix<int> m;
  rootdata::toMatrix(m, rl, rd);
  const tori::RealTorus T(G.distinguished() * m);
  if (T.minusBasis().size() == rd.rank()) d_status |= IsSplit;

  topology::Connectivity(T, rd).swap(d_connectivity);
  if (d_connectivity.generators().empty()) d_status |= IsConnected;
}

void RealReductiveGroup::swap(RealReductiveGroup& other) noexcept {
  std::swap(d_complexGroup, other.d_complexGroup);
  std::swap(d_realForm, other.d_realForm);
  d_connectivity.swap(other.d_connectivity);
  std::swap(d_status, other.d_status);
}

}  // namespace realredgp
}  // namespace kalvor
