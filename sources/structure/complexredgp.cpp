/*
 * Builds one inner class as a chain of owned parts: the root datum, then the Tits group made from
 * it, then the Cartan class set, which takes the group itself. The other constructors both
 * delegate to the one that holds the datum in a unique_ptr. The two query functions read those
 * parts: noncompact roots come from the fundamental fiber, the Lie type from the Cartan matrix.
 */
#include "complexredgp.h"

#include <utility>

#include "dynkin.h"

namespace kalvor {
namespace complexredgp {

namespace {

// Does nothing; nothing calls it.
[[maybe_unused]] void pause() {}

}  // namespace

ComplexReductiveGroup::ComplexReductiveGroup(const rootdata::RootDatum* rd,
                                             const matrix::Matrix<int>& tau)
    : ComplexReductiveGroup(std::unique_ptr<const rootdata::RootDatum>(rd),
                            tau) {}

// The Tits group comes first: the class set uses its Weyl group.
ComplexReductiveGroup::ComplexReductiveGroup(
    std::unique_ptr<const rootdata::RootDatum> rd,
    const matrix::Matrix<int>& tau)
    : d_rootDatum(std::move(rd)),
      d_titsGroup(std::make_unique<tits::TitsGroup>(*d_rootDatum, tau)),
      d_cartanSet(std::make_unique<cartanset::CartanClassSet>(*this, tau)) {}

ComplexReductiveGroup::ComplexReductiveGroup(const ComplexReductiveGroup& G,
                                             tags::DualTag)
    : ComplexReductiveGroup(
          std::make_unique<const rootdata::RootDatum>(G.rootDatum(),
                                                      tags::DualTag()),
          rootdata::dualBasedInvolution(G.distinguished(), G.rootDatum())) {}

// Dependents go first: the class set was built from this group and the Tits group from the root
// datum.
ComplexReductiveGroup::~ComplexReductiveGroup() {
  d_cartanSet.reset();
  d_titsGroup.reset();
  d_rootDatum.reset();
}

rootdata::RootSet ComplexReductiveGroup::noncompactRoots(unsigned rf) const {
  const cartanclass::Fiber& f = fundamental();
  return f.noncompactRoots(f.weakReal().classRep(rf));
}

void lieType(lietype::LieType& lt, const ComplexReductiveGroup& G) {
  lt.clear();
  matrix::Matrix<int> M;
  rootdata::cartanMatrix(M, G.rootDatum());
  dynkin::lieType(lt, M);
  // Must follow dynkin::lieType, which clears lt. Rank 3 with semisimple rank 2 appends a T of
  // rank 1.
  if (G.rank() > G.semisimpleRank())
    lt.push_back(lietype::SimpleLieType(
        'T', static_cast<ulong32>(G.rank() - G.semisimpleRank())));
}

}  // namespace complexredgp
}  // namespace kalvor
