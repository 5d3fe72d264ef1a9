/*
 * Writes text listings for one real form of a complex reductive group. The functions look up
 * Cartan class data in the group objects and leave the formatting of single classes and Weyl
 * groups to cartan_io and realweyl_io. The two Weyl group listings run the same chain: take the
 * fiber representatives, build a RealWeyl from them, derive its RealWeylGenerators, then print
 * both. Nothing is kept between calls, as the helper objects are locals that live until the text
 * is written.
 */
#include "realredgp_io.h"

#include <ostream>

#include "cartan_io.h"
#include "graph.h"
#include "partition.h"
#include "realweyl.h"
#include "realweyl_io.h"

namespace kalvor {
namespace realredgp_io {

namespace {

// The lines of the strong real forms of square class c of class cn.
void printStrongRealClass(std::ostream& strm,
                          const complexredgp::ComplexReductiveGroup& G,
                          const realform_io::Interface& rfi, unsigned cn,
                          unsigned short c) {
  const cartanclass::Fiber& f = G.cartan(cn).fiber();
  const std::vector<ulong32>& labels = G.realFormLabels(cn);
  const partition::Partition& sr = f.strongReal(c);
  for (partition::PartitionIterator i(sr); !i.atEnd(); ++i) {
    // The class number j is read off the first member, since all members of a partition class
    // share it. Together with c it selects the weak real form, which labels turns into a real form
    // number of the group and rfi.in into the number shown.
    const unsigned short j = static_cast<unsigned short>(sr(*i->first));
    cartan_io::printFormClass(strm, rfi.in(labels[f.toWeakReal(j, c)]), *i);
  }
}

}  // namespace

std::ostream& printCartanClasses(std::ostream& strm, const Interface& G_RI) {
  const bitmap::BitMap& cs = G_RI.realGroup().cartanSet();
  for (bitmap::BitMap::iterator it = cs.begin(); it != cs.end(); ++it) {
    // The separator goes before each class but the first, so none follows the last one.
    if (it != cs.begin()) strm << std::endl << std::endl;
    strm << "Cartan #" << *it << ":" << std::endl;
    cartan_io::printCartanClass(strm, *it, G_RI.complexInterface());
  }
  return strm;
}

std::ostream& printCartanOrder(std::ostream& strm,
                               const realredgp::RealReductiveGroup& G_R) {
  const poset::Poset& order = G_R.cartanOrdering();
  graph::OrientedGraph hasse;
  order.hasseDiagram(hasse, G_R.mostSplit());
  strm << "0:" << std::endl;
  for (size_t i = 1; i < hasse.size(); ++i) {
    const graph::EdgeList& covered = hasse.edgeList(i);
    // Classes without an edge get no line, so the numbers on the left can skip. A class 3 with the
    // edges 2 and 1 prints as "3: 2,1".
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
  // The dual element 0 is a filler: y affects just the real compact roots, realOrthogonal and A_r,
  // and the listing printed below reads none of these. The constructor still computes them.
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

std::ostream& printStrongReal(std::ostream& strm,
                              const realredgp::RealReductiveGroup& G_R,
                              const realform_io::Interface& rfi, unsigned cn) {
  const complexredgp::ComplexReductiveGroup& G = G_R.complexGroup();
  const ulong32 k = G.cartan(cn).fiber().numSquareClasses();
  // With a single square class the count and the header are left out and the bare list is printed.
  if (k == 1) {
    printStrongRealClass(strm, G, rfi, cn, 0);
    return strm;
  }
  strm << "there are " << k << " real form classes:" << std::endl
       << std::endl;
  for (ulong32 c = 0; c < k; ++c) {
    strm << "class #" << c << ":" << std::endl;
    printStrongRealClass(strm, G, rfi, cn, static_cast<unsigned short>(c));
    strm << std::endl;
  }
  return strm;
}

}  // namespace realredgp_io
}  // namespace kalvor
