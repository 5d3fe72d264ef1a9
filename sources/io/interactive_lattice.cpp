#include "interactive_lattice.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>

#include "arithmetic.h"
#include "input.h"
#include "interactive.h"
#include "lattice.h"
#include "matrix.h"
#include "prerootdata.h"
#include "smithnormal.h"
#include "topology.h"

namespace kalvor {
namespace interactive_lattice {

namespace {

// Exact intermediate values of the overflow checks: products of two ints
// summed over at most a few hundred terms.
__extension__ typedef __int128 Wide;

bool fitsInt(Wide x) {
  return x >= std::numeric_limits<int>::min() &&
         x <= std::numeric_limits<int>::max();
}

// The least non-negative residue of x modulo c > 0.
long long residue(Wide x, long long c) {
  const Wide r = x % c;
  return static_cast<long long>(r < 0 ? r + c : r);
}

bool beginsWith(const std::string& word, const char* prefix) {
  return word.compare(0, 2, prefix) == 0;
}

// The results of checkGenerator.
enum GeneratorCheck {
  Accepted = 0,
  BadFormat = 1,
  WrongDenominator = 2,
  NonPositiveDenominator = 3,
  TooFewEntries = 4,
  TooLarge = 5,      // a number or the line's denominator beyond int
  TooLargeWith = 6,  // fine alone, but not over one denominator with the rest
};

void printCenter(std::ostream& strm, const std::vector<int>& u) {
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (i > 0) strm << ".";
    if (u[i] != 0)
      strm << "Z/" << u[i];
    else
      strm << "Q/Z";
  }
}

// Whether an int extraction failed by overflow (the stream then stores the
// nearest limit) rather than for want of a number (it stores 0).
bool overflowed(const std::istream& strm, int x) {
  return strm.fail() && (x == std::numeric_limits<int>::max() ||
                         x == std::numeric_limits<int>::min());
}

int parseGenerator(input::InputBuffer& buf, unsigned& entry,
                   int& denominator, const std::vector<int>& u) {
  long long d = 1;
  std::vector<std::pair<int, int>> fractions;
  for (unsigned i = 0; i < u.size(); ++i) {
    if (buf.peek() == std::char_traits<char>::eof()) return TooFewEntries;
    int a = 0;
    buf >> a;
    if (overflowed(buf, a)) {
      entry = i;
      return TooLarge;
    }
    char slash = '\0';
    buf >> slash;
    if (slash != '/') {
      entry = i;
      return BadFormat;
    }
    int b = 0;  // stays 0 when missing
    buf >> b;
    if (overflowed(buf, b)) {
      entry = i;
      return TooLarge;
    }
    if (u[i] != 0 && b != u[i]) {
      entry = i;
      return WrongDenominator;
    }
    if (u[i] == 0 && b <= 0) {
      entry = i;
      return NonPositiveDenominator;
    }
    if (a != 0) {
      // arithmetic::lcm, without its wrap-around
      d = d / arithmetic::gcd(static_cast<ulong32>(d), b) * b;
      if (d > std::numeric_limits<int>::max()) {
        entry = i;
        return TooLarge;
      }
    }
    fractions.emplace_back(a, b);
    if (i + 1 < u.size()) {
      char comma = '\0';
      buf >> comma;
      if (comma != ',') return TooFewEntries;
    }
  }
  for (const std::pair<int, int>& f : fractions)
    if (!fitsInt(Wide(d / f.second) * f.first)) return TooLarge;
  denominator = static_cast<int>(d);
  return Accepted;
}

// Checks a kernel-generator line with u.size() entries a/b (see the header
// of getGenerators); returns a GeneratorCheck, with entry the offending
// entry for codes 1 to 3 (and 5 when one entry is to blame) and denominator
// the line's common denominator for code 0. The read position is restored.
int checkGenerator(input::InputBuffer& buf, unsigned& entry,
                   int& denominator, const std::vector<int>& u) {
  buf.clear();
  const std::streampos pos = buf.tellg();
  const int result = parseGenerator(buf, entry, denominator, u);
  buf.reset(pos);
  return result;
}

// Fills g (its length and denominator already set) from a line that
// checkGenerator accepted: numerator i = (denominator / b_i) * a_i.
void readGenerator(latticetypes::RatLatticeElt& g, const std::vector<int>&,
                   input::InputBuffer& buf) {
  const int d = g.denominator;
  for (int& x : g.numerator) {
    int a = 0, b = 1;
    char c;
    buf >> a >> c >> b >> c;
    x = static_cast<int>(Wide(d / b) * a);
  }
}

void printComplaint(int code, unsigned entry, const std::vector<int>& u) {
  switch (code) {
    case BadFormat:
      std::cerr << "bad format in entry #" << entry + 1
                << " (should be of the form a/";
      if (u[entry] != 0)
        std::cerr << u[entry] << ")";
      else
        std::cerr << "b, b > 0)";
      std::cerr << std::endl;
      break;
    case WrongDenominator:
      std::cerr << "denominator in entry #" << entry + 1 << " should be "
                << u[entry] << std::endl;
      break;
    case NonPositiveDenominator:
      std::cerr << "denominator in entry #" << entry + 1
                << " should be positive" << std::endl;
      break;
    case TooFewEntries:
      std::cerr << "too few valid entries" << std::endl;
      break;
    case TooLarge:
      std::cerr << "numbers too large to compute with" << std::endl;
      break;
    case TooLargeWith:
      std::cerr << "numbers too large to compute with, together with the "
                   "generators before"
                << std::endl;
      break;
  }
}

// Whether the generators of gens and g can be brought to one common
// denominator without leaving the int range (lattice::toCommonDenominator
// does not check).
bool fitTogether(const std::vector<latticetypes::RatLatticeElt>& gens,
                 const latticetypes::RatLatticeElt& g) {
  long long c = g.denominator;
  for (const latticetypes::RatLatticeElt& x : gens) {
    c = c / arithmetic::gcd(static_cast<ulong32>(c), x.denominator) *
        x.denominator;
    if (c > std::numeric_limits<int>::max()) return false;
  }
  const auto fits = [c](const latticetypes::RatLatticeElt& x) {
    for (int a : x.numerator)
      if (!fitsInt(Wide(c / x.denominator) * a)) return false;
    return true;
  };
  if (!fits(g)) return false;
  for (const latticetypes::RatLatticeElt& x : gens)
    if (!fits(x)) return false;
  return true;
}

// The generators of the whole finite centre: entry i is 1/u[i], or nothing
// (0/1) for a factor Q/Z.
void adjointList(std::vector<latticetypes::RatLatticeElt>& gens,
                 const std::vector<int>& u) {
  std::vector<latticetypes::RatLatticeElt> list;
  for (std::size_t i = 0; i < u.size(); ++i) {
    latticetypes::LatticeElt num(u.size(), 0);
    if (u[i] != 0) num[i] = 1;
    list.emplace_back(std::move(num), u[i] != 0 ? u[i] : 1);
  }
  gens.swap(list);
}

// Steps 3 and 4 of getGenerators: the kernel question itself.
void askGenerators(std::vector<latticetypes::RatLatticeElt>& gens,
                   const std::vector<int>& u) {
  std::cout << "elements of finite order in the center of the simply "
               "connected group:"
            << std::endl;
  printCenter(std::cout, u);
  std::cout << std::endl
            << "enter kernel generators, one per line" << std::endl
            << "(ad for adjoint, ? to abort):" << std::endl;

  input::HistoryBuffer buf;
  std::vector<latticetypes::RatLatticeElt> list;
  for (;;) {
    input::readAnswer(buf, "", true);
    std::string word;
    buf >> word;
    if (word.empty()) break;
    if (beginsWith(word, "sc")) {
      list.clear();
      break;
    }
    if (beginsWith(word, "ad")) {
      adjointList(list, u);
      break;
    }
    buf.reset();
    unsigned entry = 0;
    int d = 1;
    int code = checkGenerator(buf, entry, d, u);
    if (code == Accepted) {
      latticetypes::RatLatticeElt g(latticetypes::LatticeElt(u.size(), 0), d);
      readGenerator(g, u, buf);
      if (fitTogether(list, g)) {
        list.push_back(std::move(g));
        continue;
      }
      code = TooLargeWith;
    }
    printComplaint(code, entry, u);
    std::cerr << "bad input line --- ignored" << std::endl;
  }
  gens.swap(list);
}

// The generators over one denominator c, as the columns of N (r rows).
struct KernelMatrix {
  matrix::Matrix<int> N;
  int c;
};

// Steps of makeOrthogonal: (M, orders) from gens, with the matrix P of the
// adapted basis of the kernel and the generator matrix kept for the checks.
// False when the inversion of P overflows or P is not unimodular, which
// only an overflow in the Smith normal form can cause.
bool makeOrthogonal(matrix::Matrix<int>& M, std::vector<int>& orders,
                    matrix::Matrix<int>& P, KernelMatrix& K,
                    const std::vector<latticetypes::RatLatticeElt>& gens,
                    unsigned r) {
  std::vector<latticetypes::RatLatticeElt> common;
  lattice::toCommonDenominator(common, gens);
  K.c = common.empty() ? 1 : common[0].denominator;
  lattice::numeratorMatrix(K.N, common);

  latticetypes::WeightList bb;
  matrix::initBasis(bb, r);
  std::vector<int> invf;
  smithnormal::smithNormal(invf, bb.begin(), K.N);

  P = matrix::Matrix<int>(bb);
  M = P;
  int d = 1;
  try {
    M.invert(d);
  } catch (const std::overflow_error&) {
    return false;
  }
  if (d != 1) return false;
  M.transpose();

  orders.assign(r, 1);
  if (!gens.empty())
    for (std::size_t i = 0; i < invf.size() && i < r; ++i)
      orders[i] = static_cast<int>(
          ulong32(K.c) / arithmetic::gcd(static_cast<ulong32>(invf[i]),
                                         static_cast<ulong32>(K.c)));
  return true;
}

// The orders c / h_i whose product is the order of the subgroup of
// (1/c)Z^r / Z^r generated by the columns of N / c: h_i are the diagonal
// entries of the Hermite form of the lattice of cZ^r and the columns of N,
// computed modulo c (cZ^r lies in that lattice), so every number stays
// below c^2.
std::vector<long long> kernelFactors(const KernelMatrix& K) {
  const long long c = K.c;
  const unsigned r = K.N.numRows();
  std::vector<std::vector<long long>> V;
  for (ulong32 j = 0; j < K.N.numColumns(); ++j) {
    std::vector<long long> v(r);
    for (unsigned l = 0; l < r; ++l) v[l] = residue(K.N(l, j), c);
    V.push_back(v);
  }
  std::vector<long long> factors;
  for (unsigned i = 0; i < r; ++i) {
    std::vector<long long> p(r, 0);
    p[i] = c;
    for (std::vector<long long>& v : V) {
      if (v[i] == 0) continue;
      // s p[i] + t v[i] = g; the change (p, v) -> (s p + t v, v[i]/g p -
      // p[i]/g v) is unimodular and clears v[i].
      long long a = p[i], b = v[i], s = 1, t = 0, s1 = 0, t1 = 1;
      while (b != 0) {
        const long long q = a / b;
        a -= q * b;
        std::swap(a, b);
        s -= q * s1;
        std::swap(s, s1);
        t -= q * t1;
        std::swap(t, t1);
      }
      const long long pg = p[i] / a, vg = v[i] / a;
      for (unsigned l = i + 1; l < r; ++l) {
        const Wide np = Wide(s) * p[l] + Wide(t) * v[l];
        const Wide nv = Wide(pg) * v[l] - Wide(vg) * p[l];
        p[l] = residue(np, c);
        v[l] = residue(nv, c);
      }
      p[i] = a;
      v[i] = 0;
    }
    factors.push_back(c / p[i]);
  }
  return factors;
}

// Whether two lists of divisors of c have the same product, compared
// through their exponents over the primes of c.
bool sameProduct(long long c, const std::vector<long long>& x,
                 const std::vector<long long>& y) {
  const auto exponent = [](long long n, long long p) {
    int e = 0;
    for (; n % p == 0; n /= p) ++e;
    return e;
  };
  const auto sum = [&](const std::vector<long long>& v, long long p) {
    int e = 0;
    for (long long n : v) e += exponent(n, p);
    return e;
  };
  long long rest = c;
  for (long long p = 2; rest > 1; ++p) {
    if (p * p > rest) p = rest;  // rest is prime
    if (rest % p != 0) continue;
    while (rest % p == 0) rest /= p;
    if (sum(x, p) != sum(y, p)) return false;
  }
  return true;
}

// Whether the computed basis is exactly the lattice of the generators. With
// F = M diag(orders), the lattice of the centre coordinates is F Z^r: it is
// the annihilator of the kernel K when M is unimodular (P M^t = 1), every
// column of F pairs integrally with every generator, and the index of F Z^r,
// the product of the orders, is the order of K. The final vectors must be
// bl * F without wrap-around.
bool isExact(const matrix::Matrix<int>& M, const std::vector<int>& orders,
             const matrix::Matrix<int>& P, const KernelMatrix& K,
             const latticetypes::WeightList& bl,
             const latticetypes::WeightList& result,
             const std::vector<int>& invf) {
  const unsigned r = M.numRows();
  for (unsigned i = 0; i < r; ++i)
    for (unsigned j = 0; j < r; ++j) {
      Wide s = 0;
      for (unsigned l = 0; l < r; ++l) s += Wide(P(i, l)) * M(j, l);
      if (s != (i == j ? 1 : 0)) return false;
    }

  for (unsigned k = 0; k < r; ++k) {
    if (orders[k] <= 0 || K.c % orders[k] != 0) return false;
    for (ulong32 j = 0; j < K.N.numColumns(); ++j) {
      Wide s = 0;
      for (unsigned l = 0; l < r; ++l) s += Wide(M(l, k)) * K.N(l, j);
      if (Wide(residue(s, K.c)) * orders[k] % K.c != 0) return false;
    }
  }

  const std::vector<long long> o(orders.begin(), orders.end());
  if (!sameProduct(K.c, o, kernelFactors(K))) return false;

  unsigned k = 0;
  for (std::size_t j = 0; j < result.size(); ++j) {
    if (invf[j] == 1) continue;
    for (std::size_t x = 0; x < result[j].size(); ++x) {
      Wide v = 0;
      for (unsigned l = 0; l < r; ++l) v += Wide(bl[l][x]) * M(l, k);
      v *= orders[k];
      if (!fitsInt(v) || v != result[j][x]) return false;
    }
    ++k;
  }
  return true;
}

// Steps 3 to 7 of getLattice on copies: b and invf become the lattice of
// gens; false when the arithmetic overflowed on the way.
bool latticeOfGenerators(latticetypes::WeightList& b, std::vector<int>& invf,
                         const std::vector<latticetypes::RatLatticeElt>& gens,
                         unsigned r) {
  matrix::Matrix<int> M, P;
  std::vector<int> orders;
  KernelMatrix K;
  if (!makeOrthogonal(M, orders, P, K, gens, r)) return false;

  latticetypes::WeightList bl;
  localBasis(bl, b, invf);
  const latticetypes::WeightList adapted(bl);
  if (!bl.empty()) {
    const matrix::Matrix<int> A = matrix::Matrix<int>(bl) * M;
    for (std::size_t k = 0; k < bl.size(); ++k) A.column(bl[k], k);
  }
  adjustBasis(b, invf, bl, orders);
  return gens.empty() || isExact(M, orders, P, K, adapted, b, invf);
}

}  // namespace

void smithBasis(std::vector<int>& invf, latticetypes::WeightList& b,
                const lietype::LieType& lt) {
  matrix::initBasis(b, lietype::rank(lt));
  std::size_t o = 0;
  for (const lietype::SimpleLieType& t : lt) {
    const std::size_t n = t.second;
    if (t.first == 'T') {
      invf.insert(invf.end(), n, latticetypes::ZeroCoeff);
    } else {
      matrix::Matrix<int> C;
      prerootdata::cartanMatrix(C, t);
      C.transpose();  // columns: the simple roots in fundamental weights
      smithnormal::smithNormal(invf, b.begin() + o, C);
      if (t.first == 'D' && n % 2 == 0) {
        using latticetypes::operator+=;
        b[o + n - 2] += b[o + n - 1];
      }
    }
    o += n;
  }
}

void getUniversal(std::vector<int>& u, const std::vector<int>& invf) {
  u.clear();
  for (int c : invf)
    if (c != 1) u.push_back(c);
}

void getGenerators(std::vector<latticetypes::RatLatticeElt>& gens,
                   const std::vector<int>& u) {
  // The word after the Lie type is consumed whatever it is.
  std::string word;
  interactive::inputLine() >> word;
  if (beginsWith(word, "sc"))
    gens.clear();
  else if (beginsWith(word, "ad"))
    adjointList(gens, u);
  else if (topology::isTrivial(u))  // u is empty: nothing to ask
    gens.clear();
  else
    askGenerators(gens, u);
}

void localBasis(latticetypes::WeightList& bl,
                const latticetypes::WeightList& b,
                const std::vector<int>& invf) {
  for (std::size_t i = 0; i < invf.size(); ++i)
    if (invf[i] != 1) bl.push_back(b[i]);
}

void adjustBasis(latticetypes::WeightList& b, std::vector<int>& invf,
                 const latticetypes::WeightList& bl,
                 const std::vector<int>& orders) {
  std::size_t k = 0;
  for (std::size_t j = 0; j < invf.size(); ++j)
    if (invf[j] != 1) {
      b[j] = bl[k];
      invf[j] = orders[k];
      ++k;
    }
  using latticetypes::operator*=;
  for (std::size_t j = 0; j < invf.size(); ++j)
    if (invf[j] != 1) b[j] *= invf[j];
}

void getLattice(std::vector<int>& invf, latticetypes::WeightList& b,
                const BasisTest& accept) {
  std::vector<int> u;
  getUniversal(u, invf);
  std::vector<latticetypes::RatLatticeElt> gens;
  getGenerators(gens, u);
  for (;;) {
    latticetypes::WeightList newBasis(b);
    std::vector<int> newInvf(invf);
    if (latticeOfGenerators(newBasis, newInvf, gens, u.size()) &&
        (!accept || accept(newBasis))) {
      b.swap(newBasis);
      invf.swap(newInvf);
      return;
    }
    std::cerr << "sorry, these kernel generators are too large to compute "
                 "with"
              << std::endl;
    askGenerators(gens, u);
  }
}

}  // namespace interactive_lattice
}  // namespace kalvor
