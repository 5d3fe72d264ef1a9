// Gradings of root systems.
//
// A grading marks each root of a system of imaginary roots compact or
// noncompact. A grading of the simple roots is a RankFlags, bit j set when
// simple root j is noncompact; it extends to every root: a root is
// noncompact when the sum of its simple-root coordinates over the noncompact
// simple roots is odd. Status records the nature of each simple root for
// one element of a K\G/B set, two bits per root.
#pragma once

#include <vector>

#include "bitset.h"
#include "constants.h"
#include "rootdata.h"

namespace kalvor {
namespace gradings {

// The order in which a Cartan class picks the grading of a real form: fewer
// noncompact roots first, then the smaller word. A strict total order.
struct GradingCompare {
  bool operator()(const RankFlags& a, const RankFlags& b) const {
    const unsigned ca = a.count();
    const unsigned cb = b.count();
    if (ca != cb) return ca < cb;
    return a.to_ulong() < b.to_ulong();
  }
};

// v holds the coordinates of a root in a basis of simple roots: true when
// the number of positions j < v.size() with j in g and v[j] odd is odd.
bool isNonCompact(const std::vector<int>& v, const RankFlags& g);

// Appends to gl one grading of each orbit of the gradings of rd's simple
// roots under the simple reflections: orbits in increasing order of their
// smallest member, and from each the smallest word among those with the
// fewest noncompact roots.
void makeGradings(std::vector<RankFlags>& gl, const rootdata::RootDatum& rd);

// Appends to ct the numbers of a set of strongly orthogonal roots that are
// noncompact for the grading g of rd's simple roots.
void gradingType(std::vector<ulong32>& ct, const RankFlags& g,
                 const rootdata::RootDatum& rd);

// Inserts into gr (capacity rd.numRoots()) the noncompact roots, among the
// roots of sub, of a grading of the root subsystem sub for which the roots
// of rl are noncompact and the roots of sub orthogonal to rl end up compact
// after the Cayley transforms through rl. gr is only added to. Throws
// std::invalid_argument, leaving gr unchanged, when no such grading exists.
void findGrading(rootdata::RootSet& gr, const rootdata::RootList& rl,
                 const rootdata::RootList& sub, const rootdata::RootDatum& rd);

// The nature of each simple root s < 16, a two-bit field in bits 2s and
// 2s + 1 of one word. A new Status reads Complex everywhere.
class Status {
 public:
  enum Value {
    Complex = 0,              // printed "C"
    ImaginaryCompact = 1,     // "c"
    Real = 2,                 // "r"
    ImaginaryNoncompact = 3,  // "n"
  };

  Status() : d_bits(0) {}

  Value get(unsigned s) const {
    return static_cast<Value>((d_bits & constants::twoBitMask[s]) >> (2 * s));
  }
  // The field of s becomes v.
  void set(unsigned s, Value v) {
    d_bits = (d_bits & ~constants::twoBitMask[s]) | (ulong32(v) << (2 * s));
  }

  ulong32 to_ulong() const { return d_bits; }

  bool operator==(const Status& other) const { return d_bits == other.d_bits; }
  bool operator!=(const Status& other) const { return d_bits != other.d_bits; }

 private:
  ulong32 d_bits;
};

}  // namespace gradings
}  // namespace kalvor
