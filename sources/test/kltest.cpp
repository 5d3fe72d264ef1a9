/*
 * Tests computed block and K\G/B data against identities. dualityVerify builds an alternating sum
 * of polynomial products, one length at a time, from two filled contexts and stops at the first
 * nonzero result. checkBasePoint lists the twisted involutions, lets assignPoints carry each
 * usable starting element up that list, and prints the last table of points only if no start
 * failed. Both rely on numberings in which shorter elements come first.
 */
#include "kltest.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <vector>

#include "blocks.h"
#include "gradings.h"
#include "ioutils.h"
#include "klsupport.h"
#include "polynomials.h"
#include "prettyprint.h"
#include "weyl.h"

namespace kalvor {
namespace kltest {

namespace {

typedef blocks::BlockElt BlockElt;

// Twisted involutions by involution length, then Weyl length, then bytes.
class InvolutionCompare {
 public:
  explicit InvolutionCompare(const weyl::WeylGroup& W) : d_W(W) {}

  // The final comparison separates involutions of equal lengths, so that the binary search in
  // assignPoints can find one exact element.
  bool operator()(const weyl::WeylElt& a, const weyl::WeylElt& b) const {
    const ulong32 ia = d_W.involutionLength(a);
    const ulong32 ib = d_W.involutionLength(b);
    if (ia != ib) return ia < ib;
    const ulong32 la = d_W.length(a);
    const ulong32 lb = d_W.length(b);
    if (la != lb) return la < lb;
    return a < b;
  }

 private:
  const weyl::WeylGroup& d_W;  // not owned
};

// The twisted involutions of kgb, each once, in element order (the
// elements of one involution are contiguous).
void involutionList(std::vector<weyl::WeylElt>& list, const kgb::KGB& kgb) {
  list.clear();
  for (kgb::KGBElt x = 0; x < kgb.size(); ++x)
    if (list.empty() || kgb.involution(x) != list.back())
      list.push_back(kgb.involution(x));
}

std::ostream& printBasePts(std::ostream& strm,
                           const std::vector<weyl::WeylElt>& list,
                           const std::vector<kgb::KGBElt>& points,
                           const kgb::KGB& kgb) {
  const weyl::WeylGroup& W = kgb.weylGroup();
  for (std::size_t i = 0; i < list.size(); ++i) {
    strm << "(";
    prettyprint::printWeylElt(strm, list[i], W);
    strm << ",";
    prettyprint::printInvolution(strm, list[i], W);
    strm << ",";
    // No starting element passed: nothing was assigned.
    if (i < points.size() && points[i] != kgb::UndefKGB)
      strm << points[i];
    else
      strm << "*";
    strm << ")" << std::endl;
  }
  return strm;
}

bool hasCompactSimpleRoot(const kgb::KGB& kgb, kgb::KGBElt x) {
  for (weyl::Generator s = 0; s < kgb.rank(); ++s)
    if (kgb.status(s, x) == gradings::Status::ImaginaryCompact) return true;
  return false;
}

// Assigns points along descents from points[0]; false on a missing Cayley
// transform, a conflict, or a shorter involution without a point (absent
// from list when kgb covers only some Cartan classes).
bool assignPoints(std::vector<kgb::KGBElt>& points,
                  const std::vector<weyl::WeylElt>& list,
                  const kgb::KGB& kgb) {
  const weyl::WeylGroup& W = kgb.weylGroup();
  const InvolutionCompare comp(W);
  // points[0] comes from the caller. The list order puts the shorter involution v before w, so its
  // point is settled when w is reached.
  for (std::size_t j = 1; j < list.size(); ++j) {
    const weyl::WeylElt& w = list[j];
    for (weyl::Generator s = 0; s < kgb.rank(); ++s) {
      if (!W.hasDescent(s, w)) continue;
      weyl::WeylElt v = w;
      const bool commutes = W.hasTwistedCommutation(s, w);
      // With twisted commutation, v = s w is already a twisted involution; otherwise the right
      // factor twist(s) is needed too. The way back up to w is a Cayley transform in the first
      // case and a cross action in the second.
      W.leftMult(v, s);
      if (!commutes) W.mult(v, W.twist()[s]);
      // The search is valid only if list, built in element order, is also sorted by comp.
      const std::size_t k =
          std::lower_bound(list.begin(), list.end(), v, comp) - list.begin();
      if (k == list.size() || list[k] != v || points[k] == kgb::UndefKGB)
        return false;
      const kgb::KGBElt b =
          commutes ? kgb.cayley(s, points[k]) : kgb.cross(s, points[k]);
      if (b == kgb::UndefKGB) return false;
      // The first descent sets the point; each further descent must lead to the same one.
      if (points[j] == kgb::UndefKGB)
        points[j] = b;
      else if (points[j] != b)
        return false;
    }
  }
  return true;
}

}  // namespace

bool dualityVerify(const kl::KLContext& klc, const kl::KLContext& dual_klc) {
  const blocks::Block& B = klc.block();
  const blocks::Block& dB = dual_klc.block();
  const std::vector<BlockElt>& L = klc.support().lengthLess();
  const std::vector<BlockElt>& dL = dual_klc.support().lengthLess();

  const std::vector<BlockElt> dm = blocks::dual_map(B, dB);
  // The inverse of dm: pi[j] is the block element whose dual is j.
  const setutils::Permutation pi(setutils::Permutation(dm.begin(), dm.end()),
                                 1);

  for (BlockElt x = 0; x < klc.size(); ++x) {
    const BlockElt c = dL[dB.length(dm[x])];
    const long lx = static_cast<long>(B.length(x));
    for (BlockElt j = 0; j < c; ++j) {
      const BlockElt y = pi[j];
      kl::KLPol Q = klc.klPol(x, y);
      // Each step turns Q into S - Q, which alternates the signs: if y is two longer than x, Q
      // goes from P(x,y) to S - P(x,y), and the last subtraction gives P'(j, dm[x]) - S + P(x,y).
      // The lengths are signed so that a y of length 0 starts k at -1 and skips the loop.
      for (long k = static_cast<long>(B.length(y)) - 1; k > lx; --k) {
        kl::KLPol S;
        // L[k] is the number of elements shorter than k, so this range holds those of length
        // exactly k.
        for (BlockElt z = L[k]; z < L[k + 1]; ++z)
          S += klc.klPol(x, z) * dual_klc.klPol(j, dm[z]);
        Q.subtract_from(S);
      }
      Q.subtract_from(dual_klc.klPol(j, dm[x]));
      if (!Q.isZero()) {
        std::cerr << "at (" << x << "," << j << "), non-zero entry :";
        prettyprint::printPol(std::cerr, Q, "q") << std::endl;
        return false;
      }
    }
  }
  return true;
}

void dualityPermutation(setutils::Permutation&, const kl::KLContext&) {}

bool checkBasePoint(const kgb::KGB& kgb) {
  std::vector<weyl::WeylElt> list;
  involutionList(list, kgb);

  std::vector<kgb::KGBElt> points;
  for (kgb::KGBElt i = 0; i < kgb.size() && kgb.length(i) == 0; ++i) {
    if (hasCompactSimpleRoot(kgb, i)) continue;
    // A fresh table for each start keeps points of an earlier start from counting as conflicts.
    points.assign(list.size(), kgb::UndefKGB);
    points[0] = i;
    if (!assignPoints(points, list, kgb)) return false;
  }

  ioutils::OutputFile file;
  printBasePts(file, list, points, kgb);
  return true;
}

}  // namespace kltest
}  // namespace kalvor
