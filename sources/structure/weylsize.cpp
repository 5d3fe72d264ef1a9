/*
 * Computes Weyl group orders by formula, with the exponents of 2, 3, 5 and 7 in n[0] to n[3]. A
 * compound type multiplies the orders of its simple factors, each worked out by the first
 * overload.
 */
#include "weylsize.h"

namespace kalvor {
namespace weylsize {

namespace {

// Exponents of the primes 2, 3, 5, 7 in the orders of the exceptional groups.
struct Exponents {
  signed char two, three, five, seven;
};

void setExponents(size::SizeType<signed char>& n, const Exponents& e) {
  n[0] = e.two;
  n[1] = e.three;
  n[2] = e.five;
  n[3] = e.seven;
}

}  // namespace

void weylSize(size::SizeType<signed char>& n,
              const lietype::SimpleLieType& t) {
  // This value stands for 1, and cases without a formula, such as E with r = 5, leave it so.
  n = size::SizeType<signed char>();
  const ulong32 r = t.second;

  switch (t.first) {
    case 'A':
      size::factorial(n, r + 1);
      break;
    case 'B':
    case 'C':
      size::factorial(n, r);
      n[0] += r;
      break;
    case 'D':
      size::factorial(n, r);
      // Only even numbers of sign changes occur, hence 2^(r-1): for D4, 4! = 2^3 * 3 becomes 2^6 *
      // 3 = 192.
      n[0] += r - 1;
      break;
    case 'E':
      if (r == 6) setExponents(n, {7, 4, 1, 0});
      if (r == 7) setExponents(n, {10, 4, 1, 1});
      if (r == 8) setExponents(n, {14, 5, 2, 1});
      break;
    case 'F':
    case 'f':
      setExponents(n, {7, 2, 0, 0});
      break;
    case 'G':
    case 'g':
      setExponents(n, {2, 1, 0, 0});
      break;
    default:  // a torus factor, or a letter without a formula
      break;
  }
}

void weylSize(size::SizeType<signed char>& n, const lietype::LieType& lt) {
  n = size::SizeType<signed char>();
  size::SizeType<signed char> factor;
  for (const lietype::SimpleLieType& t : lt) {
    weylSize(factor, t);
    n *= factor;
  }
}

}  // namespace weylsize
}  // namespace kalvor
