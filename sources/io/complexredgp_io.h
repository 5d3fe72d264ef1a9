// A complex group joined to the user's description of it.
//
// An Interface holds a link to the group (not owned: whoever created both
// deletes both, the group after the interface or in any order, as the
// interface never uses the group on destruction), a copy of the layout the
// user typed (Lie type, inner-class letters, lattice basis), and the
// numbering and names of the real forms and of the dual real forms. It does
// not change after construction except by swap. The two listings of this
// module print real forms by their shown numbers.
#pragma once

#include <ostream>
#include <vector>

#include "complexredgp.h"
#include "constants.h"
#include "layout.h"
#include "realform_io.h"

namespace kalvor {
namespace complexredgp_io {

class Interface {
 public:
  // Links G (which must outlive the interface), copies lo and numbers and
  // names the real forms, then the dual real forms.
  Interface(complexredgp::ComplexReductiveGroup& G, const layout::Layout& lo);

  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;

  void swap(Interface& other) noexcept;

  complexredgp::ComplexReductiveGroup& complexGroup() const {
    return *d_complexGroup;
  }
  const layout::Layout& layout() const { return d_layout; }
  const realform_io::Interface& realFormInterface() const {
    return d_realFormInterface;
  }
  const realform_io::Interface& dualRealFormInterface() const {
    return d_dualRealFormInterface;
  }

 private:
  complexredgp::ComplexReductiveGroup* d_complexGroup;  // not owned
  layout::Layout d_layout;
  realform_io::Interface d_realFormInterface;
  realform_io::Interface d_dualRealFormInterface;
};

inline void swap(Interface& a, Interface& b) noexcept { a.swap(b); }

// The shown numbers of the real forms of Cartan class cn (below the number
// of classes found), one per local weak real form of its fiber, in the
// order of the local numbers.
std::vector<unsigned> shownRealFormLabels(unsigned long cn,
                                          const Interface& CI);

// The gradings of Cartan class cn (cn < the number of classes found), real
// form by real form, through cartan_io::printGradings. Returns strm.
std::ostream& printGradings(std::ostream& strm, unsigned long cn,
                            const Interface& CI);

// The table of block sizes over the Cartan classes found so far: row i for
// shown real form i, column j for shown dual real form j, each entry
// right-aligned in a column two wider than the largest entry. Returns strm.
std::ostream& printBlockSizes(std::ostream& strm, const Interface& CI);

}  // namespace complexredgp_io
}  // namespace kalvor
