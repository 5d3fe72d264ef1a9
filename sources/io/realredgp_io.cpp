#include "realredgp_io.h"

#include <ostream>

#include "graph.h"
#include "realweyl.h"
#include "realweyl_io.h"

namespace kalvor {
namespace realredgp_io {

std::ostream& printCartanOrder(std::ostream& strm,
                               const realredgp::RealReductiveGroup& G_R) {
  const poset::Poset& order = G_R.cartanOrdering();
  graph::OrientedGraph hasse;
  order.hasseDiagram(hasse, G_R.mostSplit());
  strm << "0:" << std::endl;
  for (size_t i = 1; i < hasse.size(); ++i) {
    const graph::EdgeList& covered = hasse.edgeList(i);
    if (covered.empty()) continue;
    strm << i << ": ";
    for (size_t j = 0; j < covered.size(); ++j)
      strm << (j ? "," : "") << covered[j];
    strm << std::endl;
  }
  return strm;
}

std::ostream& printRealWeyl(std::ostream& strm,
                            const realredgp::RealReductiveGroup& G_R,
                            unsigned cn) {
  const complexredgp::ComplexReductiveGroup& G = G_R.complexGroup();
  const cartanclass::CartanClass& cc = G.cartan(cn);
  const ulong32 x = G.representative(G_R.realForm(), cn);
  const realweyl::RealWeyl rw(cc, x, 0, G.rootDatum(), G.weylGroup());
  const realweyl::RealWeylGenerators gens(rw, cc, G.rootDatum());
  return realweyl_io::printRealWeyl(strm, rw, gens, G.rootDatum());
}

std::ostream& printBlockStabilizer(std::ostream& strm,
                                   const realredgp::RealReductiveGroup& G_R,
                                   unsigned cn, unsigned drf) {
  const complexredgp::ComplexReductiveGroup& G = G_R.complexGroup();
  const cartanclass::CartanClass& cc = G.cartan(cn);
  const ulong32 x = G.representative(G_R.realForm(), cn);
  const ulong32 y = G.dualRepresentative(drf, cn);
  const realweyl::RealWeyl rw(cc, x, y, G_R.rootDatum(), G_R.weylGroup());
  const realweyl::RealWeylGenerators gens(rw, cc, G_R.rootDatum());
  return realweyl_io::printBlockStabilizer(strm, rw, gens, G_R.rootDatum());
}

}  // namespace realredgp_io
}  // namespace kalvor
