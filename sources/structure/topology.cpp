#include "topology.h"

#include <cassert>

#include "matrix.h"

namespace kalvor {
namespace topology {

// The component group is the kernel of the map from T's component group to
// that of the torus T2 on the lattice dual to (simple coroots, coradical),
// induced by pairing weights with the simple coroots.
Connectivity::Connectivity(const tori::RealTorus& T,
                           const rootdata::RootDatum& rd) {
  const ulong32 n = rd.rank();
  const ulong32 l = rd.semisimpleRank();
  assert(T.rank() == n);

  const matrix::Matrix<int> q = T.involution().transposed();

  latticetypes::WeightList b;
  b.reserve(n);
  for (ulong32 k = 0; k < l; ++k) b.push_back(rd.coroot(rd.simpleRootNbr(k)));
  const latticetypes::WeightList& corad = rd.coradicalBasis();
  b.insert(b.end(), corad.begin(), corad.end());
  assert(b.size() == n);

  matrix::Matrix<int> m1(q, b);
  m1.transpose();
  const tori::RealTorus T2(m1);

  for (ulong32 i = l; i < n; ++i) b[i].assign(n, 0);
  matrix::Matrix<int> m2(b);
  m2.transpose();

  bitvector::BitMatrix<RANK_MAX> cm;
  T.componentMap(cm, m2, T2);
  cm.kernel(d_generators);
}

bool isTrivial(const std::vector<int>& v) {
  for (const int x : v)
    if (x != 1) return false;
  return true;
}

}  // namespace topology
}  // namespace kalvor
