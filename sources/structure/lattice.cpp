/*
 * Finds an orthogonal sublattice by reading it off a dual basis, and prepares lists of rational
 * vectors for integer matrix work. Results are built in locals and swapped into the output last,
 * so the input stays whole while it is read. The functions share no state.
 */
#include "lattice.h"

#include "arithmetic.h"
#include "smithnormal.h"

namespace kalvor {
namespace lattice {

void perp(latticetypes::WeightList& out, const latticetypes::WeightList& vs,
          unsigned r) {
  latticetypes::WeightList b;
  matrix::initBasis(b, r);
  std::vector<int> invf;
  if (!vs.empty()) smithnormal::smithNormal(invf, b.begin(), vs);
  const unsigned k = invf.size();

  // Columns of the inverse transpose form the basis dual to b.
  matrix::Matrix<int> A(b);
  A.invert();
  A.transpose();

  latticetypes::WeightList result;
  result.reserve(r - k);
  // The first k vectors of b span the same rational space as vs, so the dual vectors from k on
  // vanish on vs. With vs = {(1, 1)} and b = {(1, 1), (0, 1)}, column 1 is (-1, 1).
  for (unsigned j = k; j < r; ++j) {
    latticetypes::LatticeElt v;
    A.column(v, j);
    result.push_back(v);
  }
  out.swap(result);
}

void numeratorMatrix(matrix::Matrix<int>& M,
                     const std::vector<latticetypes::RatLatticeElt>& v) {
  if (v.empty()) {
    M = matrix::Matrix<int>();
    return;
  }
  const unsigned rows = v[0].numerator.size();
  matrix::Matrix<int> result(rows, v.size());
  for (unsigned j = 0; j < v.size(); ++j)
    for (unsigned i = 0; i < rows; ++i) result(i, j) = v[j].numerator[i];
  M.swap(result);
}

void toCommonDenominator(std::vector<latticetypes::RatLatticeElt>& out,
                         const std::vector<latticetypes::RatLatticeElt>& in) {
  ulong32 d = 1;
  for (const latticetypes::RatLatticeElt& x : in)
    d = arithmetic::lcm(d, static_cast<ulong32>(x.denominator));

  std::vector<latticetypes::RatLatticeElt> result(in);
  for (latticetypes::RatLatticeElt& x : result) {
    // Exact, as d is a multiple of each denominator: 1/4 and 1/6 give d = 12, factors 3 and 2.
    const int factor = static_cast<int>(d) / x.denominator;
    for (int& c : x.numerator) c *= factor;
    x.denominator = static_cast<int>(d);
  }
  out.swap(result);
}

}  // namespace lattice
}  // namespace kalvor
