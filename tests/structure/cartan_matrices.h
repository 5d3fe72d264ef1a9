// Cartan matrices of the simple types in Bourbaki numbering, entry (i, j) =
// <alpha_i, alpha_j^vee>, written out from the diagrams for the tests of the
// Dynkin diagrams and Weyl groups.
#pragma once

#include <utility>
#include <vector>

#include "lietype.h"
#include "matrix.h"

namespace kalvor {
namespace testing {

// The matrix of the simple type (letter, n); the letters f and g give the
// transposed matrices of F4 and G2.
inline matrix::Matrix<int> bourbakiCartan(char letter, unsigned n) {
  matrix::Matrix<int> M(n, n);
  for (unsigned i = 0; i < n; ++i) M(i, i) = 2;
  auto join = [&M](unsigned i, unsigned j) { M(i, j) = M(j, i) = -1; };

  switch (letter) {
    case 'A':
    case 'B':
    case 'C':
      for (unsigned i = 0; i + 1 < n; ++i) join(i, i + 1);
      if (letter == 'B') M(n - 2, n - 1) = -2;  // the last node is short
      if (letter == 'C') M(n - 1, n - 2) = -2;  // the last node is long
      break;
    case 'D':
      for (unsigned i = 0; i + 2 < n; ++i) join(i, i + 1);
      join(n - 3, n - 1);
      break;
    case 'E':
      join(0, 2);
      join(1, 3);
      for (unsigned i = 2; i + 1 < n; ++i) join(i, i + 1);
      break;
    case 'F':
    case 'f':
      join(0, 1);
      join(1, 2);
      join(2, 3);
      M(1, 2) = -2;
      break;
    case 'G':
    case 'g':
      join(0, 1);
      M(1, 0) = -3;  // node 1 is the long root
      break;
  }
  if (letter == 'f' || letter == 'g') M.transpose();
  return M;
}

// The block-diagonal matrix of the simple factors of lt (no torus factors).
inline matrix::Matrix<int> bourbakiCartan(const lietype::LieType& lt) {
  unsigned n = 0;
  for (const auto& t : lt) n += t.second;
  matrix::Matrix<int> M(n, n);
  unsigned offset = 0;
  for (const auto& t : lt) {
    M.copy(bourbakiCartan(t.first, t.second), offset, offset);
    offset += t.second;
  }
  return M;
}

}  // namespace testing
}  // namespace kalvor
