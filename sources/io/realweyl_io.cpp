/*
 * Prints a real Weyl group, its dual or a block stabilizer as a list of factors. Each public
 * function sets up a vector of Factor records in the order in which the factors stand in its
 * title, and printFactors turns them into text. It goes through the vector twice, first for one
 * descriptive line per factor, then for the generators of the non-trivial ones. The descriptions
 * come from the RealWeyl and the generators from the RealWeylGenerators, so the second must have
 * been built from the first.
 */
#include "realweyl_io.h"

#include <ostream>
#include <vector>

#include "basic_io.h"
#include "prettyprint.h"

namespace kalvor {
namespace realweyl_io {

namespace {

using realweyl::RealWeyl;
using realweyl::RealWeylGenerators;

// One factor of a description: its line and, when it is not trivial, its
// block of generators.
struct Factor {
  // Decides in both passes: a trivial factor prints trivialText and has no generator block.
  bool trivial;
  const char* trivialText;
  const char* text;  // followed by the type or the rank
  // This pointer and the one to the generators refer to data inside the RealWeyl and
  // RealWeylGenerators, so a Factor must not outlive them. Null also tells printFactors to print
  // the rank instead of a type.
  const lietype::LieType* type;  // null for a 2-group
  ulong32 rank;
  const char* generatorTitle;
  const std::vector<weyl::WeylElt>* generators;
};

Factor weylFactor(const char* name, const char* trivialText, const char* text,
                  const lietype::LieType& type,
                  const std::vector<weyl::WeylElt>& gens) {
  // An empty root basis yields an empty generator list, which is how a trivial Weyl group is
  // recognized. The rank is set to 0 and is not read for this kind of factor.
  return Factor{gens.empty(), trivialText, text, &type, 0, name, &gens};
}

Factor twoGroup(const char* name, const char* trivialText, const char* text,
                ulong32 rank, const std::vector<weyl::WeylElt>& gens) {
  // The rank equals the number of generators, because there is one product per basis vector.
  return Factor{rank == 0, trivialText, text, nullptr, rank, name, &gens};
}

Factor complexFactor(const RealWeyl& rw, const RealWeylGenerators& g) {
  return weylFactor("generators for W^C:", "W^C is trivial",
                    "W^C is isomorphic to a Weyl group of type ",
                    rw.complexType(), g.complex());
}

Factor imaginaryCompactFactor(const RealWeyl& rw,
                              const RealWeylGenerators& g) {
  return weylFactor("generators for W_ic:", "W_ic is trivial",
                    "W_ic is a Weyl group of type ", rw.imaginaryCompactType(),
                    g.imaginaryCompact());
}

Factor realCompactFactor(const RealWeyl& rw, const RealWeylGenerators& g) {
  return weylFactor("generators for W_rc:", "W_rc is trivial",
                    "W_rc is a Weyl group of type ", rw.realCompactType(),
                    g.realCompact());
}

std::ostream& printFactors(std::ostream& strm, const char* title,
                           const std::vector<Factor>& factors,
                           const weyl::WeylGroup& W) {
  using basic_io::operator<<;
  strm << title << std::endl;
  for (const Factor& f : factors) {
    // A 2-group of rank 0 gives "A is trivial", one of rank 2 gives "A is an elementary abelian
    // 2-group of rank 2".
    if (f.trivial)
      strm << f.trivialText;
    else if (f.type != nullptr)
      strm << f.text << *f.type;
    else
      strm << f.text << f.rank;
    strm << std::endl;
  }
  strm << std::endl;
  // If each factor is trivial, this pass writes nothing and the output ends with the empty line
  // above.
  for (const Factor& f : factors) {
    if (f.trivial) continue;
    strm << f.generatorTitle << std::endl;
    prettyprint::printWeylList(strm, *f.generators, W, "\n", "", "\n");
  }
  return strm;
}

}  // namespace

std::ostream& printRealWeyl(std::ostream& strm, const RealWeyl& rw,
                            const RealWeylGenerators& g,
                            const rootdata::RootDatum&) {
  // None of these factors depends on the dual fiber element y of rw, so a caller that wants just
  // this listing may build rw with an arbitrary valid y.
  const std::vector<Factor> factors = {
      complexFactor(rw, g),
      twoGroup("generators for A:", "A is trivial",
               "A is an elementary abelian 2-group of rank ",
               rw.numImaginaryR(), g.imaginaryR()),
      imaginaryCompactFactor(rw, g),
      weylFactor("generators for W^R:", "W^R is trivial",
                 "W^R is a Weyl group of type ", rw.realType(), g.real())};
  return printFactors(strm, "real weyl group is W^C.((A.W_ic) x W^R), where:",
                      factors, g.weylGroup());
}

std::ostream& printDualRealWeyl(std::ostream& strm, const RealWeyl& rw,
                                const RealWeylGenerators& g,
                                const rootdata::RootDatum&) {
  // The group called A here is the one on the real side, with rank numRealR(), whereas
  // printRealWeyl uses the same letter for the imaginary side.
  const std::vector<Factor> factors = {
      complexFactor(rw, g),
      weylFactor("generators for W^I:", "W^I is trivial",
                 "W^I is a Weyl group of type ", rw.imaginaryType(),
                 g.imaginary()),
      twoGroup("generators for A:", "A is trivial",
               "A is an elementary abelian 2-group of rank ", rw.numRealR(),
               g.realR()),
      realCompactFactor(rw, g)};
  return printFactors(strm, "real weyl group is W^C.(W^I x (A.W_rc)), where:",
                      factors, g.weylGroup());
}

std::ostream& printBlockStabilizer(std::ostream& strm, const RealWeyl& rw,
                                   const RealWeylGenerators& g,
                                   const rootdata::RootDatum&) {
  // Both 2-groups occur in this listing, hence the names A_i and A_r to tell them apart.
  const std::vector<Factor> factors = {
      complexFactor(rw, g),
      twoGroup("generators for A_i:", "A_i is trivial",
               "A_i is an elementary abelian 2-group of rank ",
               rw.numImaginaryR(), g.imaginaryR()),
      imaginaryCompactFactor(rw, g),
      twoGroup("generators for A_r:", "A_r is trivial",
               "A_r is an elementary abelian 2-group of rank ", rw.numRealR(),
               g.realR()),
      realCompactFactor(rw, g)};
  return printFactors(
      strm, "real weyl group is W^C.((A_i.W_ic) x (A_r.W_rc)), where:",
      factors, g.weylGroup());
}

}  // namespace realweyl_io
}  // namespace kalvor
