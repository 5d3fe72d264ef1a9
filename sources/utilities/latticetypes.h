// Integer vectors of the system: a lattice vector as its coordinates in some
// basis (a weight, coweight, root or coroot), lists of them, and rational
// vectors with one common denominator.
//
// The arithmetic works in place on the first argument and loops over ITS
// length; a second vector must be at least as long. Sums and products wrap
// modulo 2^32 (computed in unsigned arithmetic); no overflow is detected.
// The operators live in this namespace, not in std, so argument-dependent
// lookup does not find them: callers bring them in with using-declarations.
#pragma once

#include <utility>
#include <vector>

namespace kalvor {
namespace latticetypes {

typedef std::vector<int> LatticeElt;
typedef std::vector<LatticeElt> WeightList;

// The integer 0 as a lattice coefficient.
constexpr int ZeroCoeff = 0;

// The rational vector numerator / denominator, coordinate by coordinate. The
// fraction is not reduced; the system keeps the denominator positive.
struct RatLatticeElt {
  LatticeElt numerator;
  int denominator;

  RatLatticeElt() : denominator(1) {}
  RatLatticeElt(const LatticeElt& num, int den)
      : numerator(num), denominator(den) {}
  RatLatticeElt(LatticeElt&& num, int den)
      : numerator(std::move(num)), denominator(den) {}
};

// The sum of v[i] * w[i] over i below the length of v.
int scalarProduct(const LatticeElt& v, const LatticeElt& w);

// The pairing of the numerator of r with v (over the length of v), divided by
// the denominator of r with truncation toward zero. Precondition: the
// denominator is not 0.
int scalarProduct(const RatLatticeElt& r, const LatticeElt& v);

// True when every coordinate is 0 (an empty vector is zero).
bool isZero(const LatticeElt& v);

// Negates v in place; returns v.
LatticeElt& operator-(LatticeElt& v);

// v[i] += w[i] for i below the length of v; returns v. w may be v.
LatticeElt& operator+=(LatticeElt& v, const LatticeElt& w);

// v[i] -= w[i] for i below the length of v; returns v. w may be v.
LatticeElt& operator-=(LatticeElt& v, const LatticeElt& w);

// Multiplies every coordinate by c; returns v. c may be an entry of v.
LatticeElt& operator*=(LatticeElt& v, const int& c);

// Divides every coordinate by d, truncating toward zero (callers divide
// exactly); returns v. d may be an entry of v. Precondition: d is not 0.
LatticeElt& operator/=(LatticeElt& v, const int& d);

}  // namespace latticetypes
}  // namespace kalvor
