// Finite abelian groups Z/t_0 x ... x Z/t_(r-1) given by their cyclic
// orders (the type), by convention each dividing the next.
//
// An element is either its component vector (entry i in [0, t_i)) or its
// element number, the mixed-radix number a_0 + t_0 (a_1 + t_1 (a_2 + ...)),
// factor 0 least significant; element 0 is the identity. Subsets of a group
// (subgroups, cosets, sets of representatives) are bitmaps over the element
// numbers, of capacity the order of the group. Numbers are unsigned 32-bit;
// sums and products wrap modulo 2^32 unless a reduction is stated.
#pragma once

#include <vector>

#include "bitmap.h"
#include "constants.h"
#include "latticetypes.h"
#include "matrix.h"

namespace kalvor {
namespace abelian {

typedef ulong32 GrpNbr;               // an element number
typedef std::vector<ulong32> GrpArr;  // a component vector
typedef std::vector<ulong32> GroupType;

class FiniteAbelianGroup {
 public:
  // The group of the given type. Throws std::invalid_argument when a cyclic
  // order is 0 or the order of the group exceeds 2^32 - 1.
  explicit FiniteAbelianGroup(const GroupType& type);

  // The order of the group (1 for the trivial group).
  ulong32 order() const { return d_order; }
  const GroupType& type() const { return d_type; }
  // Entry i is t_(r-1) / t_i.
  const GroupType& cotype() const { return d_cotype; }
  // The number of cyclic factors.
  ulong32 rank() const { return static_cast<ulong32>(d_type.size()); }

  bool operator==(const FiniteAbelianGroup& A) const {
    return d_type == A.d_type;
  }

  // a := a + b, entry by entry below the length of a (entries reduced);
  // returns a.
  GrpArr& add(GrpArr& a, const GrpArr& b) const;
  // a := a + the element x; returns a.
  GrpArr& add(GrpArr& a, GrpNbr x) const;
  // The element number of x + b.
  GrpNbr add(GrpNbr x, const GrpArr& b) const;
  // The element number of x + y.
  GrpNbr add(GrpNbr x, GrpNbr y) const;

  // a := a - b, entry by entry below the length of a; returns a.
  GrpArr& subtract(GrpArr& a, const GrpArr& b) const;

  // The element number of n x, by doubling over the binary digits of n.
  GrpNbr prod(GrpNbr x, ulong32 n) const;

  // The order of the element x.
  ulong32 order(GrpNbr x) const;

  // The least k >= 1 with k x in B. Throws std::invalid_argument when B
  // holds no multiple of x (a subgroup always holds 0).
  ulong32 order(const bitmap::BitMap& B, GrpNbr x) const;

  // v[i] := component i of x; v must already have one entry per factor.
  void toWeight(latticetypes::LatticeElt& v, GrpNbr x) const;
  // v := a, entry by entry.
  void toWeight(latticetypes::LatticeElt& v, const GrpArr& a) const;

  // The exponent t_(r-1) of the group, 1 for the trivial group.
  ulong32 annihilator() const;

  // (sum of a_i b_i cotype_i) modulo the annihilator.
  ulong32 pairing(const GrpArr& a, const GrpArr& b) const;
  // m times the pairing of a and b, divided by the annihilator.
  ulong32 pairing(const GrpArr& a, const GrpArr& b, ulong32 m) const;

  // a := q a, row i reduced modulo t_i; returns a. Ends the program through
  // arithmetic::modProd when a cyclic order exceeds 65536.
  GrpArr& leftApply(GrpArr& a, const matrix::Matrix<ulong32>& q) const;
  // The element number of q x.
  GrpNbr leftApply(GrpNbr x, const matrix::Matrix<ulong32>& q) const;

 private:
  ulong32 d_order;
  GroupType d_type;
  GroupType d_cotype;
};

// A homomorphism between finite abelian groups, given by an integer matrix
// M (one row per destination factor, one column per source factor): the
// source element x goes to the element whose component i is
// t'_i * sum_j M(i, j) x_j / t_j modulo t'_i, computed in integers scaled by
// L, the lcm of the exponents of both groups.
class Homomorphism {
 public:
  Homomorphism(const std::vector<GrpArr>& rows, const GroupType& source,
               const GroupType& destination);

  // True when the image of a lies in the destination group.
  bool defined(const GrpArr& a) const;
  bool defined(GrpNbr x) const;

  // b := the image of a, for the destination factors below the length of b.
  GrpArr& apply(GrpArr& b, const GrpArr& a) const;
  // The destination element number of the image of x.
  GrpNbr apply(GrpNbr x) const;

 private:
  GroupType d_source;
  GroupType d_dest;
  GroupType d_cosource;  // entry j = L / t_j
  GroupType d_codest;    // entry i = L / t'_i
  ulong32 d_annihilator;  // L
  matrix::Matrix<ulong32> d_matrix;
};

// The element number of the component vector a (0 for an empty vector).
GrpNbr toGrpNbr(const GrpArr& a, const GroupType& type);

// a := the components of x; a must already have one entry per factor.
GrpArr& toArray(GrpArr& a, GrpNbr x, const GroupType& type);

// a_i := the least non-negative residue of v_i modulo t_i, i below |v|.
GrpArr& toArray(GrpArr& a, const latticetypes::LatticeElt& v,
                const GroupType& type);

// True when every cyclic order is 2 (so for the trivial group).
bool isElementaryAbelian(const GroupType& type);

// S := x + B. S keeps its capacity, the order of A; S may be B.
void coset(bitmap::BitMap& S, const bitmap::BitMap& B, GrpNbr x,
           const FiniteAbelianGroup& A);

// R := the least element of each coset of the subgroup B. R's capacity is
// the order of A (set by the caller).
void quotReps(bitmap::BitMap& R, const bitmap::BitMap& B,
              const FiniteAbelianGroup& A);

// B := the subgroup generated by the subgroup B and x.
void generateSubgroup(bitmap::BitMap& B, GrpNbr x,
                      const FiniteAbelianGroup& A);

// 0 and, for every non-trivial cyclic subgroup of A, its least-numbered
// generator. The bitmap is kept inside the function and overwritten by the
// next call for a group of another type.
const bitmap::BitMap& cycGenerators(const FiniteAbelianGroup& A);

// v := the members of B in increasing order.
void generators(std::vector<GrpNbr>& v, const bitmap::BitMap& B,
                const FiniteAbelianGroup& A);

// b := a basis (r vectors of length r) of the lattice of integer vectors
// whose reductions are component vectors of members of the subgroup B.
void basis(latticetypes::WeightList& b, const bitmap::BitMap& B,
           const FiniteAbelianGroup& A);

// Replaces the endomorphism q of A by its adjoint for the pairing.
void transpose(matrix::Matrix<ulong32>& q, const FiniteAbelianGroup& A);

// q := m with every entry of row i reduced modulo t_i.
void toEndomorphism(matrix::Matrix<ulong32>& q, const matrix::Matrix<int>& m,
                    const FiniteAbelianGroup& A);

}  // namespace abelian
}  // namespace kalvor
