// The description of a complex group as the user gave it: its Lie type, its
// inner-class letters (after the dialogue's replacements) and the basis of
// its weight lattice, each basis vector in the simply connected coordinates
// of the Lie type. A plain record; copying copies the three members.
#pragma once

#include "latticetypes.h"
#include "lietype.h"

namespace kalvor {
namespace layout {

struct Layout {
  lietype::LieType d_type;
  lietype::InnerClassType d_inner;
  latticetypes::WeightList d_basis;
};

}  // namespace layout
}  // namespace kalvor
