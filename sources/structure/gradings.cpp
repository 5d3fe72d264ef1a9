#include "gradings.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <stdexcept>

#include "bits.h"
#include "bitvector.h"
#include "comparison.h"
#include "latticetypes.h"
#include "partition.h"

namespace kalvor {
namespace gradings {

namespace {

typedef bitvector::BitVector<RANK_MAX + 1> Equation;
typedef bitvector::BitVectorList<RANK_MAX + 1> EquationList;

// The action of the simple reflections on grading words: column j holds bit
// i when <simple root i, simple coroot j> is odd.
class GradingAction {
 public:
  explicit GradingAction(const rootdata::RootDatum& rd) {
    const ulong32 l = rd.semisimpleRank();
    d_columns.resize(l);
    for (ulong32 j = 0; j < l; ++j) {
      const latticetypes::LatticeElt& coroot = rd.coroot(rd.simpleRootNbr(j));
      for (ulong32 i = 0; i < l; ++i) {
        const int p =
            latticetypes::scalarProduct(rd.root(rd.simpleRootNbr(i)), coroot);
        if (p & 1) d_columns[j].set(i);
      }
    }
  }

  // Bit k of the result is x_k + x_i <simple root k, simple coroot i> mod 2.
  ulong32 operator()(ulong32 i, ulong32 x) const {
    if (x & constants::bitMask[i]) return x ^ d_columns[i].to_ulong();
    return x;
  }

