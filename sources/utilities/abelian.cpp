/*
 * Does arithmetic in products of cyclic groups by moving between element numbers and component
 * vectors: toArray splits a number into mixed-radix digits, the sums work digit by digit, and
 * toGrpNbr packs the result again. Subset routines build on this, treating a bitmap as a set of
 * element numbers and reaching cosets, generated subgroups and representatives through repeated
 * add and prod. Homomorphisms and pairings bring components to a common denominator, so fractions
 * stay integers. Component vectors are expected reduced, and several formulas use the last cyclic
 * order as the exponent, which holds only when each order divides the next.
 */
#include "abelian.h"

#include <cassert>
#include <cstdint>
#include <stdexcept>

#include "arithmetic.h"
#include "smithnormal.h"

namespace kalvor {
namespace abelian {

namespace {

// (a + b) mod t for a, b < t, without overflow.
ulong32 addMod(ulong32 a, ulong32 b, ulong32 t) {
  // Since b < t, t - b cannot wrap, and a + b is formed only when it stays below t. With t = 10, a
  // = 7, b = 5 the test 7 < 5 fails and the result is 7 - 5 = 2.
  return a < t - b ? a + b : a - (t - b);
}

ulong32 lastOrder(const GroupType& type) {
  return type.empty() ? 1 : type.back();
}

}  // namespace

FiniteAbelianGroup::FiniteAbelianGroup(const GroupType& type)
    : d_order(1), d_type(type), d_cotype(type.size()) {
  // The bound is checked after each factor, so the 64-bit product is at most a 32-bit value times
  // a 32-bit value and cannot wrap before the test.
  std::uint64_t order = 1;
  for (const ulong32 t : d_type) {
    if (t == 0) throw std::invalid_argument("abelian group: cyclic order 0");
    order *= t;
    if (order > constants::ulongMax)
      throw std::invalid_argument("abelian group: order above 2^32 - 1");
  }
  d_order = static_cast<ulong32>(order);
  for (std::size_t i = 0; i < d_type.size(); ++i)
    d_cotype[i] = d_type.back() / d_type[i];
}

GrpArr& FiniteAbelianGroup::add(GrpArr& a, const GrpArr& b) const {
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = addMod(a[i], b[i], d_type[i]);
  return a;
}

GrpArr& FiniteAbelianGroup::add(GrpArr& a, GrpNbr x) const {
  // Peels the digits of x off in place, least significant first, so no second vector is needed.
  // For type (2, 4), x = 5 adds 1 and then 2.
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = addMod(a[i], x % d_type[i], d_type[i]);
    x /= d_type[i];
  }
  return a;
}

GrpNbr FiniteAbelianGroup::add(GrpNbr x, const GrpArr& b) const {
  GrpArr a(d_type.size());
  toArray(a, x, d_type);
  return toGrpNbr(add(a, b), d_type);
}

GrpNbr FiniteAbelianGroup::add(GrpNbr x, GrpNbr y) const {
  GrpArr a(d_type.size());
  toArray(a, x, d_type);
  return toGrpNbr(add(a, y), d_type);
}

GrpArr& FiniteAbelianGroup::subtract(GrpArr& a, const GrpArr& b) const {
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = a[i] < b[i] ? a[i] + (d_type[i] - b[i]) : a[i] - b[i];
  return a;
}

GrpNbr FiniteAbelianGroup::prod(GrpNbr x, ulong32 n) const {
  // Zero has no set bit, so the search for the top bit below would never stop on it.
  if (n == 0) return 0;
  unsigned top = 31;
  while (!(n >> top & 1)) --top;
  GrpNbr result = x;
  // The top bit is already accounted for by starting at x. For n = 6 (binary 110) the result runs
  // x, 2x, 3x, 6x.
  for (unsigned k = top; k-- > 0;) {
    result = add(result, result);
    if (n >> k & 1) result = add(result, x);
  }
  return result;
}

ulong32 FiniteAbelianGroup::order(GrpNbr x) const {
  GrpArr a(d_type.size());
  toArray(a, x, d_type);
  ulong32 result = 1;
  // The order of an element is the lcm of the orders of its components. In type (2, 4), x = 5 has
  // components (1, 2), both of order 2, so the result is 2.
  for (std::size_t i = 0; i < a.size(); ++i)
    result = arithmetic::lcm(result,
                             d_type[i] / arithmetic::gcd(a[i], d_type[i]));
  return result;
}

// The multiples of x repeat with period order(x), the last of them 0: when
// none of them is in B, no later one is.
ulong32 FiniteAbelianGroup::order(const bitmap::BitMap& B, GrpNbr x) const {
  assert(B.capacity() == d_order && x < d_order);
  const ulong32 n = order(x);
  GrpNbr y = x;
  // On entry to each round y equals k x.
  for (ulong32 k = 1; k <= n; ++k) {
    if (B.isElement(y)) return k;
    y = add(y, x);
  }
  throw std::invalid_argument(
      "abelian group: the set holds no multiple of the element");
}

void FiniteAbelianGroup::toWeight(latticetypes::LatticeElt& v,
                                  GrpNbr x) const {
  assert(v.size() >= d_type.size());
  for (std::size_t i = 0; i < d_type.size(); ++i) {
    v[i] = static_cast<int>(x % d_type[i]);
    x /= d_type[i];
  }
}

void FiniteAbelianGroup::toWeight(latticetypes::LatticeElt& v,
                                  const GrpArr& a) const {
  v.assign(a.begin(), a.end());
}

ulong32 FiniteAbelianGroup::annihilator() const { return lastOrder(d_type); }

ulong32 FiniteAbelianGroup::pairing(const GrpArr& a, const GrpArr& b) const {
  // The cotype weights put every term over the exponent. For type (2, 4) and a = b = (1, 1) the
  // sum is 2 + 1 = 3, standing for 1/2 + 1/4 = 3/4.
  ulong32 sum = 0;
  for (std::size_t i = 0; i < d_type.size(); ++i)
    sum += a[i] * b[i] * d_cotype[i];
  return sum % annihilator();
}

ulong32 FiniteAbelianGroup::pairing(const GrpArr& a, const GrpArr& b,
                                    ulong32 m) const {
  // Multiplying before dividing keeps the fraction: pairing 3 with annihilator 4 and m = 8 gives
  // 24 / 4 = 6. The quotient is truncated when it is not whole.
  return m * pairing(a, b) / annihilator();
}

GrpArr& FiniteAbelianGroup::leftApply(GrpArr& a,
                                      const matrix::Matrix<ulong32>& q) const {
  // Every row reads all the old components, so they must be kept while a is overwritten.
  const GrpArr old = a;
  for (ulong32 i = 0; i < q.numRows(); ++i) {
    ulong32 sum = 0;
    for (ulong32 j = 0; j < q.numColumns(); ++j) {
      ulong32 c = q(i, j);
      arithmetic::modProd(c, old[j], d_type[i]);
      sum = addMod(sum, c, d_type[i]);
    }
    a[i] = sum;
  }
  return a;
}

GrpNbr FiniteAbelianGroup::leftApply(GrpNbr x,
                                     const matrix::Matrix<ulong32>& q) const {
  GrpArr a(d_type.size());
  toArray(a, x, d_type);
  return toGrpNbr(leftApply(a, q), d_type);
}

Homomorphism::Homomorphism(const std::vector<GrpArr>& rows,
                           const GroupType& source,
                           const GroupType& destination)
    : d_source(source),
      d_dest(destination),
      d_cosource(source.size()),
      d_codest(destination.size()),
      d_annihilator(arithmetic::lcm(lastOrder(source), lastOrder(destination))),
      d_matrix(static_cast<ulong32>(destination.size()),
               static_cast<ulong32>(source.size())) {
  for (std::size_t j = 0; j < source.size(); ++j)
    d_cosource[j] = d_annihilator / source[j];
  for (std::size_t i = 0; i < destination.size(); ++i) {
    d_codest[i] = d_annihilator / destination[i];
    for (std::size_t j = 0; j < source.size(); ++j)
      d_matrix(i, j) = rows[i][j];
  }
}

// Here s is L times the fractional sum for one row, and the image is integral when t'_i s is a
// multiple of L. From Z/4 to Z/2 (L = 4), the entry 2 sends x = 1 to s = 2, and 2 * 2 % 4 = 0
// passes; the entry 1 gives 2 and fails.
bool Homomorphism::defined(const GrpArr& a) const {
  for (ulong32 i = 0; i < d_matrix.numRows(); ++i) {
    ulong32 s = 0;
    for (ulong32 j = 0; j < d_matrix.numColumns(); ++j)
      s += d_matrix(i, j) * d_cosource[j] * a[j];
    if (d_dest[i] * s % d_annihilator != 0) return false;
  }
  return true;
}

bool Homomorphism::defined(GrpNbr x) const {
  GrpArr a(d_source.size());
  return defined(toArray(a, x, d_source));
}

// Does not check defined() itself; for an element that fails it, the division by d_codest
// truncates. In the Z/4 to Z/2 case with entry 2, x = 1 gives s = 2, d_codest = 2 and image 1.
GrpArr& Homomorphism::apply(GrpArr& b, const GrpArr& a) const {
  for (std::size_t i = 0; i < b.size(); ++i) {
    ulong32 s = 0;
    for (ulong32 j = 0; j < d_matrix.numColumns(); ++j)
      s += d_matrix(i, j) * d_cosource[j] * a[j];
    b[i] = (s / d_codest[i]) % d_dest[i];
  }
  return b;
}

GrpNbr Homomorphism::apply(GrpNbr x) const {
  GrpArr a(d_source.size());
  GrpArr b(d_dest.size(), 0);
  apply(b, toArray(a, x, d_source));
  return toGrpNbr(b, d_dest);
}

GrpNbr toGrpNbr(const GrpArr& a, const GroupType& type) {
  GrpNbr x = 0;
  // Horner's scheme from the last factor down, the inverse of toArray: type (2, 4) and (1, 2) give
  // 2, then 2 * 2 + 1 = 5.
  for (std::size_t i = a.size(); i-- > 0;) x = x * type[i] + a[i];
  return x;
}

GrpArr& toArray(GrpArr& a, GrpNbr x, const GroupType& type) {
  assert(a.size() >= type.size());
  for (std::size_t i = 0; i < type.size(); ++i) {
    a[i] = x % type[i];
    x /= type[i];
  }
  return a;
}

GrpArr& toArray(GrpArr& a, const latticetypes::LatticeElt& v,
                const GroupType& type) {
  for (std::size_t i = 0; i < v.size(); ++i)
    a[i] = arithmetic::remainder(v[i], type[i]);
  return a;
}

bool isElementaryAbelian(const GroupType& type) {
  for (const ulong32 t : type)
    if (t != 2) return false;
  return true;
}

void coset(bitmap::BitMap& S, const bitmap::BitMap& B, GrpNbr x,
           const FiniteAbelianGroup& A) {
  assert(S.capacity() == A.order());
  bitmap::BitMap result(S.capacity());  // built aside: S may be B
  for (const GrpNbr b : B) result.insert(A.add(x, b));
  S.swap(result);
}

void quotReps(bitmap::BitMap& R, const bitmap::BitMap& B,
              const FiniteAbelianGroup& A) {
  assert(R.capacity() == A.order());
  // Starts from the whole group and lets each surviving x remove the rest of x + B. The ascending
  // walk makes the least member survive: in Z/4 with B = {0, 2}, 0 removes 2 and 1 removes 3.
  R.fill();
  // The iterator reads the words as it goes, so removed members are skipped.
  for (const GrpNbr x : R)
    for (const GrpNbr b : B) {
      const GrpNbr y = A.add(x, b);
      // B contains 0, so x itself turns up in its own coset and must be spared.
      if (y != x) R.erase(y);
    }
}

void generateSubgroup(bitmap::BitMap& B, GrpNbr x,
                      const FiniteAbelianGroup& A) {
  // Collects the union of the cosets i x + B, the copy of B serving as i = 0. B stays unchanged
  // until the final swap because every coset is formed from it; cosets that repeat, when a smaller
  // multiple of x is already in B, do no harm to the union.
  bitmap::BitMap result(B);
  bitmap::BitMap c(A.order());
  const ulong32 n = A.order(x);
  for (ulong32 i = 1; i < n; ++i) {
    coset(c, B, A.prod(x, i), A);
    result |= c;
  }
  B.swap(result);
}

const bitmap::BitMap& cycGenerators(const FiniteAbelianGroup& A) {
  // The flag is needed besides the type, since the trivial group's type is empty just like the
  // initial keptType.
  static bool computed = false;
  static GroupType keptType;
  static bitmap::BitMap result;
  if (computed && keptType == A.type()) return result;

  bitmap::BitMap gens(A.order());
  gens.fill();
  bitmap::BitMap::iterator it = gens.begin();
  // 0 is never removed; the walk starts at the second member.
  for (++it; it != gens.end(); ++it) {
    const GrpNbr x = *it;
    const ulong32 n = A.order(x);
    // Multiples of x by i coprime to its order n generate the same cyclic subgroup, so the
    // ascending walk leaves the least generator. In Z/5, 1 removes 2, 3 and 4.
    for (ulong32 i = 2; i < n; ++i)
      if (arithmetic::gcd(n, i) == 1) gens.erase(A.prod(x, i));
  }
  result.swap(gens);
  keptType = A.type();
  computed = true;
  return result;
}

void generators(std::vector<GrpNbr>& v, const bitmap::BitMap& B,
                const FiniteAbelianGroup&) {
  v.assign(B.begin(), B.end());
}

void basis(latticetypes::WeightList& b, const bitmap::BitMap& B,
           const FiniteAbelianGroup& A) {
  const ulong32 r = A.rank();
  const GroupType& t = A.type();
  // The columns t_i e_i span the vectors that reduce to 0; adding the members of B yields the
  // whole lattice. They also give it full rank, even for B = {0}.
  latticetypes::WeightList columns;
  for (ulong32 i = 0; i < r; ++i) {
    columns.emplace_back(r, 0);
    columns.back()[i] = static_cast<int>(t[i]);
  }
  std::vector<GrpNbr> members;
  generators(members, B, A);
  for (const GrpNbr x : members) {
    columns.emplace_back(r, 0);
    A.toWeight(columns.back(), x);
  }
  matrix::initBasis(b, r);
  std::vector<int> invf;
  smithnormal::smithNormal(invf, b.begin(), columns);
  // Scaling the adapted basis by the invariant factors turns it into a basis of the sublattice.
  // For Z/4 and B = {0, 2} the columns 4, 0, 2 have invariant factor 2.
  for (std::size_t j = 0; j < invf.size(); ++j) {
    using latticetypes::operator*=;
    b[j] *= invf[j];
  }
}

void transpose(matrix::Matrix<ulong32>& q, const FiniteAbelianGroup& A) {
  const GroupType& t = A.type();
  const matrix::Matrix<ulong32> old = q;
  for (ulong32 i = 0; i < q.numRows(); ++i)
    for (ulong32 j = 0; j < q.numColumns(); ++j) {
      const ulong32 g = arithmetic::gcd(t[i], t[j]);
      // Computes t_i old(j, i) / t_j with the common factor cancelled first. The division is exact
      // when old is a well-defined endomorphism: for t = (2, 4) and old(1, 0) = 2, q(0, 1) = 1 *
      // (2 / 2) = 1.
      q(i, j) = (t[i] / g) * (old(j, i) / (t[j] / g));
    }
}

void toEndomorphism(matrix::Matrix<ulong32>& q, const matrix::Matrix<int>& m,
                    const FiniteAbelianGroup& A) {
  q.resize(m.numRows(), m.numColumns());
  for (ulong32 i = 0; i < m.numRows(); ++i)
    for (ulong32 j = 0; j < m.numColumns(); ++j)
      q(i, j) = arithmetic::remainder(m(i, j), A.type()[i]);
}

}  // namespace abelian
}  // namespace kalvor
