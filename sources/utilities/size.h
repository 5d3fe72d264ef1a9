// Exact sizes as exponent vectors over the primes 2, 3, 5, 7, 11, 13, 17.
//
// SizeType<C> holds PRIMES_MAX exponents of type C (only signed char is
// used: 7 bytes, no other data); its value is the product of prime(i) to the
// power of exponent i, a positive rational number. Weyl group orders up to
// rank 16 have no prime factor above 17, so orders and their quotients are
// exact; a 32-bit value is made only for printing and counting (toUlong).
// Exponents are added and subtracted in 8-bit arithmetic without checks.
#pragma once

#include <array>
#include <cassert>
#include <vector>

#include "constants.h"

namespace kalvor {
namespace size {

// The number of primes kept.
constexpr unsigned PRIMES_MAX = 7;

// Prime number i (from 0): 2, 3, 5, 7, 11, 13, 17. Precondition: i <
// PRIMES_MAX. The first call builds the table.
ulong32 prime(unsigned i);

namespace detail {

// The table of primes up to a bound, in increasing order, found by trial
// division. More than PRIMES_MAX primes up to the bound is fatal (the
// program ends through error::FatalError). Internal to this module; prime()
// uses the one instance of bound 17.
class PrimeHelper {
 public:
  explicit PrimeHelper(ulong32 bound);
  ulong32 operator[](unsigned i) const { return d_prime[i]; }
  unsigned size() const { return static_cast<unsigned>(d_prime.size()); }

 private:
  std::vector<ulong32> d_prime;
};

}  // namespace detail

template <typename C>
class SizeType {
 public:
  // The value 1: all exponents 0.
  SizeType() : d_exp{} {}

  // Back to the value 1.
  void reset() { d_exp.fill(0); }

  // The exponent of prime(i).
  C operator[](unsigned i) const {
    assert(i < PRIMES_MAX);
    return d_exp[i];
  }
  C& operator[](unsigned i) {
    assert(i < PRIMES_MAX);
    return d_exp[i];
  }

  // Adds (subtracts) the exponents of s, without overflow check.
  SizeType& operator*=(const SizeType& s) {
    for (unsigned i = 0; i < PRIMES_MAX; ++i)
      d_exp[i] = static_cast<C>(d_exp[i] + s.d_exp[i]);
    return *this;
  }
  SizeType& operator/=(const SizeType& s) {
    for (unsigned i = 0; i < PRIMES_MAX; ++i)
      d_exp[i] = static_cast<C>(d_exp[i] - s.d_exp[i]);
    return *this;
  }

  // Multiplies by n; a part of n prime to 2 .. 17 is dropped without notice.
  // Precondition: n > 0 (0 has no exponent vector; it changes nothing).
  SizeType& operator*=(ulong32 n);

  // prime(i) to the power exponent i, modulo 2^32; 0 for a negative exponent,
  // which has no integer value.
  ulong32 piece(unsigned i) const;

  // The value modulo 2^32; 0 when some exponent is negative.
  ulong32 toUlong() const;

  void swap(SizeType& s) noexcept { d_exp.swap(s.d_exp); }

 private:
  std::array<C, PRIMES_MAX> d_exp;
};

template <typename C>
void swap(SizeType<C>& a, SizeType<C>& b) noexcept {
  a.swap(b);
}

// s := n!, the product of 2, 3, ..., n; 0! and 1! are 1.
template <typename C>
void factorial(SizeType<C>& s, ulong32 n);

extern template class SizeType<signed char>;
extern template void factorial(SizeType<signed char>&, ulong32);

}  // namespace size
}  // namespace kalvor
