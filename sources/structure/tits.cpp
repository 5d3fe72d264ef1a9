#include "tits.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "latticetypes.h"

namespace kalvor {
namespace tits {

namespace {

// The twist after checking that it permutes the simple roots; the Weyl
// group reads it as a map of generators.
const weyl::WeylInterface& checkedTwist(const weyl::WeylInterface& twist,
                                        ulong32 semisimpleRank) {
  for (ulong32 s = 0; s < semisimpleRank; ++s)
    if (twist[s] >= semisimpleRank)
      throw std::invalid_argument(
          "TitsGroup: the involution does not permute the simple roots");
  return twist;
}

// Calls f with the letters (outside numbering) of the reduced word of w
// that WeylGroup::word gives, from the last to the first, without building
// the word.
template <typename F>
void forLettersBackward(const weyl::WeylGroup& W, const weyl::WeylElt& w,
                        F f) {
  for (unsigned j = W.rank(); j-- > 0;) {
    const weyl::WeylWord& row = W.transducer(j).word(w[j]);
    for (std::size_t k = row.size(); k-- > 0;) f(W.toOutside(row[k]));
  }
}

// The same from the first letter to the last.
template <typename F>
void forLettersForward(const weyl::WeylGroup& W, const weyl::WeylElt& w,
                       F f) {
  for (unsigned j = 0; j < W.rank(); ++j)
    for (const weyl::Generator a : W.transducer(j).word(w[j]))
      f(W.toOutside(a));
}

}  // namespace

TitsGroup::TitsGroup(const rootdata::RootDatum& rd,
                     const matrix::Matrix<int>& tau)
    : d_twist(checkedTwist(makeTwist(tau, rd), rd.semisimpleRank())),
      d_weyl(new weyl::WeylGroup(rd.cartanMatrix(), &d_twist)),
      d_rank(rd.rank()) {
  const ulong32 l = rd.semisimpleRank();
  d_simpleRoot.reserve(l);
  d_simpleCoroot.reserve(l);
  for (ulong32 s = 0; s < l; ++s) {
    d_simpleRoot.push_back(TorusPart(rd.root(rd.simpleRootNbr(s))));
    d_simpleCoroot.push_back(TorusPart(rd.coroot(rd.simpleRootNbr(s))));
  }
}

void TitsGroup::sigma_mult(weyl::Generator s, TitsElt& a) const {
  reflect(a.torusPart(), s);
  if (d_weyl->leftMult(a.weylPart(), s) < 0) a.torusPart() += d_simpleCoroot[s];
}

// sigma_s^-1 = m_s . sigma_s = sigma_s . m_s.
void TitsGroup::sigma_inv_mult(weyl::Generator s, TitsElt& a) const {
  reflect(a.torusPart(), s);
  if (d_weyl->leftMult(a.weylPart(), s) > 0) a.torusPart() += d_simpleCoroot[s];
}

// When ws is shorter than w = (ws).s, sigma_w . sigma_s = sigma_(ws) . m_s,
// and m_s moves to the left across sigma_(ws).
void TitsGroup::mult_sigma(TitsElt& a, weyl::Generator s) const {
  if (d_weyl->mult(a.weylPart(), s) < 0)
    a.torusPart() += pull_across(a.weylPart(), d_simpleCoroot[s]);
}

void TitsGroup::mult_sigma_inv(TitsElt& a, weyl::Generator s) const {
  if (d_weyl->mult(a.weylPart(), s) > 0)
    a.torusPart() += pull_across(a.weylPart(), d_simpleCoroot[s]);
}

TitsElt TitsGroup::prod(const TitsElt& a, TitsElt b) const {
  forLettersBackward(*d_weyl, a.weylPart(),
                     [&](weyl::Generator s) { sigma_mult(s, b); });
  b.torusPart() += a.torusPart();
  return b;
}

// The last letter of the word of w is the first factor x crosses.
TorusPart TitsGroup::pull_across(const weyl::WeylElt& w, TorusPart x) const {
  forLettersBackward(*d_weyl, w, [&](weyl::Generator s) { reflect(x, s); });
  return x;
}

TorusPart TitsGroup::push_across(TorusPart x, const weyl::WeylElt& w) const {
  forLettersForward(*d_weyl, w, [&](weyl::Generator s) { reflect(x, s); });
  return x;
}

weyl::WeylInterface makeTwist(const matrix::Matrix<int>& tau,
                              const rootdata::RootDatum& rd) {
  const latticetypes::WeightList sr(rd.beginSimpleRoot(), rd.endSimpleRoot());
  const ulong32 l = static_cast<ulong32>(sr.size());

  weyl::WeylInterface twist;
  for (ulong32 i = 0; i < RANK_MAX; ++i)
    twist[i] = static_cast<weyl::Generator>(i);

  latticetypes::LatticeElt v(rd.rank());
  for (ulong32 i = 0; i < l; ++i) {
    std::fill(v.begin(), v.end(), 0);
    tau.apply(v, sr[i]);
    ulong32 j = 0;
    while (j < l && sr[j] != v) ++j;
    twist[i] = static_cast<weyl::Generator>(j);
  }
  return twist;
}

}  // namespace tits
}  // namespace kalvor
