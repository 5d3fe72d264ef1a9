#include "blocks.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "complexredgp.h"
#include "error.h"
#include "realredgp.h"
#include "tags.h"

namespace kalvor {
namespace blocks {

namespace {

typedef descents::DescentStatus DS;
typedef bruhat::BruhatOrder::Hasse Hasse;

// c[i] = the generator of W that corresponds to generator i of dW: the
// element of a simple reflection of dW, read in W, is a simple reflection.
weyl::WeylInterface correlation(const weyl::WeylGroup& W,
                                const weyl::WeylGroup& dW) {
  weyl::WeylInterface c;
  const ulong32 r = W.rank();
  for (ulong32 i = 0; i < r; ++i) {
    const weyl::WeylWord ww =
        W.word(dW.genIn(dW.toInternal(static_cast<weyl::Generator>(i))));
    c[i] = ww[0];
  }
  return c;
}

// The descent status of (x, y), x in kgb and y in the dual set dual_kgb.
DS descents(kgb::KGBElt x, kgb::KGBElt y, const kgb::KGB& kgb,
            const kgb::KGB& dual_kgb) {
  DS d;
  for (ulong32 t = 0; t < kgb.rank(); ++t) {
    const weyl::Generator s = static_cast<weyl::Generator>(t);
    const gradings::Status::Value a = kgb.status(s, x);
    if (a == gradings::Status::Complex)
      d.set(s, kgb.isDescent(s, x) ? DS::ComplexDescent : DS::ComplexAscent);
    else if (a == gradings::Status::ImaginaryNoncompact)
      d.set(s, kgb.cross(s, x) == x ? DS::ImaginaryTypeII
                                    : DS::ImaginaryTypeI);
    else if (dual_kgb.status(s, y) == gradings::Status::ImaginaryNoncompact)
      d.set(s, dual_kgb.cross(s, y) == y ? DS::RealTypeI : DS::RealTypeII);
    else
      d.set(s, a == gradings::Status::Real ? DS::RealNonparity
                                           : DS::ImaginaryCompact);
  }
  return d;
}

RankFlags wordSupport(const weyl::WeylGroup& W, const weyl::WeylElt& w) {
  RankFlags f;
  for (const weyl::Generator s : W.word(w)) f.set(s);
  return f;
}

// Adds to S the elements reached from the members of L by an ascent
// through s that is not a real nonparity one.
void insertAscents(std::vector<BlockElt>& S, const std::vector<ulong32>& L,
                   weyl::Generator s, const Block& B) {
  for (const BlockElt w : L) switch (B.descentValue(s, w)) {
      case DS::ComplexAscent:
        S.push_back(B.cross(s, w));
        break;
      case DS::ImaginaryTypeI:
        S.push_back(B.cayley(s, w).first);
        break;
      case DS::ImaginaryTypeII:
        S.push_back(B.cayley(s, w).first);
        S.push_back(B.cayley(s, w).second);
        break;
      default:
        break;
    }
}

// The covers of every element, each list from the first strict good
// descent and the finished list of one shorter element.
void makeHasse(Hasse& H, const Block& B) {
  const ulong32 n = B.size();
  H.assign(n, std::vector<ulong32>());
  std::vector<BlockElt> S;
  for (BlockElt z = 0; z < n; ++z) {
    S.clear();
    const weyl::Generator s = B.firstStrictGoodDescent(z);
    if (s < B.rank()) {
      if (B.descentValue(s, z) == DS::ComplexDescent) {
        const BlockElt z1 = B.cross(s, z);
        S.push_back(z1);
        insertAscents(S, H[z1], s, B);
      } else {  // r1
        const BlockEltPair& p = B.cayley(s, z);
        S.push_back(p.first);
        S.push_back(p.second);
        if (p.first != UndefBlock) insertAscents(S, H[p.first], s, B);
      }
    } else {
      for (ulong32 j = 0; j < B.rank(); ++j) {
        const weyl::Generator t = static_cast<weyl::Generator>(j);
        if (B.descentValue(t, z) == DS::RealTypeII)
          S.push_back(B.cayley(t, z).first);
      }
    }
    std::sort(S.begin(), S.end());
    S.erase(std::unique(S.begin(), S.end()), S.end());
    // Transforms outside a small block's K\G/B sets sort last.
    if (!S.empty() && S.back() == UndefBlock) S.pop_back();
    H[z].assign(S.begin(), S.end());
  }
}

}  // namespace

Block::Block(complexredgp::ComplexReductiveGroup& G, unsigned rf,
             unsigned drf, bool select)
    : d_realForm(rf),
      d_dualRealForm(drf),
      d_rank(G.semisimpleRank()),
      d_weylGroup(&G.weylGroup()),
      d_xSize(0),
      d_ySize(0),
      d_cross(d_rank),
      d_cayley(d_rank),
      d_state(0) {
  // Destroyed in the opposite order: dual real group, dual group, real group.
  realredgp::RealReductiveGroup G_R(G, rf);
  complexredgp::ComplexReductiveGroup dG(G, tags::DualTag());
  realredgp::RealReductiveGroup dG_R(dG, drf);
  dG_R.fillCartan();

  generate(G_R, dG_R, select);
  fillInvolutionSupports();
}

Block::~Block() = default;

void Block::generate(realredgp::RealReductiveGroup& G_R,
                     realredgp::RealReductiveGroup& dG_R, bool select) {
  // Empty selections (capacity 0) ask for the full K\G/B sets.
  bitmap::BitMap cartans;
  bitmap::BitMap dual_cartans;
  if (select) {
    cartans = common_Cartans(G_R, dG_R);
    dual_cartans = common_Cartans(dG_R, G_R);
  }
  const kgb::KGB kgb(G_R, cartans);
  const kgb::KGB dual_kgb(dG_R, dual_cartans);

  const weyl::WeylInterface c = correlation(weylGroup(), dual_kgb.weylGroup());
  d_xSize = kgb.size();
  d_ySize = dual_kgb.size();
  fillElements(kgb, dual_kgb, c,
               G_R.complexGroup().blockSize(d_realForm, d_dualRealForm));
  fillTransforms(kgb, dual_kgb);
}

void Block::fillElements(const kgb::KGB& kgb, const kgb::KGB& dual_kgb,
                         const weyl::WeylInterface& c, std::size_t expected) {
  d_x.reserve(expected);
  d_y.reserve(expected);
  d_descent.reserve(expected);
  d_length.reserve(expected);
  d_cartan.reserve(expected);
  d_involution.reserve(expected);
  d_firstElement.reserve(d_xSize + 1);

  // The dual involutions of the tau packets, in packet order. For a
  // twisted involution w, (w0 . twist(w))^-1 = w . w0, so the dual of a
  // packet reached from a shorter one by a complex cross action s.w.twist(s)
  // is c(s) . dual(w) . c(t), t the generator w0 . twist(s) . w0, and the
  // dual of one reached by a Cayley transform s.w is c(s) . dual(w): two
  // multiplications instead of a whole computation.
  const weyl::WeylGroup& W = weylGroup();
  weyl::WeylInterface right;
  for (std::size_t s = 0; s < d_rank; ++s) {
    weyl::WeylElt v = W.longest();
    W.mult(v, W.twist()[s]);
    W.mult(v, W.longest());
    right[s] = c[W.word(v)[0]];
  }
  std::vector<ulong32> packetOf(d_xSize);
  std::vector<weyl::WeylElt> dual;
  dual.reserve(kgb.numInvolutions());
  auto dualOfPacket = [&](kgb::KGBElt x) {
    for (std::size_t t = 0; t < d_rank; ++t) {
      const weyl::Generator s = static_cast<weyl::Generator>(t);
      if (!kgb.isDescent(s, x)) continue;
      const bool complex = kgb.status(s, x) == gradings::Status::Complex;
      const kgb::KGBElt from =
          complex ? kgb.cross(s, x) : kgb.inverseCayley(s, x).first;
      if (from == kgb::UndefKGB) continue;  // outside a small set
      weyl::WeylElt v = dual[packetOf[from]];
      W.leftMult(v, c[s]);
      if (complex) W.mult(v, right[s]);
      return v;
    }
    return dualInvolution(kgb.involution(x), c);
  };

  BlockElt n = 0;
  for (kgb::KGBElt x = 0; x < d_xSize;) {
    // One tau packet of x at a time: its dual involution and dual packet
    // are the same for all of its members.
    const weyl::WeylElt& w = kgb.involution(x);
    const kgb::KGBEltPair packet = kgb.tauPacket(w);
    assert(packet.first == x && packet.second > x);
    dual.push_back(dualOfPacket(x));
    const kgb::KGBEltPair dual_packet = dual_kgb.tauPacket(dual.back());
    for (; x < packet.second; ++x) {
      packetOf[x] = static_cast<ulong32>(dual.size() - 1);
      d_firstElement.push_back(n);
      for (kgb::KGBElt y = dual_packet.first; y < dual_packet.second; ++y) {
        d_x.push_back(x);
        d_y.push_back(y);
        d_involution.push_back(w);
        d_length.push_back(kgb.length(x));
        d_cartan.push_back(kgb.cartan(x));
        d_descent.push_back(descents(x, y, kgb, dual_kgb));
      }
      n += dual_packet.second - dual_packet.first;
    }
  }
  d_firstElement.push_back(n);
}

void Block::fillTransforms(const kgb::KGB& kgb, const kgb::KGB& dual_kgb) {
  const BlockElt n = size();
  // An undefined component (a transform outside a small K\G/B set) gives
  // no element.
  auto elementOf = [this](kgb::KGBElt x, kgb::KGBElt y) {
    return x == kgb::UndefKGB || y == kgb::UndefKGB ? UndefBlock
                                                    : element(x, y);
  };

  for (std::size_t t = 0; t < d_rank; ++t) {
    const weyl::Generator s = static_cast<weyl::Generator>(t);
    std::vector<BlockElt>& cross = d_cross[s];
    std::vector<BlockEltPair>& cayley = d_cayley[s];
    cross.resize(n);
    cayley.assign(n, BlockEltPair(UndefBlock, UndefBlock));

    for (BlockElt z = 0; z < n; ++z) {
      const kgb::KGBElt x = d_x[z];
      const kgb::KGBElt y = d_y[z];
      cross[z] = elementOf(kgb.cross(s, x), dual_kgb.cross(s, y));

      const DS::Value v = d_descent[z][s];
      if (v != DS::ImaginaryTypeI && v != DS::ImaginaryTypeII) continue;
      const kgb::KGBElt cx = kgb.cayley(s, x);
      const kgb::KGBEltPair& iy = dual_kgb.inverseCayley(s, y);
      if (v == DS::ImaginaryTypeII) {
        const BlockElt z2 = elementOf(cx, iy.second);
        cayley[z].second = z2;
        if (z2 != UndefBlock) cayley[z2].first = z;
      }
      const BlockElt z1 = elementOf(cx, iy.first);
      cayley[z].first = z1;
      if (z1 == UndefBlock) continue;
      // z runs upward, so the two sources of an r1 target come smaller first.
      (cayley[z1].first == UndefBlock ? cayley[z1].first : cayley[z1].second) =
          z;
    }
  }
}

void Block::fillInvolutionSupports() {
  const BlockElt n = size();
  d_involutionSupport.reserve(n);
  const weyl::WeylGroup& W = weylGroup();
  for (BlockElt z = 0; z < n; ++z) {
    if (d_length[z] == d_length[0]) {
      if (z > 0 && d_involution[z] == d_involution[z - 1])
        d_involutionSupport.push_back(d_involutionSupport[z - 1]);
      else
        d_involutionSupport.push_back(wordSupport(W, d_involution[z]));
      continue;
    }
    const weyl::Generator s = firstStrictDescent(z);
    RankFlags f;
    if (s == d_rank) {  // no strict descent: the word gives the support
      f = wordSupport(W, d_involution[z]);
    } else if (d_descent[z][s] == DS::ComplexDescent) {
      f = d_involutionSupport[d_cross[s][z]];
      f.set(s);
      f.set(W.twist()[s]);
    } else {
      const BlockElt z1 = d_cayley[s][z].first;
      if (z1 == UndefBlock) {
        f = wordSupport(W, d_involution[z]);
      } else {
        f = d_involutionSupport[z1];
        f.set(s);
      }
    }
    d_involutionSupport.push_back(f);
  }
}

weyl::Generator Block::firstStrictDescent(BlockElt z) const {
  std::size_t s = 0;
  while (s < d_rank && !DS::isStrictDescent(d_descent[z][s])) ++s;
  return static_cast<weyl::Generator>(s);
}

weyl::Generator Block::firstStrictGoodDescent(BlockElt z) const {
  std::size_t s = 0;
  while (s < d_rank && !DS::isStrictGoodDescent(d_descent[z][s])) ++s;
  return static_cast<weyl::Generator>(s);
}

weyl::WeylElt Block::dualInvolution(const weyl::WeylElt& w,
                                    const weyl::WeylInterface& c) const {
  const weyl::WeylGroup& W = weylGroup();
  const weyl::WeylElt u = W.translation(w, W.twist());
  weyl::WeylElt v = W.longest();
  W.mult(v, u);
  return W.translation(W.inverse(v), c);
}

BlockEltPair Block::link(weyl::Generator s, weyl::Generator t,
                         BlockElt z) const {
  BlockEltPair result(UndefBlock, UndefBlock);
  auto add = [&result](BlockElt e) {
    if (e == UndefBlock) return;
    if (result.first == UndefBlock)
      result.first = e;
    else if (result.second == UndefBlock)
      result.second = e;
  };
  // Down along s, to elements with the descent t.
  auto below = [&](BlockElt e) {
    if (e != UndefBlock && DS::isDescent(d_descent[e][t])) add(e);
  };
  // Up along t, to elements without the descent s.
  auto above = [&](BlockElt e) {
    if (e != UndefBlock && !DS::isDescent(d_descent[e][s])) add(e);
  };

  const BlockEltPair& cs = d_cayley[s][z];
  switch (d_descent[z][s]) {
    case DS::ComplexDescent:
      below(d_cross[s][z]);
      break;
    case DS::RealTypeII:
      below(cs.first);
      break;
    case DS::RealTypeI:
      below(cs.second);
      below(cs.first);
      break;
    default:
      break;
  }

  if (DS::isDescent(d_descent[z][t])) return result;
  const BlockEltPair& ct = d_cayley[t][z];
  switch (d_descent[z][t]) {
    case DS::ComplexAscent:
      above(d_cross[t][z]);
      break;
    case DS::ImaginaryTypeII:
      above(ct.second);
      above(ct.first);
      break;
    case DS::ImaginaryTypeI:
      above(ct.first);
      break;
    default:
      break;
  }
  return result;
}

void Block::fillBruhat() {
  if (d_state & BruhatBit) return;
  try {
    Hasse H;
    makeHasse(H, *this);
    d_bruhat = std::make_unique<bruhat::BruhatOrder>(std::move(H));
    d_state |= BruhatBit;
  } catch (const std::bad_alloc&) {
    throw error::MemoryOverflow();
  }
}

std::vector<BlockElt> dual_map(const Block& B, const Block& dual_B) {
  std::vector<BlockElt> result;
  result.reserve(B.size());
  for (BlockElt z = 0; z < B.size(); ++z)
    result.push_back(dual_B.element(B.y(z), B.x(z)));
  return result;
}

bitmap::BitMap common_Cartans(realredgp::RealReductiveGroup& G_R,
                              realredgp::RealReductiveGroup& dG_R) {
  bitmap::BitMap b(G_R.cartanSet());
  b &= G_R.complexGroup().dualCartanSet(dG_R.realForm());
  return b;
}

}  // namespace blocks
}  // namespace kalvor
