/*
 * Does shifted addition and subtraction, products and ordering on coefficient vectors. The guarded
 * operations run in two passes, testing the affected coefficients first and updating them
 * afterwards, so an arithmetic error is thrown before any coefficient is written. Operations that
 * can bring the top coefficient to 0 finish with adjustSize, because degree, isZero and compare
 * rely on the length of the vector as it stands.
 */
#include "polynomials.h"

namespace kalvor {
namespace polynomials {

template <typename C>
void Polynomial<C>::adjustSize() {
  std::size_t n = d_data.size();
  while (n > 0 && d_data[n - 1] == 0) --n;
  d_data.resize(n);
}

// Every test is made before anything changes. Coefficients are read by
// index and the size of p is taken before this grows, because p may be this
// polynomial; from the top down, coefficient j of p is still unchanged when
// coefficient j + d is updated, so safeAdd(*this, 1) gives (1 + q) * this.
template <typename C>
void Polynomial<C>::safeAdd(const Polynomial& p, Degree d) {
  const std::size_t n = p.d_data.size();
  if (n == 0) return;
  // Only coefficients of p that land on existing ones can overflow: with 3 coefficients here and d
  // = 1, those are the lowest 2. The comparison with d keeps the unsigned difference from
  // wrapping.
  const std::size_t overlap = d_data.size() > d ? d_data.size() - d : 0;
  for (std::size_t j = n < overlap ? n : overlap; j-- > 0;)
    if (p.d_data[j] > C(~d_data[j + d])) throw error::NumericOverflow();
  if (d_data.size() < n + d) d_data.resize(n + d, C(0));
  // The top coefficient stays non-zero because these sums cannot wrap, so no trimming is needed.
  for (std::size_t j = n; j-- > 0;) d_data[j + d] += p.d_data[j];
}

template <typename C>
void Polynomial<C>::safeSubtract(const Polynomial& p, Degree d) {
  const std::size_t n = p.d_data.size();
  if (n == 0) return;
  if (d_data.size() < n + d) throw error::NumericUnderflow();
  for (std::size_t j = n; j-- > 0;)
    if (d_data[j + d] < p.d_data[j]) throw error::NumericUnderflow();
  for (std::size_t j = n; j-- > 0;) d_data[j + d] -= p.d_data[j];
  adjustSize();
}

template <typename C>
void Polynomial<C>::safeSubtract(const Polynomial& p, Degree d, C c) {
  const std::size_t n = p.d_data.size();
  if (n == 0) return;
  if (d_data.size() < n + d) throw error::NumericUnderflow();
  for (std::size_t j = n; j-- > 0;) {
    C t = p.d_data[j];
    polynomials::safeProd(t, c);
    if (d_data[j + d] < t) throw error::NumericUnderflow();
  }
  // The first pass showed that these products fit, so plain multiplication cannot wrap.
  for (std::size_t j = n; j-- > 0;) d_data[j + d] -= p.d_data[j] * c;
  adjustSize();
}

template <typename C>
Polynomial<C>& Polynomial<C>::operator+=(const Polynomial& p) {
  const std::size_t n = p.d_data.size();
  if (n == 0) return *this;
  if (d_data.size() < n) d_data.resize(n, C(0));
  for (std::size_t j = n; j-- > 0;) d_data[j] += p.d_data[j];
  // A wrapped sum can cancel the top: 2^31 + 2^31 gives 0.
  adjustSize();
  return *this;
}

template <typename C>
Polynomial<C>& Polynomial<C>::subtract_from(const Polynomial& p) {
  const std::size_t n = p.d_data.size();
  if (d_data.size() < n) d_data.resize(n, C(0));
  // Above p the result is the negated coefficient modulo 2^32, so 1 becomes 2^32 - 1.
  for (std::size_t j = n; j < d_data.size(); ++j) d_data[j] = C(0) - d_data[j];
  for (std::size_t j = n; j-- > 0;) d_data[j] = p.d_data[j] - d_data[j];
  adjustSize();
  return *this;
}

template <typename C>
Polynomial<C> Polynomial<C>::operator*(const Polynomial& q) const {
  Polynomial result;
  if (isZero() || q.isZero()) return result;
  result.d_data.assign(d_data.size() + q.d_data.size() - 1, C(0));
  for (std::size_t i = d_data.size(); i-- > 0;) {
    const C a = d_data[i];
    for (std::size_t j = q.d_data.size(); j-- > 0;)
      result.d_data[i + j] += a * q.d_data[j];
  }
  // A wrapped top coefficient may be 0.
  result.adjustSize();
  return result;
}

template <typename C>
bool compare(const Polynomial<C>& p, const Polynomial<C>& q) {
  // Testing q first makes two zero polynomials compare false, as a strict order needs. Zero must
  // be settled before degree(), which is all ones for it.
  if (q.isZero()) return false;
  if (p.isZero()) return true;
  if (p.degree() != q.degree()) return p.degree() < q.degree();
  for (std::size_t j = p.size(); j-- > 0;)
    if (p[j] != q[j]) return p[j] < q[j];
  return false;
}

template class Polynomial<ulong32>;
template bool compare(const Polynomial<ulong32>&, const Polynomial<ulong32>&);

}  // namespace polynomials
}  // namespace kalvor