 private:
  std::vector<RankFlags> d_columns;
};

struct BitCount {
  unsigned operator()(ulong32 x) const { return bits::bitCount(x); }
};

rootdata::RootNbr findRoot(const latticetypes::LatticeElt& v,
                           const rootdata::RootDatum& rd) {
  const latticetypes::WeightList& roots = rd.roots();
  return static_cast<rootdata::RootNbr>(
      std::find(roots.begin(), roots.end(), v) - roots.begin());
}

// One equation per coordinate vector: the vector mod 2 = 1.
void noncompactEquations(EquationList& eqns,
                         const latticetypes::WeightList& coords) {
  for (const latticetypes::LatticeElt& v : coords)
    eqns.push_back(Equation(v).pushBack(true));
}

// One equation per root of the base of the roots of sub orthogonal to rl:
// its coordinates in the base of sub mod 2 = the parity of the number of
// roots of rl whose sum with it is a root.
void compactEquations(EquationList& eqns, const rootdata::RootList& rl,
                      const rootdata::RootList& sub,
                      const rootdata::RootDatum& rd) {
  rootdata::RootList orth;
  rootdata::makeOrthogonal(orth, rl, sub, rd);
  rootdata::RootList ob;
  rootdata::rootBasis(ob, orth, rd);

  RankFlags rhs;
  for (std::size_t i = 0; i < ob.size(); ++i)
    for (std::size_t j = 0; j < rl.size(); ++j)
      if (rd.sumIsRoot(ob[i], rl[j])) rhs.flip(static_cast<unsigned>(i));

  rootdata::RootList rb;
  rootdata::rootBasis(rb, sub, rd);
  latticetypes::WeightList coords;
  rd.toRootBasis(ob.begin(), ob.end(), std::back_inserter(coords), rb);
  for (std::size_t i = 0; i < coords.size(); ++i)
    eqns.push_back(
        Equation(coords[i]).pushBack(rhs.test(static_cast<unsigned>(i))));
}

}  // namespace

bool isNonCompact(const std::vector<int>& v, const RankFlags& g) {
  bool odd = false;
  for (std::size_t j = 0; j < v.size() && j < RANK_MAX; ++j)
    if (g.test(static_cast<unsigned>(j)) && (v[j] & 1)) odd = !odd;
  return odd;
}

void makeGradings(std::vector<RankFlags>& gl, const rootdata::RootDatum& rd) {
  const ulong32 l = rd.semisimpleRank();
  const GradingAction a(rd);
  partition::Partition pi;
  partition::makeOrbits(pi, a, l, ulong32(1) << l);

  // min_element keeps the first minimum: the smallest word of least count.
  const comparison::Compare<BitCount> fewerBits((BitCount()));
  for (partition::PartitionIterator it(pi); !it.atEnd(); ++it)
    gl.push_back(RankFlags(*std::min_element(it->first, it->second, fewerBits)));
}

void gradingType(std::vector<ulong32>& ct, const RankFlags& g,
                 const rootdata::RootDatum& rd) {
  const ulong32 n = rd.numRoots();

  rootdata::RootSet nc(n);
  for (rootdata::RootNbr r = 0; r < n; ++r)
    if (isNonCompact(rd.inSimpleRoots(r), g)) nc.insert(r);

  rootdata::RootList candidates(n);
  for (rootdata::RootNbr r = 0; r < n; ++r) candidates[r] = r;

  const std::size_t first = ct.size();
  while (!nc.empty()) {
    const rootdata::RootNbr c = nc.front();
    ct.push_back(c);

    // Keep the roots orthogonal to c; c and -c go too.
    rootdata::RootList kept;
    kept.reserve(candidates.size());
    for (const rootdata::RootNbr r : candidates) {
      if (latticetypes::scalarProduct(rd.root(c), rd.coroot(r)) != 0)
        nc.erase(r);
      else
        kept.push_back(r);
    }
    candidates.swap(kept);

    // The Cayley transform through c changes the grading of r exactly when
    // c + r is a root.
    for (const rootdata::RootNbr r : candidates)
      if (rd.sumIsRoot(c, r)) {
        if (nc.isElement(r))
          nc.erase(r);
        else
          nc.insert(r);
      }
  }

  // Make the orthogonal roots strongly orthogonal: a pair (a, b) whose sum
  // is a root becomes (a + b, a - b), a the later entry.
  for (std::size_t i = first + 1; i < ct.size(); ++i)
    for (std::size_t j = first; j < i; ++j) {
      if (!rd.sumIsRoot(ct[i], ct[j])) continue;
      const latticetypes::LatticeElt& a = rd.root(ct[i]);
      const latticetypes::LatticeElt& b = rd.root(ct[j]);
      latticetypes::LatticeElt sum = a;
      latticetypes::LatticeElt difference = a;
      latticetypes::operator+=(sum, b);
      latticetypes::operator-=(difference, b);
      const rootdata::RootNbr s = findRoot(sum, rd);
      const rootdata::RootNbr d = findRoot(difference, rd);
      // For orthogonal a and b, a + b a root makes a - b = s_b(a + b) one.
      assert(s < n && d < n);
      ct[i] = s;
      ct[j] = d;
    }
}

void findGrading(rootdata::RootSet& gr, const rootdata::RootList& rl,
                 const rootdata::RootList& sub, const rootdata::RootDatum& rd) {
  rootdata::RootList rb;
  rootdata::rootBasis(rb, sub, rd);

  latticetypes::WeightList ncoords;
  rd.toRootBasis(rl.begin(), rl.end(), std::back_inserter(ncoords), rb);
  latticetypes::WeightList all;
  rd.toRootBasis(sub.begin(), sub.end(), std::back_inserter(all), rb);

  EquationList eqns;
  noncompactEquations(eqns, ncoords);
  compactEquations(eqns, rl, sub, rd);

  Equation x(static_cast<ulong32>(rb.size()));  // zero, one coordinate per base root
  if (!bitvector::firstSolution(x, eqns))
    throw std::invalid_argument(
        "findGrading: no grading with these noncompact and compact roots");

  const RankFlags g(x.data().to_ulong() & constants::lMask[RANK_MAX]);
  for (std::size_t i = 0; i < sub.size(); ++i)
    if (isNonCompact(all[i], g)) gr.insert(sub[i]);
}

}  // namespace gradings
}  // namespace kalvor
