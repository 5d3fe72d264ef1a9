/*
 * Runs the coordinate loops behind pairings and in-place vector updates. Sums, differences and
 * products go through the wrapping helpers, while the divisions use the built-in operator and need
 * a non-zero divisor.
 */
#include "latticetypes.h"

#include <cassert>
#include <cstddef>

#include "intutils.h"

namespace kalvor {
namespace latticetypes {

int scalarProduct(const LatticeElt& v, const LatticeElt& w) {
  assert(w.size() >= v.size());
  int sum = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    sum = intutils::wrapAdd(sum, intutils::wrapMul(v[i], w[i]));
  return sum;
}

int scalarProduct(const RatLatticeElt& r, const LatticeElt& v) {
  assert(r.numerator.size() >= v.size());
  assert(r.denominator != 0);
  int sum = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    sum = intutils::wrapAdd(sum, intutils::wrapMul(r.numerator[i], v[i]));
  // Dividing once, after the whole sum, keeps the fractional parts: numerator (1, 1) over 2 paired
  // with (1, 1) gives 2 / 2 = 1, where dividing each term would give 0.
  return sum / r.denominator;
}

bool isZero(const LatticeElt& v) {
  for (const int x : v)
    if (x != 0) return false;
  return true;
}

LatticeElt& operator-(LatticeElt& v) {
  for (int& x : v) x = intutils::wrapSub(0, x);
  return v;
}

LatticeElt& operator+=(LatticeElt& v, const LatticeElt& w) {
  assert(w.size() >= v.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = intutils::wrapAdd(v[i], w[i]);
  return v;
}

LatticeElt& operator-=(LatticeElt& v, const LatticeElt& w) {
  assert(w.size() >= v.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = intutils::wrapSub(v[i], w[i]);
  return v;
}

LatticeElt& operator*=(LatticeElt& v, const int& c) {
  // Read through the reference, (2, 3) scaled by its own first entry would become (4, 12) instead
  // of (4, 6).
  const int factor = c;  // c may be an entry of v
  for (int& x : v) x = intutils::wrapMul(x, factor);
  return v;
}

LatticeElt& operator/=(LatticeElt& v, const int& d) {
  const int divisor = d;  // d may be an entry of v
  assert(divisor != 0);
  for (int& x : v) x /= divisor;
  return v;
}

}  // namespace latticetypes
}  // namespace kalvor
