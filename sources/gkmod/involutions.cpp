#include "involutions.h"

#include <utility>

#include "bitmap.h"
#include "complexredgp.h"
#include "hashtable.h"
#include "matrix.h"
#include "rootdata.h"

namespace kalvor {
namespace involutions {

InvolutionSet::InvolutionSet(complexredgp::ComplexReductiveGroup& G)
    : InvolutionSet() {
  helper::Helper h(G);
  swap(h);
}

InvolutionSet::~InvolutionSet() = default;

void InvolutionSet::swap(InvolutionSet& other) noexcept {
  std::swap(d_size, other.d_size);
  std::swap(d_rank, other.d_rank);
  d_action.swap(other.d_action);
  d_cartan.swap(other.d_cartan);
  d_involution.swap(other.d_involution);
  d_dualInvolution.swap(other.d_dualInvolution);
}

ulong32 InvolutionSet::involutionNbr(const weyl::WeylElt& w,
                                     const weyl::WeylGroup& W) const {
  weyl::WeylWord ww;
  W.involutionOut(ww, w);
  ulong32 i = 0;
  for (const weyl::Generator s : ww) {
    if (s >= d_rank || i >= d_size) return UndefInvolution;
    i = d_action[s][i];
  }
  return i < d_size ? i : UndefInvolution;
}

namespace helper {

Helper::Helper(complexredgp::ComplexReductiveGroup& G) {
  G.fillCartan(G.quasisplit());
  d_size = G.numInvolutions();
  d_rank = static_cast<ulong32>(G.semisimpleRank());
  weylCorrelation(G);
  fill(G);
}

void Helper::fill(complexredgp::ComplexReductiveGroup& G) {
  const weyl::WeylGroup& W = G.weylGroup();
  fillInvolutions(W);
  fillDualInvolutions(W);
  fillCartan(G);
}

// The Weyl group of the transposed Cartan matrix has the same element bytes
// for corresponding elements; a simple reflection of it, read in W, is a
// simple reflection of W.
void Helper::weylCorrelation(const complexredgp::ComplexReductiveGroup& G) {
  matrix::Matrix<int> M;
  rootdata::cartanMatrix(M, G.rootDatum());
  M.transpose();
  const weyl::WeylGroup dW(M);
  const weyl::WeylGroup& W = G.weylGroup();
  for (ulong32 i = 0; i < d_rank; ++i) {
    const weyl::WeylElt e =
        dW.genIn(dW.toInternal(static_cast<weyl::Generator>(i)));
    d_correlation[i] = W.word(e)[0];
  }
}

void Helper::addInvolution(const weyl::WeylElt& w) {
  for (std::vector<ulong32>& a : d_action) a.push_back(UndefInvolution);
  d_involution.push_back(w);
  ++d_size;
}

void Helper::fillInvolutions(const weyl::WeylGroup& W) {
  const ulong32 expected = d_size;
  d_action.assign(d_rank, std::vector<ulong32>(expected, UndefInvolution));
  d_involution.assign(expected, weyl::Identity);
  if (expected == 0) addInvolution(weyl::Identity);

  // The involutions made while one length is processed: they are one step
  // longer, so none of them can be among the earlier ones.
  std::vector<weyl::TI_Entry> fresh;
  hashtable::HashTable<weyl::TI_Entry, ulong32> table(fresh);
  ulong32 next = 1;       // the next free number
  ulong32 freshBase = 1;  // the number of fresh[0]
  for (ulong32 k = 0; k < next; ++k) {
    if (k == freshBase) {
      fresh.clear();
      table = hashtable::HashTable<weyl::TI_Entry, ulong32>(fresh);
      freshBase = next;
    }
    for (ulong32 t = 0; t < d_rank; ++t) {
      if (d_action[t][k] != UndefInvolution) continue;
      const weyl::Generator s = static_cast<weyl::Generator>(t);
      weyl::WeylElt w = d_involution[k];
      W.leftMult(w, s);
      if (!W.hasTwistedCommutation(s, d_involution[k]))
        W.mult(w, W.twist()[s]);
      const ulong32 j = freshBase + table.match(w);
      if (j == next) {  // new
        if (next == d_size)
          addInvolution(w);  // more than the class data said
        else
          d_involution[next] = w;
        ++next;
      }
      d_action[t][k] = j;
      d_action[t][j] = k;
    }
  }

  // Fewer than the class data said: keep what was found.
  d_size = next;
  d_involution.resize(next);
  for (std::vector<ulong32>& a : d_action) a.resize(next);
}

void Helper::fillDualInvolutions(const weyl::WeylGroup& W) {
  d_dualInvolution.assign(d_size, weyl::Identity);
  for (ulong32 i = 0; i < d_size; ++i) {
    weyl::WeylElt v = W.longest();
    W.mult(v, W.translation(d_involution[i], W.twist()));
    d_dualInvolution[i] = W.translation(W.inverse(v), d_correlation);
  }
}

void Helper::fillCartan(const complexredgp::ComplexReductiveGroup& G) {
  const weyl::WeylGroup& W = G.weylGroup();
  d_cartan.assign(d_size, 0);
  bitmap::BitMap seen(d_size);
  std::vector<ulong32> stack;
  std::vector<ulong32> members;
  for (ulong32 c = 0; c < G.numCartanClasses(); ++c) {
    const ulong32 i0 = involutionNbr(G.twistedInvolution(c), W);
    if (i0 == UndefInvolution || seen.isElement(i0)) continue;
    // The class of c: the orbit of i0 under the twisted conjugations.
    members.clear();
    stack.assign(1, i0);
    seen.insert(i0);
    while (!stack.empty()) {
      const ulong32 i = stack.back();
      stack.pop_back();
      members.push_back(i);
      for (ulong32 t = 0; t < d_rank; ++t) {
        const weyl::Generator s = static_cast<weyl::Generator>(t);
        if (W.hasTwistedCommutation(s, d_involution[i])) continue;
        const ulong32 j = d_action[t][i];
        if (!seen.isElement(j)) {
          seen.insert(j);
          stack.push_back(j);
        }
      }
    }
    for (const ulong32 i : members) d_cartan[i] = c;
  }
}

}  // namespace helper
}  // namespace involutions
}  // namespace kalvor
