/*
 * Does the arithmetic of Lie types and assembles the matrix of a based involution block by block.
 * involution walks the letters with two cursors, the factor index k and the coordinate offset, and
 * hands each block to addSimpleInvolution, which checks that it fits and then picks a writer. The
 * writers set only the nonzero entries and test no bounds, so they rely on a zeroed block and on
 * that earlier check. The dual functions work on a copy and swap it out, which lets input and
 * output be the same object.
 */
#include "lietype.h"

namespace kalvor {
namespace lietype {

namespace {

// Whether an n x n block at (offset, offset) fits in the square matrix M.
bool fits(const matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  const unsigned size = M.numRows();
  // The first test keeps size - offset from wrapping below zero; comparing offset + n with size
  // instead could overflow for a huge n.
  return offset <= size && n <= size - offset;
}

// Node k goes to node n - 1 - k, the flip of a type A diagram. For n = 3 it exchanges nodes 0 and
// 2 and fixes node 1.
void addAntidiagonal(matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  for (unsigned k = 0; k < n; ++k) M(offset + k, offset + n - 1 - k) = 1;
}

// Sends node k of the first factor to node k of the second, both ways. For n = 2 it pairs 0 with 2
// and 1 with 3.
void addExchange(matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  for (unsigned k = 0; k < n; ++k) {
    M(offset + k, offset + n + k) = 1;
    M(offset + n + k, offset + k) = 1;
  }
}

// The flip of the E6 diagram, counted from 0: the long arm 0, 2, 3, 4, 5 is reversed about node 3,
// and node 1, attached to node 3, stays fixed.
void addE6Involution(matrix::Matrix<int>& M, unsigned offset) {
  M(offset + 0, offset + 5) = M(offset + 5, offset + 0) = 1;
  M(offset + 2, offset + 4) = M(offset + 4, offset + 2) = 1;
  M(offset + 1, offset + 1) = M(offset + 3, offset + 3) = 1;
}

void addSplitInvolution(matrix::Matrix<int>& M, unsigned offset,
                        const SimpleLieType& t) {
  const unsigned n = t.second;
  switch (t.first) {
    case 'A':
      addAntidiagonal(M, offset, n);
      break;
    case 'D':
      // In even rank the longest Weyl group element of D acts as -1, so the diagram symmetry it
      // induces is trivial; in odd rank it exchanges the last two nodes.
      if (n % 2 == 1)
        addDInvolution(M, offset, n);
      else
        addCompactInvolution(M, offset, n);
      break;
    case 'E':
      if (n == 6)
        addE6Involution(M, offset);
      else
        addCompactInvolution(M, offset, n);
      break;
    case 'T':
      addMinusIdentity(M, offset, n);
      break;
    default:  // B, C, F, G, f, g: the opposition involution is trivial
      addCompactInvolution(M, offset, n);
      break;
  }
}

}  // namespace

bool checkRank(const char& x, unsigned r) {
  switch (x) {
    case 'A':
    case 'T':
      return r >= 1 && r <= RANK_MAX;
    case 'B':
    case 'C':
      return r >= 2 && r <= RANK_MAX;
    case 'D':
      return r >= 4 && r <= RANK_MAX;
    case 'E':
      return r >= 6 && r <= 8;
    case 'F':
    case 'f':
      return r == 4;
    case 'G':
    case 'g':
      return r == 2;
    default:
      return true;
  }
}

unsigned rank(const LieType& lt) {
  unsigned r = 0;
  for (const SimpleLieType& t : lt) r += t.second;
  return r;
}

unsigned semisimpleRank(const LieType& lt) {
  unsigned r = 0;
  for (const SimpleLieType& t : lt)
    if (t.first != 'T') r += t.second;
  return r;
}

void dualLieType(LieType& out, const LieType& lt) {
  LieType result = lt;
  for (SimpleLieType& t : result) {
    switch (t.first) {
      case 'B': t.first = 'C'; break;
      case 'C': t.first = 'B'; break;
      case 'F': t.first = 'f'; break;
      case 'f': t.first = 'F'; break;
      case 'G': t.first = 'g'; break;
      case 'g': t.first = 'G'; break;
      default: break;
    }
  }
  out.swap(result);
}

void dualInnerClassType(InnerClassType& out, const InnerClassType& ict,
                        const LieType& lt) {
  InnerClassType result = ict;
  size_t k = 0;
  for (char& x : result) {
    // The test is >= because a C standing on the last factor takes k to lt.size() + 1.
    if (k >= lt.size()) break;
    if (x == 'C') {
      // A pair keeps its letter, but both its factors must be passed so that the next letter meets
      // its own factor.
      k += 2;
      continue;
    }
    const SimpleLieType& t = lt[k];
    switch (t.first) {
      case 'A':
      case 'E':
        x = x == 's' ? 'c' : 's';
        break;
      case 'D':
        // In odd rank s and u name the same exchange, so both become c, and c becomes s. In even
        // rank the letter is kept.
        if (t.second % 2 == 1) x = x == 's' || x == 'u' ? 'c' : 's';
        break;
      default:
        break;
    }
    ++k;
  }
  out.swap(result);
}

void involution(matrix::Matrix<int>& M, const LieType& lt,
                const InnerClassType& ict) {
  const unsigned r = rank(lt);
  matrix::Matrix<int> result(r, r);
  unsigned offset = 0;
  size_t k = 0;
  for (const char x : ict) {
    if (k >= lt.size()) break;
    const unsigned n = lt[k].second;
    // offset still points at the first node of this block, so it may advance only afterwards. For
    // A2 A2 T1 with letters C s, the pair fills coordinates 0 to 3 and s writes -1 at 4.
    addSimpleInvolution(result, offset, lt[k], x);
    if (x == 'C') {
      offset += 2 * n;
      k += 2;
    } else {
      offset += n;
      k += 1;
    }
  }
  M.swap(result);
}

void addSimpleInvolution(matrix::Matrix<int>& M, unsigned offset,
                         const SimpleLieType& t, char letter) {
  const unsigned n = t.second;
  // A C block spans two factors, hence 2 * n; a C without a second factor fails here when no room
  // is left.
  if (!fits(M, offset, letter == 'C' ? 2 * n : n)) return;
  switch (letter) {
    case 'C':
      addExchange(M, offset, n);
      break;
    case 'c':
      addCompactInvolution(M, offset, n);
      break;
    case 's':
      addSplitInvolution(M, offset, t);
      break;
    case 'u':
      addDInvolution(M, offset, n);
      break;
    default:
      break;
  }
}

void addDInvolution(matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  if (n < 2) return;
  addCompactInvolution(M, offset, n - 2);
  M(offset + n - 2, offset + n - 1) = 1;
  M(offset + n - 1, offset + n - 2) = 1;
}

void addCompactInvolution(matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  for (unsigned k = 0; k < n; ++k) M(offset + k, offset + k) = 1;
}

void addMinusIdentity(matrix::Matrix<int>& M, unsigned offset, unsigned n) {
  for (unsigned k = 0; k < n; ++k) M(offset + k, offset + k) = -1;
}

}  // namespace lietype
}  // namespace kalvor
