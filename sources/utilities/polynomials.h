// Polynomials in one indeterminate q with unsigned coefficients, and the
// guarded coefficient arithmetic of the Kazhdan-Lusztig computation.
//
// A polynomial is the vector of its coefficients, the coefficient of q^i at
// index i, without trailing zeros: the zero polynomial is the empty vector.
// The safe... operations detect a 32-bit overflow or a negative result and
// throw error::NumericOverflow or error::NumericUnderflow; they check every
// coefficient before changing any, so a throw leaves the polynomial as it
// was. The other arithmetic wraps modulo 2^32. Every operation allows its
// argument to be the polynomial itself.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "constants.h"
#include "error.h"

namespace kalvor {
namespace polynomials {

typedef ulong32 Degree;

// a := a + b; throws error::NumericOverflow when the sum exceeds the
// largest coefficient.
template <typename C>
void safeAdd(C& a, C b) {
  if (b > C(~a)) throw error::NumericOverflow();
  a += b;
}

// a := a - b; throws error::NumericUnderflow when a < b.
template <typename C>
void safeSubtract(C& a, C b) {
  if (a < b) throw error::NumericUnderflow();
  a -= b;
}

// a := a * b; throws error::NumericOverflow when the product exceeds the
// largest coefficient. A zero a stays 0.
template <typename C>
void safeProd(C& a, C b) {
  if (a == 0) return;
  if (C(~C(0)) / a < b) throw error::NumericOverflow();
  a *= b;
}

template <typename C>
class Polynomial {
 public:
  // The zero polynomial.
  Polynomial() {}

  // The monomial q^d (d = 0 gives the constant 1).
  explicit Polynomial(Degree d) : d_data(std::size_t(d) + 1, C(0)) {
    d_data[d] = C(1);
  }

  Polynomial(const Polynomial&) = default;
  Polynomial(Polynomial&&) noexcept = default;
  Polynomial& operator=(const Polynomial&) = default;
  Polynomial& operator=(Polynomial&&) noexcept = default;

  void swap(Polynomial& p) noexcept { d_data.swap(p.d_data); }

  // The number of coefficients minus 1; all ones for the zero polynomial.
  Degree degree() const { return static_cast<Degree>(d_data.size() - 1); }
  bool isZero() const { return d_data.empty(); }
  // The number of coefficients.
  std::size_t size() const { return d_data.size(); }

  const C& operator[](std::size_t i) const { return d_data[i]; }
  // Write access; the caller restores the invariant (adjustSize).
  C& operator[](std::size_t i) { return d_data[i]; }

  bool operator==(const Polynomial& p) const { return d_data == p.d_data; }
  bool operator!=(const Polynomial& p) const { return d_data != p.d_data; }

  // Removes the trailing zero coefficients.
  void adjustSize();

  // this := this + q^d p. Throws error::NumericOverflow, leaving this
  // unchanged, when a coefficient sum would exceed the largest coefficient.
  void safeAdd(const Polynomial& p, Degree d);

  // this := this - q^d p. Throws error::NumericUnderflow, leaving this
  // unchanged, when deg this < deg p + d (this zero included) or when a
  // coefficient would become negative.
  void safeSubtract(const Polynomial& p, Degree d);

  // this := this - c q^d p. As above; also throws error::NumericOverflow
  // when c times a coefficient of p exceeds the largest coefficient. The
  // coefficients are tested from the top degree down and the first failing
  // test decides which error is thrown.
  void safeSubtract(const Polynomial& p, Degree d, C c);

  // this := this + p, coefficients modulo 2^32; returns this polynomial.
  Polynomial& operator+=(const Polynomial& p);

  // this := p - this, coefficients modulo 2^32; returns this polynomial.
  Polynomial& subtract_from(const Polynomial& p);

  // The product, coefficients modulo 2^32 (top zeros of a wrapped product
  // are removed); zero when either factor is zero.
  Polynomial operator*(const Polynomial& q) const;

 private:
  std::vector<C> d_data;
};

template <typename C>
void swap(Polynomial<C>& a, Polynomial<C>& b) noexcept {
  a.swap(b);
}

// True when p comes strictly before q: the zero polynomial first, then by
// degree, then by the coefficients compared from the top degree down.
template <typename C>
bool compare(const Polynomial<C>& p, const Polynomial<C>& q);

extern template class Polynomial<ulong32>;
extern template bool compare(const Polynomial<ulong32>&,
                             const Polynomial<ulong32>&);

}  // namespace polynomials
}  // namespace kalvor
