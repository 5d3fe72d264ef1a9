/*
 * Writes plain-text listings of root data, Cartan classes and component groups to a stream
 * supplied by the caller. The root datum listing is put together from two helpers, one laying
 * vectors out as columns and the other giving each vector its own line. The block heading is
 * followed by the Cartan class listing, which can also be called alone. Each function returns its
 * stream, so calls can be chained.
 */
#include "testprint.h"

#include <string>
#include <vector>

#include "basic_io.h"
#include "cartan_io.h"
#include "complexredgp.h"
#include "matrix.h"
#include "prettyprint.h"

namespace kalvor {
namespace testprint {

namespace {

// A section: its label line, the columns of [first, last) by printBasis,
// then an empty line.
template <typename I>
void printSection(std::ostream& strm, const char* label, const I& first,
                  const I& last) {
  strm << label << std::endl;
  // printBasis is given a list of vectors, so the iterator range is copied into one first.
  prettyprint::printBasis(strm, std::vector<std::vector<int>>(first, last));
  strm << std::endl;
}

// A label line, the vectors of [first, last) one per line, then an empty
// line.
template <typename I>
void printList(std::ostream& strm, const char* label, const I& first,
               const I& last) {
  strm << label << std::endl;
  // The newline only separates vectors, so the first endl ends the last vector's line and the
  // second writes the empty line.
  basic_io::seqPrint(strm, first, last, "\n", "", "") << std::endl
                                                      << std::endl;
}

}  // namespace

std::ostream& print(std::ostream& strm, const rootdata::RootDatum& rd) {
  strm << "cartan matrix :" << std::endl;
  prettyprint::printMatrix(strm, rd.cartanMatrix(), 4) << std::endl;

  printSection(strm, "root basis :", rd.beginSimpleRoot(), rd.endSimpleRoot());
  printSection(strm, "coroot basis :", rd.beginSimpleCoroot(),
               rd.endSimpleCoroot());
  // The radical has dimension rank minus semisimple rank: rank 3 with semisimple rank 2 gives one
  // vector, while equal ranks would leave both sections without any.
  if (rd.rank() != rd.semisimpleRank()) {
    printSection(strm, "radical basis :", rd.radicalBasis().begin(),
                 rd.radicalBasis().end());
    printSection(strm, "coradical basis :", rd.coradicalBasis().begin(),
                 rd.coradicalBasis().end());
  }
  printList(strm, "positive roots :", rd.beginPosRoot(), rd.endPosRoot());
  printList(strm, "positive coroots :", rd.beginPosCoroot(),
            rd.endPosCoroot());
  return strm;
}

std::ostream& printBlockData(std::ostream& strm,
                             const complexredgp_io::Interface& G_I) {
  const complexredgp::ComplexReductiveGroup& G = G_I.complexGroup();
  const rootdata::RootDatum& rd = G.rootDatum();
  lietype::LieType lt;
  complexredgp::lieType(lt, G);
  using basic_io::operator<<;
  // Simple connectedness is tested first, so a group that is also adjoint, such as one of type E8,
  // is headed "simply connected".
  strm << std::string(25, ' ') << "Block data" << std::endl
       << std::string(16, ' ') << "for the"
       << (rd.isSimplyConnected() ? " simply connected"
           : rd.isAdjoint()       ? " adjoint"
                                  : "")
       << " group of type " << lt << std::endl
       << std::endl;
  return printCartanClasses(strm, G_I);
}

std::ostream& printCartanClasses(std::ostream& strm,
                                 const complexredgp_io::Interface& G_I) {
  const size_t n = G_I.complexGroup().numCartanClasses();
  for (size_t i = 0; i < n; ++i) {
    // The separator goes before every class but the first, so nothing extra follows the last one.
    if (i > 0) strm << std::endl << std::endl;
    strm << "Cartan #" << i << ":" << std::endl;
    cartan_io::printCartanClass(strm, i, G_I);
  }
  return strm;
}

std::ostream& printComponents(std::ostream& strm,
                              const realredgp::RealReductiveGroup& G_R,
                              const char* sep) {
  using basic_io::operator<<;
  const auto& gens = G_R.componentGroup().generators();
  // sep stands only between generators and no line end is added, so the caller must finish the
  // line.
  return basic_io::seqPrint(strm, gens.begin(), gens.end(), sep, "", "");
}

std::ostream& printCartanMatrix(std::ostream& strm, const rootdata::RootList&,
                                const rootdata::RootDatum&) {
  return strm;
}

std::ostream& print(std::ostream& strm, const realredgp::RealReductiveGroup&) {
  return strm;
}

}  // namespace testprint
}  // namespace kalvor
