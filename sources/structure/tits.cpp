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
  const weyl::WeylWord ww = d_weyl->word(a.weylPart());
  for (std::size_t i = ww.size(); i-- > 0;) sigma_mult(ww[i], b);
  b.torusPart() += a.torusPart();
  return b;
}

// The last letter of the word of w is the first factor x crosses.
TorusPart TitsGroup::pull_across(const weyl::WeylElt& w, TorusPart x) const {
  const weyl::WeylWord ww = d_weyl->word(w);
  for (std::size_t i = ww.size(); i-- > 0;) reflect(x, ww[i]);
  return x;
}

TorusPart TitsGroup::push_across(TorusPart x, const weyl::WeylElt& w) const {
  const weyl::WeylWord ww = d_weyl->word(w);
  for (const weyl::Generator s : ww) reflect(x, s);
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
