// Blocks with their KL support and KL context, for the KL and W-graph tests.
#pragma once

#include <memory>
#include <string>

#include "blocks.h"
#include "complexredgp.h"
#include "kl.h"
#include "klsupport.h"
#include "structure/innerclass_fixtures.h"
#include "tags.h"

namespace kalvor {
namespace fixtures {

// A block of an inner class with its filled support and filled context.
struct KLCase {
  std::unique_ptr<complexredgp::ComplexReductiveGroup> group;
  std::unique_ptr<blocks::Block> block;
  std::unique_ptr<klsupport::KLSupport> support;
  std::unique_ptr<kl::KLContext> context;
};

// The block of real form rf and dual real form drf of G; with fill the
// support and context are filled.
inline KLCase klCase(std::unique_ptr<complexredgp::ComplexReductiveGroup> G,
                     unsigned rf, unsigned drf, bool fill = true) {
  KLCase c;
  c.group = std::move(G);
  c.group->fillCartan(rf);
  c.block = std::make_unique<blocks::Block>(*c.group, rf, drf, false);
  c.support = std::make_unique<klsupport::KLSupport>(*c.block);
  c.context = std::make_unique<kl::KLContext>(*c.support);
  if (fill) {
    c.support->fill();
    c.context->fill();
  }
  return c;
}

inline KLCase klCase(const lietype::LieType& lt, const std::string& letters,
                     Lattice lattice, unsigned rf, unsigned drf,
                     bool fill = true) {
  return klCase(innerClass(lt, letters, lattice), rf, drf, fill);
}

// A block by its inner class and its real form and dual real form.
struct BlockCase {
  lietype::LieType type;
  std::string letters;
  Lattice lattice;
  unsigned rf;
  unsigned drf;
};

inline std::string name(const BlockCase& c) {
  return name(c.type, c.letters, c.lattice) + " " + std::to_string(c.rf) +
         "," + std::to_string(c.drf);
}

inline KLCase klCase(const BlockCase& c, bool fill = true) {
  return klCase(c.type, c.letters, c.lattice, c.rf, c.drf, fill);
}

// The block of the dual group for drf and rf: the dual of c's block.
inline KLCase dualKLCase(const KLCase& c) {
  return klCase(std::make_unique<complexredgp::ComplexReductiveGroup>(
                    *c.group, tags::DualTag()),
                c.block->dualRealForm(), c.block->realForm());
}

}  // namespace fixtures
}  // namespace kalvor
