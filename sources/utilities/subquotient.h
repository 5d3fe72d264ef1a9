// Subspaces and subquotients of (Z/2)^rank in canonical form.
//
// A Subspace keeps the rank of its ambient space, its basis in normal form
// (reduced, sorted by increasing pivot; unique for the subspace) and its
// support, the set of pivots. A Subquotient V/W keeps the subspaces V and W
// (W inside V) and its relative support: the indices k in V's basis of the
// vectors whose pivot is not a pivot of W. The images of those vectors, by
// increasing index, are the canonical basis of V/W; an element of V/W is
// written as the word of its coordinates in that basis. The coordinates of
// x in V are: its representative modulo W, sliced by V's support (giving its
// coordinates in V's basis), sliced by the relative support.
#pragma once

#include <cassert>
#include <utility>

#include "bitset.h"
#include "bitvector.h"
#include "constants.h"

namespace kalvor {
namespace subquotient {

template <unsigned n>
class Subspace {
 public:
  // The zero subspace of (Z/2)^0.
  Subspace() : d_rank(0) {}
  // The span of list in (Z/2)^rank (rank <= n). Zero and dependent vectors
  // of list disappear.
  Subspace(const bitvector::BitVectorList<n>& list, ulong32 rank);

  ulong32 rank() const { return d_rank; }
  ulong32 dimension() const { return static_cast<ulong32>(d_basis.size()); }
  const bitvector::BitVectorList<n>& basis() const { return d_basis; }
  const bitvector::BitVector<n>& basis(ulong32 k) const { return d_basis[k]; }
  const bitset::BitSet<n>& support() const { return d_support; }

  // w := the canonical representative of v modulo the subspace: the element
  // of v + subspace that is zero on the support, of v's size. w may be v.
  void representative(bitvector::BitVector<n>& w,
                      const bitvector::BitVector<n>& v) const {
    bitvector::BitVector<n> c = v;
    c.slice(d_support);  // v's coordinates at the pivots, in pivot order
    bitvector::BitVector<n> u(v.size());
    bitvector::combination(u, d_basis, c.data());
    w = v + u;
  }

  // Replaces the subspace by its image under r, which maps (Z/2)^rank to
  // (Z/2)^(rows of r); the rank becomes r's row count.
  void apply(const bitvector::BitMatrix<n>& r);

  void swap(Subspace& s) noexcept {
    std::swap(d_rank, s.d_rank);
    d_basis.swap(s.d_basis);
    d_support.swap(s.d_support);
  }

 private:
  ulong32 d_rank;
  bitvector::BitVectorList<n> d_basis;
  bitset::BitSet<n> d_support;
};

template <unsigned n>
void swap(Subspace<n>& a, Subspace<n>& b) noexcept {
  a.swap(b);
}

template <unsigned n>
class Subquotient {
 public:
  Subquotient() {}
  // V/W for the spans of V and W in (Z/2)^rank; span(W) must lie inside
  // span(V), which is not verified.
  Subquotient(const bitvector::BitVectorList<n>& V,
              const bitvector::BitVectorList<n>& W, ulong32 rank);

  const Subspace<n>& space() const { return d_space; }
  const Subspace<n>& subspace() const { return d_subspace; }
  const bitset::BitSet<n>& relSupport() const { return d_relSupport; }
  ulong32 rank() const { return d_space.rank(); }
  ulong32 dimension() const { return d_relSupport.count(); }

  void swap(Subquotient& s) noexcept {
    d_space.swap(s.d_space);
    d_subspace.swap(s.d_subspace);
    d_relSupport.swap(s.d_relSupport);
  }

 private:
  Subspace<n> d_space;
  Subspace<n> d_subspace;
  bitset::BitSet<n> d_relSupport;
};

template <unsigned n>
void swap(Subquotient<n>& a, Subquotient<n>& b) noexcept {
  a.swap(b);
}

// m := the matrix, in the canonical bases, of the map source -> dest induced
// by r, which maps the ambient space of source to that of dest and must send
// source's V into dest's V and source's W into dest's W (not verified). The
// result has dim(dest) rows and dim(source) columns.
template <unsigned n>
void subquotientMap(bitvector::BitMatrix<n>& m, const Subquotient<n>& source,
                    const Subquotient<n>& dest,
                    const bitvector::BitMatrix<n>& r);

// Implementations.

template <unsigned n>
Subspace<n>::Subspace(const bitvector::BitVectorList<n>& list, ulong32 rank)
    : d_rank(rank), d_basis(list) {
  assert(rank <= n);
  bitvector::normalize(d_support, d_basis);
}

template <unsigned n>
void Subspace<n>::apply(const bitvector::BitMatrix<n>& r) {
  bitvector::BitVectorList<n> image(d_basis);
  for (bitvector::BitVector<n>& v : image) r.apply(v, v);
  Subspace<n> s(image, r.numRows());
  swap(s);
}

template <unsigned n>
Subquotient<n>::Subquotient(const bitvector::BitVectorList<n>& V,
                            const bitvector::BitVectorList<n>& W,
                            ulong32 rank)
    : d_space(V, rank), d_subspace(W, rank) {
  d_relSupport = d_space.support() & ~d_subspace.support();
  d_relSupport.slice(d_space.support());  // pivots to indices in V's basis
}

template <unsigned n>
void subquotientMap(bitvector::BitMatrix<n>& m, const Subquotient<n>& source,
                    const Subquotient<n>& dest,
                    const bitvector::BitMatrix<n>& r) {
  m.resize(dest.dimension(), 0);
  for (unsigned k : source.relSupport()) {
    bitvector::BitVector<n> v;
    r.apply(v, source.space().basis(k));
    dest.subspace().representative(v, v);
    v.slice(dest.space().support());
    v.slice(dest.relSupport());
    m.addColumn(v.data());
  }
}

}  // namespace subquotient
}  // namespace kalvor
