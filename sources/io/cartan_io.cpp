#include "cartan_io.h"

#include <ostream>
#include <sstream>
#include <string>

#include "bits.h"
#include "dynkin.h"
#include "ioutils.h"
#include "matrix.h"
#include "partition.h"
#include "prettyprint.h"
#include "setutils.h"

namespace kalvor {
namespace cartan_io {

namespace {

// Prints a composed listing line, folded after commas.
void printFolded(std::ostream& strm, const std::ostringstream& text) {
  ioutils::foldLine(strm, text.str(), "", ",", 4, 79);
}

}  // namespace

std::ostream& printFiber(std::ostream& strm, const cartanclass::Fiber& f,
                         const std::vector<unsigned>& rfl) {
  for (partition::PartitionIterator i(f.weakReal()); !i.atEnd(); ++i) {
    std::ostringstream text;
    text << "real form #" << rfl[f.weakReal()(*i->first)] << ": [";
    ulong32 count = 0;
    for (auto it = i->first; it != i->second; ++it, ++count)
      text << (count ? "," : "") << *it;
    text << "] (" << count << ")" << std::endl;
    printFolded(strm, text);
  }
  return strm;
}

std::ostream& printGradings(std::ostream& strm, const cartanclass::Fiber& f,
                            const std::vector<unsigned>& rfl,
                            const rootdata::RootDatum& rd) {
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
