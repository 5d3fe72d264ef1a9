// Inner classes built the way the group dialogue builds them: the root datum
// of a Lie type in a lattice basis, and the based involution of the
// inner-class letters written in that basis (B^-1 m B).
#pragma once

#include <memory>
#include <string>

#include "complexredgp.h"
#include "lietype.h"
#include "matrix.h"
#include "prerootdata.h"
#include "rootdata.h"
#include "structure_fixtures.h"

namespace kalvor {
namespace fixtures {

// The lattice of an inner class: simply connected or adjoint.
enum Lattice { SC, AD };

inline std::unique_ptr<complexredgp::ComplexReductiveGroup> innerClass(
    const lietype::LieType& lt, const std::string& letters,
    Lattice lattice = SC) {
  const latticetypes::WeightList b =
      lattice == AD ? adjointBasis(lt) : standardBasis(lietype::rank(lt));
  matrix::Matrix<int> m;
  lietype::involution(m, lt,
                      lietype::InnerClassType(letters.begin(), letters.end()));
  return std::make_unique<complexredgp::ComplexReductiveGroup>(
      std::make_unique<const rootdata::RootDatum>(
          prerootdata::PreRootDatum(lt, b)),
      matrix::Matrix<int>(m, b));
}

inline std::string name(const lietype::LieType& lt, const std::string& letters,
                        Lattice lattice = SC) {
  return name(lt) + " " + letters + (lattice == AD ? " ad" : " sc");
}

// An inner class as a row of a table of cases.
struct InnerClassCase {
  lietype::LieType type;
  std::string letters;
  Lattice lattice;
};

inline std::string name(const InnerClassCase& c) {
  return name(c.type, c.letters, c.lattice);
}

inline std::unique_ptr<complexredgp::ComplexReductiveGroup> make(
    const InnerClassCase& c) {
  return innerClass(c.type, c.letters, c.lattice);
}

}  // namespace fixtures
}  // namespace kalvor
