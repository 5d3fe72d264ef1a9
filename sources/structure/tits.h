// The Tits group of an inner class.
//
// The Tits group extends the Weyl group W by T(2), the elements of order
// dividing 2 of the complex torus: the coweight lattice mod 2. Every element
// is t.sigma_w in exactly one way, t in T(2) and sigma_w = sigma_(s_1) ...
// sigma_(s_k) for the reduced word s_1 ... s_k of w that the Weyl group
// returns. The operations rest on three relations for a simple root s:
//   sigma_s . t . sigma_s^-1 = s(t) = t + <t, alpha_s> m_s,
//   sigma_s . sigma_s = m_s, the simple coroot of s mod 2,
//   sigma_s . sigma_w = sigma_(sw) when l(sw) > l(w).
// TitsGroup holds the simple roots and coroots mod 2 and owns the Weyl group
// of the inner class, built with the twist (the permutation of the simple
// roots by the distinguished involution). Generators are in the outside
// numbering (the simple-root order of the root datum). The operations on
// elements allocate nothing.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "bitvector.h"
#include "constants.h"
#include "matrix.h"
#include "rootdata.h"
#include "weyl.h"

namespace kalvor {
namespace tits {

// An element of T(2): coordinate i is coordinate i of a coweight mod 2.
typedef bitvector::BitVector<RANK_MAX> TorusPart;

// The element t.sigma_w, a plain value. Its operations are members of
// TitsGroup.
class TitsElt {
 public:
  // sigma_w, with the zero torus part of the given size (the rank).
  explicit TitsElt(ulong32 rank, const weyl::WeylElt& w = weyl::Identity)
      : d_t(rank), d_w(w) {}
  TitsElt(const TorusPart& t, const weyl::WeylElt& w) : d_t(t), d_w(w) {}

  const TorusPart& torusPart() const { return d_t; }
  TorusPart& torusPart() { return d_t; }
  const weyl::WeylElt& weylPart() const { return d_w; }
  weyl::WeylElt& weylPart() { return d_w; }

  // Equal torus parts (sizes included) and Weyl parts.
  bool operator==(const TitsElt& a) const {
    return d_w == a.d_w && d_t == a.d_t;
  }
  bool operator!=(const TitsElt& a) const { return !(*this == a); }

  void swap(TitsElt& a) noexcept {
    d_t.swap(a.d_t);
    std::swap(d_w, a.d_w);
  }

 private:
  TorusPart d_t;
  weyl::WeylElt d_w;
};

inline void swap(TitsElt& a, TitsElt& b) noexcept { a.swap(b); }

// A Tits element as the entry type of hashtable::HashTable. Two entries are
// equal when their Weyl parts and torus coordinate words are; the sizes of
// the torus parts are not compared.
class TE_Entry : public TitsElt {
 public:
  TE_Entry(const TitsElt& a) : TitsElt(a) {}

  // (the Weyl part's TI_Entry hash + the torus word) reduced below modulus,
  // a power of two.
  unsigned hashCode(unsigned modulus) const {
    const unsigned h = weyl::TI_Entry(weylPart()).hashCode(modulus) +
                       torusPart().data().to_ulong();
    return h & (modulus - 1);
  }

  bool operator==(const TE_Entry& e) const {
    return weylPart() == e.weylPart() &&
           torusPart().data() == e.torusPart().data();
  }
  bool operator!=(const TE_Entry& e) const { return !(*this == e); }
};

class TitsGroup {
 public:
  // The Tits group of rd with the distinguished involution tau (rank x rank,
  // on rd's weight lattice). Throws std::invalid_argument when tau does not
  // permute the simple roots.
  TitsGroup(const rootdata::RootDatum& rd, const matrix::Matrix<int>& tau);

  TitsGroup(const TitsGroup&) = delete;
  TitsGroup& operator=(const TitsGroup&) = delete;

  const weyl::WeylGroup& weylGroup() const { return *d_weyl; }
  // The size of every torus part.
  ulong32 rank() const { return d_rank; }
  // The simple root to which the distinguished involution sends s.
  weyl::Generator twist(weyl::Generator s) const { return d_twist[s]; }
  // Simple root s mod 2.
  const TorusPart& simpleRoot(weyl::Generator s) const {
    return d_simpleRoot[s];
  }
  // m_s: simple coroot s mod 2.
  const TorusPart& simpleCoroot(weyl::Generator s) const {
    return d_simpleCoroot[s];
  }

  // a := sigma_s . a.
  void sigma_mult(weyl::Generator s, TitsElt& a) const;
  // a := sigma_s^-1 . a.
  void sigma_inv_mult(weyl::Generator s, TitsElt& a) const;
  // a := a . sigma_s.
  void mult_sigma(TitsElt& a, weyl::Generator s) const;
  // a := a . sigma_s^-1.
  void mult_sigma_inv(TitsElt& a, weyl::Generator s) const;

  // a . b.
  TitsElt prod(const TitsElt& a, TitsElt b) const;

  // w(x): sigma_w . x = w(x) . sigma_w.
  TorusPart pull_across(const weyl::WeylElt& w, TorusPart x) const;
  // w^-1(x): x . sigma_w = sigma_w . w^-1(x).
  TorusPart push_across(TorusPart x, const weyl::WeylElt& w) const;

 private:
  // x := s(x).
  void reflect(TorusPart& x, weyl::Generator s) const {
    if (bitvector::scalarProduct(x, d_simpleRoot[s])) x += d_simpleCoroot[s];
  }

  weyl::WeylInterface d_twist;
  std::unique_ptr<weyl::WeylGroup> d_weyl;
  ulong32 d_rank;
  std::vector<TorusPart> d_simpleRoot;
  std::vector<TorusPart> d_simpleCoroot;
};

// The twist of tau: entry i is the index of the simple root tau sends simple
// root i to, or the number of simple roots when tau(simple root i) is not a
// simple root. Entries from the number of simple roots on are the identity.
weyl::WeylInterface makeTwist(const matrix::Matrix<int>& tau,
                              const rootdata::RootDatum& rd);

}  // namespace tits
}  // namespace kalvor
