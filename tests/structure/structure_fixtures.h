// Root data and matrices shared by the tests of the real-form modules.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "latticetypes.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "rootdata.h"
#include "utilities/utilities_fixtures.h"

namespace kalvor {
namespace fixtures {

inline matrix::Matrix<int> identity(unsigned n) {
  matrix::Matrix<int> m;
  matrix::identityMatrix(m, n);
  return m;
}

inline matrix::Matrix<int> minusIdentity(unsigned n) {
  matrix::Matrix<int> m = identity(n);
  m.negate();
  return m;
}

// The rows of M, for readable comparisons.
inline std::vector<std::vector<int>> rows(const matrix::Matrix<int>& M) {
  std::vector<std::vector<int>> r(M.numRows());
  for (unsigned i = 0; i < M.numRows(); ++i)
    for (unsigned j = 0; j < M.numColumns(); ++j) r[i].push_back(M(i, j));
  return r;
}

inline latticetypes::WeightList standardBasis(unsigned n) {
  latticetypes::WeightList b;
  matrix::initBasis(b, n);
  return b;
}

// The root lattice: the simple roots in the simply connected coordinates
// (the rows of the Cartan matrix), the standard basis on torus coordinates.
inline latticetypes::WeightList adjointBasis(const lietype::LieType& lt) {
  matrix::Matrix<int> C;
  prerootdata::cartanMatrix(C, lt);
  latticetypes::WeightList b = standardBasis(C.numRows());
  for (unsigned i = 0; i < C.numRows(); ++i)
    if (C(i, i) == 2)
      for (unsigned j = 0; j < C.numColumns(); ++j) b[i][j] = C(i, j);
  return b;
}

inline rootdata::RootDatum datum(const lietype::LieType& lt,
                                 const latticetypes::WeightList& b) {
  return rootdata::RootDatum(prerootdata::PreRootDatum(lt, b));
}

inline rootdata::RootDatum simplyConnected(const lietype::LieType& lt) {
  return datum(lt, standardBasis(lietype::rank(lt)));
}

inline rootdata::RootDatum adjoint(const lietype::LieType& lt) {
  return datum(lt, adjointBasis(lt));
}

inline std::string name(const lietype::LieType& lt) {
  std::ostringstream s;
  for (std::size_t i = 0; i < lt.size(); ++i)
    s << (i ? "." : "") << lt[i].first << lt[i].second;
  return s.str();
}

}  // namespace fixtures
}  // namespace kalvor
