/*
 * Ties a complex group to the numbering that users see, and prints tables in that numbering. The
 * Interface holds two realform_io interfaces, one for real forms and one for dual real forms,
 * whose in and out translate between inner and shown numbers. The listing functions read the group
 * through the Interface and leave the formatting to cartan_io and prettyprint.
 */
#include "complexredgp_io.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "cartan_io.h"
#include "ioutils.h"
#include "matrix.h"
#include "prettyprint.h"

namespace kalvor {
namespace complexredgp_io {

namespace {

// Does nothing; nothing calls it.
[[maybe_unused]] void pause() {}

}  // namespace

Interface::Interface(complexredgp::ComplexReductiveGroup& G,
                     const layout::Layout& lo)
    : d_complexGroup(&G),
      d_layout(lo),
      d_realFormInterface(G, lo),
      d_dualRealFormInterface(G, lo, tags::DualTag()) {}

// Exchanges the group pointers, not the groups. The layout is exchanged field by field, so a field
// added to it must be added here too, or it would stay with the wrong group.
void Interface::swap(Interface& other) noexcept {
  std::swap(d_complexGroup, other.d_complexGroup);
  d_layout.d_type.swap(other.d_layout.d_type);
  d_layout.d_inner.swap(other.d_layout.d_inner);
  d_layout.d_basis.swap(other.d_layout.d_basis);
  d_realFormInterface.swap(other.d_realFormInterface);
  d_dualRealFormInterface.swap(other.d_dualRealFormInterface);
}

std::vector<unsigned> shownRealFormLabels(unsigned long cn,
                                          const Interface& CI) {
  const std::vector<ulong32>& labels = CI.complexGroup().realFormLabels(cn);
  const realform_io::Interface& I = CI.realFormInterface();
  std::vector<unsigned> shown;
  shown.reserve(labels.size());
  // The labels are inner numbers, so they go through in; position k of the result still belongs to
  // local class k.
  for (const ulong32 rf : labels) shown.push_back(I.in(rf));
  return shown;
}

std::ostream& printGradings(std::ostream& strm, unsigned long cn,
                            const Interface& CI) {
  const complexredgp::ComplexReductiveGroup& G = CI.complexGroup();
  return cartan_io::printGradings(strm, G.cartan(cn).fiber(),
                                  shownRealFormLabels(cn, CI), G.rootDatum());
}

std::ostream& printBlockSizes(std::ostream& strm, const Interface& CI) {
  const complexredgp::ComplexReductiveGroup& G = CI.complexGroup();
  const realform_io::Interface& I = CI.realFormInterface();
  const realform_io::Interface& D = CI.dualRealFormInterface();
  const size_t N = G.numRealForms();
  const size_t M = G.numDualRealForms();

  // Printed exactly, also where a block would be too large to build.
  matrix::Matrix<std::uint64_t> sizes(N, M);
  std::uint64_t largest = 0;
  for (size_t i = 0; i < N; ++i)
    for (size_t j = 0; j < M; ++j) {
      // The loops run over shown numbers, so out turns each into the inner number the group
      // expects, the reverse of the step in shownRealFormLabels.
      sizes(i, j) = G.exactBlockSize(I.out(i), D.out(j));
      largest = std::max(largest, sizes(i, j));
    }
  // All columns share one width: a largest entry of 120 has 3 digits and gives columns of 5.
  return prettyprint::printMatrix(strm, sizes,
                                  ioutils::digits(largest, 10) + 2);
}

}  // namespace complexredgp_io
}  // namespace kalvor
