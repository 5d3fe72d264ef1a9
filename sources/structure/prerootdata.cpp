/*
 * Builds Cartan matrices and uses them to express simple roots and coroots in a chosen weight
 * lattice. The matrix of a whole type is assembled from those of its factors, which also check
 * letter and rank. The constructor transposes it to get the roots in simply connected coordinates,
 * then solves for their coordinates in the basis b. Bad input ends in an exception, and the matrix
 * functions touch their output only after the last check.
 */
#include "prerootdata.h"

#include <stdexcept>
#include <string>

namespace kalvor {
namespace prerootdata {

namespace {

void refuse(const std::string& what) {
  throw std::invalid_argument("pre-root datum: " + what);
}

// The chain of simple bonds between nodes k and k + 1 for k + 1 < n.
void addChain(matrix::Matrix<int>& M, unsigned n) {
  for (unsigned k = 0; k + 1 < n; ++k) M(k, k + 1) = M(k + 1, k) = -1;
}

void addBond(matrix::Matrix<int>& M, unsigned i, unsigned j) {
  M(i, j) = M(j, i) = -1;
}

}  // namespace

void cartanMatrix(matrix::Matrix<int>& M, const lietype::SimpleLieType& t) {
  const char x = t.first;
  const unsigned n = t.second;
  // The letter is tested first because checkRank accepts every rank for a letter it does not know.
  if (x < 'A' || (x > 'G' && x != 'T' && x != 'f' && x != 'g'))
    refuse(std::string("unknown type letter '") + x + "'");
  if (!lietype::checkRank(x, n))
    refuse("rank " + std::to_string(n) + " is not allowed for type " +
           std::string(1, x));

  matrix::Matrix<int> C(n, n);
  if (x != 'T')
    for (unsigned k = 0; k < n; ++k) C(k, k) = 2;

  switch (x) {
    case 'A':
      addChain(C, n);
      break;
    case 'B':
      addChain(C, n - 1);
      // Entry (i, j) pairs root i with coroot j, so the -2 sits in the row of the long root; node
      // n - 1 is short here and long in type C.
      C(n - 2, n - 1) = -2;
      C(n - 1, n - 2) = -1;
      break;
    case 'C':
      addChain(C, n - 1);
      C(n - 2, n - 1) = -1;
      C(n - 1, n - 2) = -2;
      break;
    case 'D':
      addChain(C, n - 1);
      // The chain stops at node n - 2, and node n - 1 hangs from n - 3, forming the fork.
      addBond(C, n - 3, n - 1);
      break;
    case 'E':
      addBond(C, 0, 2);
      addBond(C, 1, 3);
      for (unsigned k = 2; k + 1 < n; ++k) addBond(C, k, k + 1);
      break;
    case 'F':
      addBond(C, 0, 1);
      C(1, 2) = -2;
      C(2, 1) = -1;
      addBond(C, 2, 3);
      break;
    case 'f':
      addBond(C, 0, 1);
      C(1, 2) = -1;
      C(2, 1) = -2;
      addBond(C, 2, 3);
      break;
    case 'G':
      C(0, 1) = -1;
      C(1, 0) = -3;
      break;
    case 'g':
      C(0, 1) = -3;
      C(1, 0) = -1;
      break;
    default:  // T: the zero matrix
      break;
  }
  M.swap(C);
}

void cartanMatrix(matrix::Matrix<int>& M, const lietype::LieType& lt) {
  const unsigned r = lietype::rank(lt);
  if (r > RANK_MAX)
    refuse("rank " + std::to_string(r) + " is above " +
           std::to_string(RANK_MAX));

  matrix::Matrix<int> C(r, r);
  unsigned offset = 0;
  for (const lietype::SimpleLieType& t : lt) {
    matrix::Matrix<int> block;
    cartanMatrix(block, t);
    C.copy(block, offset, offset);
    offset += t.second;
  }
  M.swap(C);
}

PreRootDatum::PreRootDatum(const lietype::LieType& lt,
                           const latticetypes::WeightList& b) {
  const unsigned r = lietype::rank(lt);
  matrix::Matrix<int> K;
  cartanMatrix(K, lt);
  // After transposing, column j holds the pairings of root j with all the coroots, which are its
  // fundamental-weight coefficients.
  K.transpose();

  if (b.size() != r) refuse("the lattice basis must hold rank-many vectors");
  for (const latticetypes::LatticeElt& v : b)
    if (v.size() != r) refuse("a lattice basis vector has the wrong length");

  // R := B^-1 * K, column j the coordinates of simple root j in the basis b.
  matrix::Matrix<int> R(b);
  int d;
  R.invert(d);
  if (d == 0)
    throw std::domain_error("pre-root datum: the lattice basis is singular");
  R *= K;
  // invert leaves d times the inverse, so the product is d times the wanted coordinates, and
  // divisibility must be tested before dividing. For A1 the root is 2: b = {(2)} gives coordinate
  // 1, while b = {(3)} is refused.
  if (!R.divisible(d))
    refuse("the lattice does not contain the root lattice");
  R /= d;

  for (unsigned j = 0; j < r; ++j) {
    bool isRootColumn = false;
    for (unsigned i = 0; i < r; ++i)
      if (K(i, j) != 0) isRootColumn = true;
    if (!isRootColumn) continue;  // a torus coordinate

    latticetypes::LatticeElt root;
    R.column(root, j);
    d_roots.push_back(root);

    latticetypes::LatticeElt coroot(r);
    // Coordinate i in the dual basis is the pairing of b[i] with coroot j, which is entry j of
    // b[i]. For A1 with b = {(2)} the coroot is 2 and the root 1, and they still pair to 2.
    for (unsigned i = 0; i < r; ++i) coroot[i] = b[i][j];
    d_coroots.push_back(coroot);
  }
  d_rank = r;
}

}  // namespace prerootdata
}  // namespace kalvor
