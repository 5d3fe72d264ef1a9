#include "realform_io.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "bits.h"
#include "cartanclass.h"
#include "rootdata.h"

namespace kalvor {
namespace realform_io {

namespace {

// What the numbering of one real form is made from.
struct RealFormData {
  ulong32 realForm;
  RankFlags grading;  // the special grading of the simple roots
  rootdata::RootList mostSplit;  // Cayley roots to the most split Cartan
};

// Fewer Cayley transforms first, then the smaller grading word.
bool operator<(const RealFormData& a, const RealFormData& b) {
  if (a.mostSplit.size() != b.mostSplit.size())
    return a.mostSplit.size() < b.mostSplit.size();
  return a.grading.to_ulong() < b.grading.to_ulong();
}

// Shifts right by n, 0 for a shift of the whole word or more.
ulong32 shifted(ulong32 w, unsigned n) {
  return n < constants::longBits ? w >> n : 0;
}

// The rank a factor takes from the grading word: none for a torus.
unsigned gradedRank(const lietype::SimpleLieType& t) {
  return t.first == 'T' ? 0 : t.second;
}

// "^n" after a torus name when n > 1.
std::ostream& printPower(std::ostream& strm, ulong32 n) {
  if (n > 1) strm << "^" << n;
  return strm;
}

// The name of a complex factor, from the first factor of the pair.
std::ostream& printComplexType(std::ostream& strm,
                               const lietype::SimpleLieType& t) {
  const ulong32 n = t.second;
  switch (t.first) {
    case 'A':
      return strm << "sl(" << n + 1 << ",C)";
    case 'B':
      return strm << "so(" << 2 * n + 1 << ",C)";
    case 'C':
      return strm << "sp(" << 2 * n << ",C)";
    case 'D':
      return strm << "so(" << 2 * n << ",C)";
    case 'E':
      return strm << "e" << n << "(C)";
    case 'F':
    case 'f':
      return strm << "f4(C)";
    case 'G':
    case 'g':
      return strm << "g2(C)";
    case 'T':
      return printPower(strm << "gl(1,C)", n);
    default:
      return strm;
  }
}

// so*(2n) with the label [0,1] or [1,0] of the two forms of D_n, n even.
std::ostream& printStar(std::ostream& strm, ulong32 n, bool zeroOne) {
  return strm << "so*(" << 2 * n << ")" << (zeroOne ? "[0,1]" : "[1,0]");
}

std::ostream& printA(std::ostream& strm, ulong32 n, char letter, unsigned k,
                     unsigned a) {
  if (n == 1) return strm << (k == 1 ? "sl(2,R)" : "su(2)");
  if (letter == 'c') {
    if (k == 0) return strm << "su(" << n + 1 << ")";
    return strm << "su(" << n - a << "," << a + 1 << ")";
  }
  if (letter == 's') {
    if (n % 2 == 0 || k == 1) return strm << "sl(" << n + 1 << ",R)";
    return strm << "sl(" << (n + 1) / 2 << ",H)";
  }
  return strm;
}

std::ostream& printB(std::ostream& strm, ulong32 n, unsigned k, unsigned a) {
  if (k == 0) return strm << "so(" << 2 * n + 1 << ")";
  if (a < (n - 1) / 2)
    return strm << "so(" << 2 * n - 2 * a - 1 << "," << 2 * a + 2 << ")";
  return strm << "so(" << 2 * a + 2 << "," << 2 * n - 2 * a - 1 << ")";
}

std::ostream& printC(std::ostream& strm, ulong32 n, unsigned k, unsigned a) {
  if (k == 0) return strm << "sp(" << n << ")";
  if (a == n - 1) return strm << "sp(" << 2 * n << ",R)";
  return strm << "sp(" << n - a - 1 << "," << a + 1 << ")";
}

std::ostream& printD(std::ostream& strm, ulong32 n, char letter, unsigned k,
                     unsigned a) {
  // The unequal-rank forms so(odd, odd).
  const auto unequal = [&]() -> std::ostream& {
    if (k == 0) return strm << "so(" << 2 * n - 1 << ",1)";
    return strm << "so(" << 2 * n - 2 * a - 3 << "," << 2 * a + 3 << ")";
  };
  const auto equal = [&]() -> std::ostream& {
    return strm << "so(" << 2 * n - 2 * a - 2 << "," << 2 * a + 2 << ")";
  };
  if (n % 2 == 1) {
    if (letter == 'c') {
      if (k == 0) return strm << "so(" << 2 * n << ")";
      if (a == n - 2) return strm << "so*(" << 2 * n << ")";
      return equal();
    }
    if (letter == 's' || letter == 'u') return unequal();
    return strm;
  }
  if (letter == 'c' || letter == 's') {
    if (k == 0) return strm << "so(" << 2 * n << ")";
    if (a == n - 2) return printStar(strm, n, n % 4 == 0);
    if (a == n - 1) return printStar(strm, n, n % 4 != 0);
    return equal();
  }
  if (letter == 'u') return unequal();
  return strm;
}

std::ostream& printE(std::ostream& strm, ulong32 n, char letter, unsigned k,
                     unsigned a) {
  switch (n) {
    case 6:
      if (letter == 'c') {
        if (k == 0) return strm << "e6";
        if (a == 0) return strm << "e6(so(10).u(1))";
        if (a == 1) return strm << "e6(su(6).su(2))";
      } else if (letter == 's') {
        return strm << (k == 0 ? "e6(f4)" : "e6(R)");
      }
      return strm;
    case 7:
      if (k == 0) return strm << "e7";
      if (a == 0) return strm << "e7(so(12).su(2))";
      if (a == 1) return strm << "e7(R)";
      if (a == 6) return strm << "e7(e6.u(1))";
      return strm;
    case 8:
      if (k == 0) return strm << "e8";
      if (a == 0) return strm << "e8(R)";
      if (a == 2) return strm << "e8(e7.su(2))";
      return strm;
    default:
      return strm;
  }
}

// F4 and its transpose f4 swap the names of the forms at a = 0 and a = 2.
std::ostream& printF(std::ostream& strm, bool transposed, unsigned k,
                     unsigned a) {
  if (k == 0) return strm << "f4";
  if (a == 0) return strm << (transposed ? "f4(so(9))" : "f4(R)");
  if (a == 2) return strm << (transposed ? "f4(R)" : "f4(so(9))");
  return strm;
}

std::ostream& printTorus(std::ostream& strm, ulong32 n, char letter) {
  if (letter == 's') strm << "gl(1,R)";
  if (letter == 'c') strm << "u(1)";
  return printPower(strm, n);
}

// The name of one simple or torus factor t with inner-class letter letter,
// graded by g (its own simple roots only, bit 0 its first).
std::ostream& printSimpleType(std::ostream& strm, const RankFlags& g,
                              const lietype::SimpleLieType& t, char letter) {
  const ulong32 n = t.second;
  const unsigned k = bits::bitCount(g.to_ulong());
  const unsigned a = k > 0 ? bits::firstBit(g.to_ulong()) : 0;
  switch (t.first) {
    case 'A':
      return printA(strm, n, letter, k, a);
    case 'B':
      return printB(strm, n, k, a);
    case 'C':
      return printC(strm, n, k, a);
    case 'D':
      return printD(strm, n, letter, k, a);
    case 'E':
      return printE(strm, n, letter, k, a);
    case 'F':
      return printF(strm, false, k, a);
    case 'f':
      return printF(strm, true, k, a);
    case 'G':
    case 'g':
      return strm << (k == 0 ? "g2" : "g2(R)");
    case 'T':
      return printTorus(strm, n, letter);
    default:
      return strm;
  }
}

// Does nothing; nothing calls it.
[[maybe_unused]] void pause() {}

// Fills the three tables of an interface from the fiber F of the side, its
// root datum rd and the names' Lie type and letters.
void makeTables(std::vector<ulong32>& out, std::vector<ulong32>& in,
                std::vector<std::string>& names, const cartanclass::Fiber& F,
                size_t N, const rootdata::RootDatum& rd,
                const lietype::LieType& lt,
                const lietype::InnerClassType& ict) {
  std::vector<RealFormData> forms;
  forms.reserve(N);
  for (ulong32 rf = 0; rf < N; ++rf)
    forms.push_back({rf, cartanclass::specialGrading(F, rf, rd),
                     cartanclass::toMostSplit(F, rf, rd)});
  // stable: equal records keep increasing internal order
  std::stable_sort(forms.begin(), forms.end());

  out.assign(N, 0);
  in.assign(N, 0);
  names.assign(N, std::string());
  for (ulong32 n = 0; n < N; ++n) {
    out[n] = forms[n].realForm;
    in[forms[n].realForm] = n;
    std::ostringstream name;
    printType(name, forms[n].grading, lt, ict);
    names[n] = name.str();
  }
}

}  // namespace

Interface::Interface(const complexredgp::ComplexReductiveGroup& G,
                     const layout::Layout& lo) {
  makeTables(d_out, d_in, d_name, G.fundamental(), G.numRealForms(),
             G.rootDatum(), lo.d_type, lo.d_inner);
}

Interface::Interface(const complexredgp::ComplexReductiveGroup& G,
                     const layout::Layout& lo, tags::DualTag) {
  const rootdata::RootDatum dualDatum(G.rootDatum(), tags::DualTag());
  lietype::LieType dualType;
  lietype::dualLieType(dualType, lo.d_type);
  lietype::InnerClassType dualInner;
  lietype::dualInnerClassType(dualInner, lo.d_inner, lo.d_type);
  makeTables(d_out, d_in, d_name, G.dualFundamental(), G.numDualRealForms(),
             dualDatum, dualType, dualInner);
}

std::ostream& printRealForms(std::ostream& strm, const Interface& I) {
  for (size_t n = 0; n < I.numRealForms(); ++n)
    strm << n << ": " << I.typeName(n) << std::endl;
  return strm;
}

std::ostream& printType(std::ostream& strm, const RankFlags& grading,
                        const lietype::LieType& lt,
                        const lietype::InnerClassType& ict) {
  ulong32 g = grading.to_ulong();
  size_t factor = 0;
  for (size_t i = 0; i < ict.size() && factor < lt.size(); ++i) {
    if (i > 0) strm << ".";
    const lietype::SimpleLieType& t = lt[factor];
    if (ict[i] == 'C') {
      printComplexType(strm, t);
      g = shifted(g, gradedRank(t));
      if (factor + 1 < lt.size()) g = shifted(g, gradedRank(lt[factor + 1]));
      factor += 2;
    } else {
      const RankFlags own(g & constants::lMask[std::min<ulong32>(
                                  t.second, constants::longBits)]);
      printSimpleType(strm, own, t, ict[i]);
      g = shifted(g, gradedRank(t));
      factor += 1;
    }
  }
  return strm;
}

}  // namespace realform_io
}  // namespace kalvor
