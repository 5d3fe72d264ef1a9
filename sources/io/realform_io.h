// The numbering and names of the real forms of an inner class, as the user
// sees them.
//
// Internally a weak real form is a RealFormNbr, a class of the weak real
// form partition of the fundamental fiber (0 the quasisplit form). The user
// sees a shown number 0 .. N-1 instead, forms that need fewer Cayley
// transforms to reach their most split Cartan class first (so the compact
// form, when there is one, is 0), and a name in the classical notation of
// real Lie algebras (sl(2,R), su(2,1), so*(8)[1,0], e6(f4), sl(3,C)).
//
// An Interface holds, for one side (real forms, or with DualTag the dual
// real forms), the two translations, inverse permutations of 0 .. N-1, and
// the names by shown number. The empty interface (N = 0) is valid.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "bitset.h"
#include "complexredgp.h"
#include "constants.h"
#include "layout.h"
#include "lietype.h"
#include "tags.h"

namespace kalvor {
namespace realform_io {

class Interface {
 public:
  // The empty interface.
  Interface() = default;
  // Numbers and names the real forms of G; lo gives the Lie type and the
  // inner-class letters the names are made from.
  Interface(const complexredgp::ComplexReductiveGroup& G,
            const layout::Layout& lo);
  // The same for the dual real forms of G.
  Interface(const complexredgp::ComplexReductiveGroup& G,
            const layout::Layout& lo, tags::DualTag);

  Interface(const Interface&) = default;
  Interface(Interface&&) noexcept = default;
  Interface& operator=(const Interface&) = default;
  Interface& operator=(Interface&&) noexcept = default;

  void swap(Interface& other) noexcept {
    d_out.swap(other.d_out);
    d_in.swap(other.d_in);
    d_name.swap(other.d_name);
  }

  // The shown number of the internal form rf (rf < N).
  ulong32 in(ulong32 rf) const { return d_in[rf]; }
  // The internal number of shown form n (n < N).
  ulong32 out(ulong32 n) const { return d_out[n]; }
  size_t numRealForms() const { return d_out.size(); }
  // The name of shown form n (n < N); valid while the interface is
  // unchanged.
  const char* typeName(unsigned n) const { return d_name[n].c_str(); }

 private:
  std::vector<ulong32> d_out;       // shown -> internal
  std::vector<ulong32> d_in;        // internal -> shown
  std::vector<std::string> d_name;  // by shown number
};

inline void swap(Interface& a, Interface& b) noexcept { a.swap(b); }

// One line "n: name" per shown form n, in order. Returns strm.
std::ostream& printRealForms(std::ostream& strm, const Interface& I);

// The name of the real form whose grading of the simple roots (bit set =
// noncompact; simple roots factor after factor, each factor in Bourbaki
// order) is grading, in the inner class ict of lt. Returns strm.
std::ostream& printType(std::ostream& strm, const RankFlags& grading,
                        const lietype::LieType& lt,
                        const lietype::InnerClassType& ict);

}  // namespace realform_io
}  // namespace kalvor
