/*
 * Prints one Cartan class in text form, either as a full description or as the gradings of its
 * imaginary roots. printCartanClass writes the torus, involution, sizes and root systems, then
 * hands the fiber to printFiber, which writes one line per class of its weakReal partition through
 * printFormClass. Real form numbers come in as a vector indexed by the local class number. Lines
 * that may grow long are composed in a string stream first, since folding needs the whole text.
 */
#include "cartan_io.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "basic_io.h"
#include "bits.h"
#include "complexredgp.h"
#include "dynkin.h"
#include "ioutils.h"
#include "matrix.h"
#include "partition.h"
#include "prettyprint.h"
#include "realform_io.h"
#include "setutils.h"
#include "size.h"

namespace kalvor {
namespace cartan_io {

namespace {

// Prints a composed listing line, folded after commas.
void printFolded(std::ostream& strm, const std::ostringstream& text) {
  ioutils::foldLine(strm, text.str(), "", ",", 4, 79);
}

// label and the type of rl, or emptyText when rl is empty.
void printRootSystem(std::ostream& strm, const char* label,
                     const char* emptyText, const rootdata::RootList& rl,
                     const rootdata::RootDatum& rd) {
  using basic_io::operator<<;
  lietype::LieType lt;
  rootdata::lieType(lt, rl, rd);
  if (lt.empty())
    strm << emptyText;
  else
    strm << label << lt;
  strm << std::endl;
}

// The decimal value of s times 2^extra, s an integer: orbit sizes of the
// groups of large rank do not fit in 32 bits (nor in 64 with the fiber).
std::string decimal(const size::SizeType<signed char>& s, unsigned extra) {
  // A limb stays below 10^9 and m below 2^32, so the product plus carry fits in 64 bits.
  const ulong32 base = 1000000000;
  std::vector<ulong32> limbs(1, 1);  // base 10^9, least significant first
  auto multiply = [&limbs, base](ulong32 m) {
    unsigned long long carry = 0;
    for (ulong32& l : limbs) {
      const unsigned long long v = static_cast<unsigned long long>(l) * m + carry;
      l = static_cast<ulong32>(v % base);
      carry = v / base;
    }
    // The remaining carry can itself reach 10^9 or more when m is large, so it may add more than
    // one limb. Zero is not pushed, which keeps the top limb nonzero.
    for (; carry != 0; carry /= base)
      limbs.push_back(static_cast<ulong32>(carry % base));
  };
  // Multiplies out the prime factorization, one factor at a time. A negative exponent would be
  // passed over here, which is why s must be an integer.
  for (unsigned i = 0; i < size::PRIMES_MAX; ++i)
    for (int e = 0; e < s[i]; ++e) multiply(size::prime(i));
  for (unsigned e = 0; e < extra; ++e) multiply(2);
  std::ostringstream out;
  out << limbs.back();
  // Limbs below the top one are padded to nine digits, or inner zeros would be lost: 2^30 is held
  // as 73741824 and 1, and prints as 1 followed by 073741824. With a single limb the loop does not
  // run.
  for (size_t k = limbs.size() - 1; k-- > 0;)
    out << std::setw(9) << std::setfill('0') << limbs[k];
  return out.str();
}

}  // namespace

std::ostream& printCartanClass(std::ostream& strm, unsigned cn,
                               const complexredgp_io::Interface& G_I) {
  const complexredgp::ComplexReductiveGroup& G = G_I.complexGroup();
  const rootdata::RootDatum& rd = G.rootDatum();
  const cartanclass::CartanClass& cc = G.cartan(cn);
  const cartanclass::Fiber& f = cc.fiber();

  prettyprint::printTorusType(strm, f.torus()) << std::endl;
  strm << "canonical twisted involution: ";
  prettyprint::printWeylElt(strm, G.twistedInvolution(cn), G.weylGroup())
      << std::endl;
  // The last figure is the orbit size times 2^r: an orbit of 3 with fiber rank 2 gives 12.
  const ulong32 r = f.fiberRank();
  strm << "twisted involution orbit size: " << decimal(cc.orbitSize(), 0)
       << ";  fiber rank: " << r << ";  #X_r: " << decimal(cc.orbitSize(), r)
       << std::endl;
  printRootSystem(strm, "imaginary root system: ",
                  "imaginary root system is empty", cc.simpleImaginary(), rd);
  printRootSystem(strm, "real root system: ", "real root system is empty",
                  cc.simpleReal(), rd);
  printRootSystem(strm, "complex factor: ", "complex factor is empty",
                  cc.simpleComplex(), rd);

  return printFiber(strm, f, complexredgp_io::shownRealFormLabels(cn, G_I));
}

std::ostream& printFiber(std::ostream& strm, const cartanclass::Fiber& f,
                         const std::vector<unsigned>& rfl) {
  // Each step yields the range of fiber elements in one class. Any member gives the class number,
  // so the first one is used to look up the shown number in rfl.
  for (partition::PartitionIterator i(f.weakReal()); !i.atEnd(); ++i)
    printFormClass(strm, rfl[f.weakReal()(*i->first)], *i);
  return strm;
}

std::ostream& printFormClass(
    std::ostream& strm, unsigned rf,
    const partition::PartitionIterator::SubRange& members) {
  std::ostringstream text;
  text << "real form #" << rf << ": [";
  ulong32 count = 0;
  for (auto it = members.first; it != members.second; ++it, ++count)
    text << (count ? "," : "") << *it;
  text << "] (" << count << ")" << std::endl;
  printFolded(strm, text);
  return strm;
}

std::ostream& printGradings(std::ostream& strm, const cartanclass::Fiber& f,
                            const std::vector<unsigned>& rfl,
                            const rootdata::RootDatum& rd) {
  // The roots come in the order of si, and a is the permutation that puts them in Bourbaki order.
  // The matrix and the gradings must both go through this same a, so that a position in a printed
  // grading matches the row of the matrix.
  const rootdata::RootList& si = f.simpleImaginary();
  matrix::Matrix<int> cm = rd.cartanMatrix(si);
  setutils::Permutation a;
  dynkin::bourbaki(a, dynkin::DynkinDiagram(cm));
  cm.permute(a);

  strm << "cartan matrix of imaginary root system is:" << std::endl;
  prettyprint::printMatrix(strm, cm, 4);

  const unsigned n = static_cast<unsigned>(si.size());
  for (partition::PartitionIterator i(f.weakReal()); !i.atEnd(); ++i) {
    std::ostringstream text;
    text << "real form #" << rfl[f.weakReal()(*i->first)] << ": [";
    for (auto it = i->first; it != i->second; ++it) {
      // Works on an integer copy of the grading, so permuting its bits leaves the fiber unchanged.
      ulong32 gr = f.grading(*it).to_ulong();
      bits::permute(gr, a);
      if (it != i->first) text << ",";
      prettyprint::prettyPrint(text, RankFlags(gr), n);
    }
    text << "]" << std::endl;
    printFolded(strm, text);
  }
  return strm;
}

}  // namespace cartan_io
}  // namespace kalvor
