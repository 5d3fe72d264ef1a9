// The twisted involutions of an inner class, numbered, with the action of
// the simple reflections on them.
//
// Number 0 is the identity; numbers grow with the involution length and,
// within one length, follow a breadth-first walk (the involutions of the
// previous length in number order, generators in increasing order). The
// action of generator s on w is s.w when s.w = w.twist(s) (a Cayley type
// step) and s.w.twist(s) otherwise; the table is symmetric, action(s,
// action(s, i)) = i. Each involution also carries its Cartan class and its
// counterpart in the dual Weyl group.
#pragma once

#include <vector>

#include "constants.h"
#include "weyl.h"

namespace kalvor {

namespace complexredgp {
class ComplexReductiveGroup;
}

namespace involutions {

// An action not yet known (during construction).
constexpr ulong32 UndefInvolution = constants::ulongMax;

class InvolutionSet {
 public:
  // The empty set: size 0, rank 0.
  InvolutionSet() : d_size(0), d_rank(0) {}
  // All twisted involutions of the inner class G; enumerates every Cartan
  // class of G first.
  explicit InvolutionSet(complexredgp::ComplexReductiveGroup& G);
  virtual ~InvolutionSet();

  InvolutionSet(const InvolutionSet&) = default;
  InvolutionSet(InvolutionSet&&) noexcept = default;
  InvolutionSet& operator=(const InvolutionSet&) = default;
  InvolutionSet& operator=(InvolutionSet&&) noexcept = default;

  void swap(InvolutionSet& other) noexcept;

  ulong32 size() const { return d_size; }
  ulong32 rank() const { return d_rank; }
  // The number of the image of involution i under generator s.
  ulong32 action(weyl::Generator s, ulong32 i) const { return d_action[s][i]; }
  // The CartanNbr of involution i.
  ulong32 cartan(ulong32 i) const { return d_cartan[i]; }
  const weyl::WeylElt& involution(ulong32 i) const { return d_involution[i]; }
  // (w0 . twist(w_i))^-1 in the generators of the dual Weyl group.
  const weyl::WeylElt& dualInvolution(ulong32 i) const {
    return d_dualInvolution[i];
  }

  // The number of the twisted involution w of W (the group's Weyl group),
  // following its reduction from the identity; UndefInvolution when the
  // walk leaves the table.
  ulong32 involutionNbr(const weyl::WeylElt& w, const weyl::WeylGroup& W) const;

 protected:
  ulong32 d_size;
  ulong32 d_rank;
  std::vector<std::vector<ulong32>> d_action;  // per generator
  std::vector<ulong32> d_cartan;
  std::vector<weyl::WeylElt> d_involution;
  std::vector<weyl::WeylElt> d_dualInvolution;
};

inline void swap(InvolutionSet& a, InvolutionSet& b) noexcept { a.swap(b); }

namespace helper {

// Builds the tables of an InvolutionSet.
class Helper : public InvolutionSet {
 public:
  // Enumerates every Cartan class of G (through the quasisplit form), then
  // fills all tables.
  explicit Helper(complexredgp::ComplexReductiveGroup& G);

  // Fills the involutions, their duals and their classes again.
  void fill(complexredgp::ComplexReductiveGroup& G);

  // Entry i: the generator of the group's Weyl group corresponding to
  // generator i of the dual Weyl group.
  const weyl::WeylInterface& correlation() const { return d_correlation; }

 private:
  void weylCorrelation(const complexredgp::ComplexReductiveGroup& G);
  void fillInvolutions(const weyl::WeylGroup& W);
  void fillDualInvolutions(const weyl::WeylGroup& W);
  void fillCartan(const complexredgp::ComplexReductiveGroup& G);

  // Appends w as a new involution, with all its actions unknown.
  void addInvolution(const weyl::WeylElt& w);

  weyl::WeylInterface d_correlation;
};

}  // namespace helper
}  // namespace involutions
}  // namespace kalvor
