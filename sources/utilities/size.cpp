/*
 * Turns integers and factorials into prime exponents and back. Exponent i belongs to prime(i),
 * whose table is built once on first use; multiplying by an integer divides those primes out of
 * it, and toUlong multiplies the prime powers together again.
 */
#include "size.h"

#include "bits.h"
#include "error.h"

namespace kalvor {
namespace size {

namespace detail {

PrimeHelper::PrimeHelper(ulong32 bound) {
  d_prime.reserve(PRIMES_MAX);
  // The test c != 0 ends the loop if c wraps after the largest possible bound.
  for (ulong32 c = 2; c <= bound && c != 0; ++c) {
    bool isPrime = true;
    for (ulong32 p : d_prime) {
      if (c % p == 0) {
        isPrime = false;
        break;
      }
      if (c / p < p) break;  // no larger prime can divide c
    }
    if (!isPrime) continue;
    if (d_prime.size() == PRIMES_MAX)
      error::FatalError()("error: value of PRIMES_MAX is too small");
    d_prime.push_back(c);
  }
}

}  // namespace detail

ulong32 prime(unsigned i) {
  static const detail::PrimeHelper table(17);
  assert(i < table.size());
  return table[i];
}

template <typename C>
SizeType<C>& SizeType<C>::operator*=(ulong32 n) {
  assert(n != 0);
  if (n == 0) return *this;
  for (unsigned i = 0; i < PRIMES_MAX; ++i) {
    const ulong32 p = prime(i);
    // For n = 12 this adds 2 to the exponent of 2, then 1 to that of 3.
    while (n % p == 0) {
      d_exp[i] = static_cast<C>(d_exp[i] + 1);
      n /= p;
    }
  }
  return *this;
}

template <typename C>
ulong32 SizeType<C>::piece(unsigned i) const {
  assert(i < PRIMES_MAX);
  if (d_exp[i] < 0) return 0;
  const unsigned e = static_cast<unsigned>(d_exp[i]);
  const ulong32 p = prime(i);
  ulong32 r = 1;
  // Square and multiply from the highest bit of the exponent down.
  for (unsigned b = bits::lastBit(e); b-- > 0;) {
    // For 3^5, with exponent bits 101, r becomes 3, 9, 243.
    r *= r;
    if (e >> b & 1) r *= p;
  }
  return r;
}

template <typename C>
ulong32 SizeType<C>::toUlong() const {
  ulong32 r = 1;
  for (unsigned i = 0; i < PRIMES_MAX; ++i) r *= piece(i);
  return r;
}

template <typename C>
void factorial(SizeType<C>& s, ulong32 n) {
  s.reset();
  // The 64-bit counter lets the loop end even when n is the largest 32-bit value.
  for (unsigned long long k = 2; k <= n; ++k) s *= static_cast<ulong32>(k);
}

template class SizeType<signed char>;
template void factorial(SizeType<signed char>&, ulong32);

}  // namespace size
}  // namespace kalvor
