// The real Weyl group of one Cartan class.
//
// For an adjoint fiber element x of the class's fiber (a strong real form)
// and an adjoint fiber element y of its dual fiber (a dual real form) the
// group is described as W^C.((A.W_ic) x W^R), its dual as
// W^C.(W^I x (A.W_rc)), and the stabilizer of a block element as
// W^C.((A_i.W_ic) x (A_r.W_rc)): W^C comes from the simple complex roots,
// W_ic (W_rc) is the Weyl group of the imaginary (real) roots compact for x
// (for y), W^I (W^R) that of all imaginary (real) roots, and A (A_r) an
// elementary abelian 2-group given by subsets of the noncompact imaginary
// (real) roots orthogonal to 2rho_c. Root numbers are those of the root
// datum, which its dual shares; every list is held by value.
#pragma once

#include <vector>

#include "bitvector.h"
#include "cartanclass.h"
#include "constants.h"
#include "lietype.h"
#include "rootdata.h"
#include "size.h"
#include "weyl.h"

namespace kalvor {
namespace realweyl {

class RealWeyl {
 public:
  // The structure for the Cartan class cc of rd, x an adjoint fiber element
  // of cc's fiber and y one of its dual fiber; W (not owned) is rd's Weyl
  // group and must outlive the object. Throws std::length_error when a
  // 2-group would be built over more than 16 roots.
  RealWeyl(const cartanclass::CartanClass& cc, cartanclass::AdjointFiberElt x,
           cartanclass::AdjointFiberElt y, const rootdata::RootDatum& rd,
           const weyl::WeylGroup& W);

  void swap(RealWeyl& other) noexcept;

  const weyl::WeylGroup& weylGroup() const { return *d_W; }

  // The simple roots of the compact imaginary roots for x.
  const rootdata::RootList& compactImaginary() const { return d_compact; }
  // The positive noncompact imaginary roots for x orthogonal to 2rho_c.
  const rootdata::RootList& imaginaryOrthogonal() const {
    return d_imaginaryOrthogonal;
  }
  // A basis of A: each vector names a subset of imaginaryOrthogonal().
  const bitvector::BitVectorList<RANK_MAX>& imaginaryR() const {
    return d_imaginaryR;
  }
  const rootdata::RootList& simpleImaginary() const {
    return d_simpleImaginary;
  }
  // The simple roots of the real roots compact for y.
  const rootdata::RootList& compactReal() const { return d_compactReal; }
  const rootdata::RootList& realOrthogonal() const { return d_realOrthogonal; }
  // A basis of A_r: each vector names a subset of realOrthogonal().
  const bitvector::BitVectorList<RANK_MAX>& realR() const { return d_realR; }
  const rootdata::RootList& simpleReal() const { return d_simpleReal; }
  const rootdata::RootList& simpleComplex() const { return d_simpleComplex; }

  ulong32 numImaginaryR() const { return d_imaginaryR.size(); }
  ulong32 numRealR() const { return d_realR.size(); }

  const lietype::LieType& complexType() const { return d_complexType; }
  const lietype::LieType& imaginaryType() const { return d_imaginaryType; }
  const lietype::LieType& imaginaryCompactType() const {
    return d_imaginaryCompactType;
  }
  const lietype::LieType& realType() const { return d_realType; }
  const lietype::LieType& realCompactType() const { return d_realCompactType; }

 private:
  const weyl::WeylGroup* d_W;  // not owned
  rootdata::RootList d_compact;
  rootdata::RootList d_imaginaryOrthogonal;
  bitvector::BitVectorList<RANK_MAX> d_imaginaryR;
  rootdata::RootList d_simpleImaginary;
  rootdata::RootList d_compactReal;
  bitvector::BitVectorList<RANK_MAX> d_realR;
  rootdata::RootList d_simpleReal;
  rootdata::RootList d_simpleComplex;
  lietype::LieType d_complexType;
  lietype::LieType d_imaginaryType;
  lietype::LieType d_imaginaryCompactType;
  rootdata::RootList d_realOrthogonal;
  lietype::LieType d_realType;
  lietype::LieType d_realCompactType;
};

inline void swap(RealWeyl& a, RealWeyl& b) noexcept { a.swap(b); }

// Generating elements of each factor of a RealWeyl, as Weyl group elements
// built from reflection words of rd.
class RealWeylGenerators {
 public:
  // The generators of rw, which was built from cc and rd.
  RealWeylGenerators(const RealWeyl& rw, const cartanclass::CartanClass& cc,
                     const rootdata::RootDatum& rd);

  void swap(RealWeylGenerators& other) noexcept;

  const weyl::WeylGroup& weylGroup() const { return *d_W; }

  // s_a for a in the W_ic basis.
  const std::vector<weyl::WeylElt>& imaginaryCompact() const {
    return d_imaginaryCompact;
  }
  // Per generator of A the product of the reflections it names.
  const std::vector<weyl::WeylElt>& imaginaryR() const { return d_imaginaryR; }
  // s_a for a simple imaginary.
  const std::vector<weyl::WeylElt>& imaginary() const { return d_imaginary; }
  const std::vector<weyl::WeylElt>& realCompact() const {
    return d_realCompact;
  }
  const std::vector<weyl::WeylElt>& realR() const { return d_realR; }
  const std::vector<weyl::WeylElt>& real() const { return d_real; }
  // s_a s_theta(a) for a simple complex.
  const std::vector<weyl::WeylElt>& complex() const { return d_complex; }

 private:
  const weyl::WeylGroup* d_W;  // not owned
  std::vector<weyl::WeylElt> d_imaginaryCompact;
  std::vector<weyl::WeylElt> d_imaginaryR;
  std::vector<weyl::WeylElt> d_imaginary;
  std::vector<weyl::WeylElt> d_realCompact;
  std::vector<weyl::WeylElt> d_realR;
  std::vector<weyl::WeylElt> d_real;
  std::vector<weyl::WeylElt> d_complex;
};

inline void swap(RealWeylGenerators& a, RealWeylGenerators& b) noexcept {
  a.swap(b);
}

// c := |W^C| |W_ic| |W^R| 2^rank(A).
void realWeylSize(size::SizeType<signed char>& c, const RealWeyl& rw);
// c := |W^C| |W^I| |W_rc| 2^rank(A_r).
void dualRealWeylSize(size::SizeType<signed char>& c, const RealWeyl& rw);
// c := |W^C| |W_ic| |W_rc| 2^(rank(A) + rank(A_r)).
void blockStabilizerSize(size::SizeType<signed char>& c, const RealWeyl& rw);

}  // namespace realweyl
}  // namespace kalvor
