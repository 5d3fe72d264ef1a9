#include "kgb.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "bits.h"
#include "bitvector.h"
#include "cartanclass.h"
#include "cartanset.h"
#include "complexredgp.h"
#include "error.h"
#include "matrix.h"
#include "partition.h"
#include "poset.h"
#include "realredgp.h"
#include "rootdata.h"
#include "setutils.h"
#include "subquotient.h"
#include "tits.h"
#include "tori.h"

namespace kalvor {
namespace kgb {

namespace {

typedef bitvector::BitVector<RANK_MAX> TorusPart;
typedef subquotient::Subspace<RANK_MAX> TorusSubspace;
typedef bruhat::BruhatOrder::Hasse Hasse;

// A torus part (a coweight mod 2) as the word of its coordinates.
typedef std::uint16_t TorusWord;

TorusWord wordOf(const TorusPart& t) {
  return static_cast<TorusWord>(t.data().to_ulong());
}

TorusWord unit(ulong32 j) { return static_cast<TorusWord>(1u << j); }

// The simple reflections on torus parts, x -> x + <x, alpha_s> m_s, with
// alpha_s and m_s the simple root and coroot s mod 2 (as in the Tits group).
class Reflections {
 public:
  explicit Reflections(const tits::TitsGroup& T) {
    for (ulong32 s = 0; s < T.weylGroup().rank(); ++s) {
      const weyl::Generator g = static_cast<weyl::Generator>(s);
      d_root[s] = wordOf(T.simpleRoot(g));
      d_coroot[s] = wordOf(T.simpleCoroot(g));
    }
  }

  // <x, alpha_s> mod 2.
  bool pairing(TorusWord x, weyl::Generator s) const {
    return (bits::bitCount(x & d_root[s]) & 1) != 0;
  }
  TorusWord reflect(TorusWord x, weyl::Generator s) const {
    return pairing(x, s) ? static_cast<TorusWord>(x ^ d_coroot[s]) : x;
  }
  TorusWord coroot(weyl::Generator s) const { return d_coroot[s]; }

 private:
  std::array<TorusWord, RANK_MAX> d_root{};
  std::array<TorusWord, RANK_MAX> d_coroot{};
};

// The action of a Weyl element on torus parts: column j is the image of
// the j-th unit vector.
typedef std::array<TorusWord, RANK_MAX> TorusMatrix;

TorusWord imageOf(const TorusMatrix& M, TorusWord x) {
  TorusWord y = 0;
  for (; x != 0; x &= x - 1) y ^= M[bits::firstBit(x)];
  return y;
}

// A twisted involution as a hash-table entry whose hash mixes all 16 bytes
// well (in the look-ups of the generation the involutions of one class are
// many and close together).
struct InvolutionKey : weyl::WeylElt {
  InvolutionKey(const weyl::WeylElt& w) : weyl::WeylElt(w) {}

  unsigned hashCode(unsigned modulus) const {
    std::uint64_t a = 0, b = 0;
    for (unsigned i = 0; i < 8; ++i) {
      a |= std::uint64_t((*this)[i]) << (8 * i);
      b |= std::uint64_t((*this)[i + 8]) << (8 * i);
    }
    std::uint64_t h = (a ^ (b * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<unsigned>(h >> 32) & (modulus - 1);
  }
};

// The twisted involutions of the selected Cartan classes, found from the
// canonical involution of each class by twisted conjugations, numbered in
// the order found, each with its Cartan class, its left descents and the
// subspace of torus parts that are equivalent to 0 over it (its reduced
// echelon basis). For every involution w_k and generator s it records the
// number of s.w_k.twist(s) and the torus part c with
// sigma_s^-1 . sigma_(w_k) . sigma_twist(s) = c . sigma_(s.w_k.twist(s)),
// so that the cross actions of elements need no Weyl group arithmetic and
// no look-up.
class FiberData {
 public:
  FiberData(const complexredgp::ComplexReductiveGroup& G,
            const Reflections& R, const bitmap::BitMap& cartans);

  FiberData(const FiberData&) = delete;
  FiberData& operator=(const FiberData&) = delete;

  ulong32 size() const { return static_cast<ulong32>(d_pool.size()); }
  const weyl::WeylElt& involution(ulong32 k) const { return d_pool[k]; }
  ulong32 cartan(ulong32 k) const { return d_cartan[k]; }
  // Whether s is a left descent of w_k.
  bool isDescent(ulong32 k, weyl::Generator s) const {
    return d_descent[k].test(s);
  }
  ulong32 crossTarget(ulong32 k, weyl::Generator s) const {
    return d_crossTarget[slot(k, s)];
  }
  TorusWord crossShift(ulong32 k, weyl::Generator s) const {
    return d_crossShift[slot(k, s)];
  }
  // The number of s.w_k, remembered once found; see index.
  ulong32 cayleyTarget(ulong32 k, weyl::Generator s);

  // The number of w. Throws std::logic_error when w is not an involution of
  // the selected classes.
  ulong32 index(const weyl::WeylElt& w) const {
    const ulong32 k = d_table.find(w);
    if (k == d_table.empty)
      throw std::logic_error(
          "kgb: a Cayley transform leaves the selected Cartan classes");
    return k;
  }

  // The canonical representative of t modulo the subspace of w_k: the
  // member of t + subspace that is zero at every pivot.
  TorusWord reduce(TorusWord t, ulong32 k) const {
    for (ulong32 j = d_basisStart[k]; j < d_basisStart[k + 1]; ++j) {
      const TorusWord b = d_basis[j];
      const TorusWord pivot = b & static_cast<TorusWord>(~b + 1);  // lowest
      if (t & pivot) t ^= b;
    }
    return t;
  }

 private:
  std::size_t slot(ulong32 k, weyl::Generator s) const {
    return std::size_t(k) * d_rank + s;
  }
  void addInvolution(const weyl::WeylElt& w, ulong32 c,
                     const TorusSubspace& sub);
  void setStep(ulong32 k, weyl::Generator s, ulong32 j, bool descent,
               TorusWord shift) {
    d_crossTarget[slot(k, s)] = j;
    d_crossShift[slot(k, s)] = shift;
    d_descent[k].set(s, descent);
  }

  const weyl::WeylGroup* d_weyl;  // not owned
  ulong32 d_rank;
  std::vector<InvolutionKey> d_pool;
  hashtable::HashTable<InvolutionKey, ulong32> d_table;
  std::vector<ulong32> d_cartan;
  std::vector<RankFlags> d_descent;
  // The basis of the subspace of w_k is d_basis[d_basisStart[k] ..
  // d_basisStart[k+1]), ordered by pivot.
  std::vector<ulong32> d_basisStart;
  std::vector<TorusWord> d_basis;
  std::vector<ulong32> d_crossTarget;  // d_rank entries per involution
  std::vector<TorusWord> d_crossShift;
  std::vector<ulong32> d_cayleyTarget;  // UndefKGB until found
};

FiberData::FiberData(const complexredgp::ComplexReductiveGroup& G,
                     const Reflections& R, const bitmap::BitMap& cartans)
    : d_weyl(&G.weylGroup()),
      d_rank(static_cast<ulong32>(G.semisimpleRank())),
      d_table(d_pool),
      d_basisStart(1, 0) {
  const ulong32 expected = G.numInvolutions(cartans);
  d_pool.reserve(expected);
  d_cartan.reserve(expected);
  d_descent.reserve(expected);
  d_basisStart.reserve(std::size_t(expected) + 1);
  d_crossTarget.reserve(std::size_t(expected) * d_rank);
  d_crossShift.reserve(std::size_t(expected) * d_rank);

  const weyl::WeylGroup& W = *d_weyl;
  const ulong32 rank = static_cast<ulong32>(G.rank());
  // The action of each w_k on torus parts, needed only here.
  std::vector<TorusMatrix> action;
  action.reserve(expected);

  for (bitmap::BitMap::iterator it = cartans.begin(); it != cartans.end();
       ++it) {
    const ulong32 c = *it;
    const weyl::WeylElt& wc = G.twistedInvolution(c);
    if (d_table.find(wc) != d_table.empty) continue;  // met from another class

    const matrix::Matrix<int> theta =
        G.cartan(c).fiber().involution().transposed();
    bitvector::BitVectorList<RANK_MAX> b;
    for (const latticetypes::LatticeElt& v : tori::minusBasis(theta))
      b.push_back(TorusPart(v));
    const ulong32 first = size();
    addInvolution(wc, c, TorusSubspace(b, rank));
    // w(x) = s_1(s_2(... s_m(x))) for the word s_1 ... s_m of w.
    const weyl::WeylWord ww = W.word(wc);
    TorusMatrix M{};
    for (ulong32 j = 0; j < rank; ++j) {
      M[j] = unit(j);
      for (std::size_t i = ww.size(); i-- > 0;) M[j] = R.reflect(M[j], ww[i]);
    }
    action.push_back(M);

    // The twisted conjugacy class of w_c, breadth first. A step w_k -> w_j
    // with w_j != w_k is recorded from both ends at once.
    for (ulong32 k = first; k < size(); ++k)
      for (ulong32 t = 0; t < d_rank; ++t) {
        const weyl::Generator s = static_cast<weyl::Generator>(t);
        if (d_crossTarget[slot(k, s)] != UndefKGB) continue;
        const weyl::Generator ds = W.twist()[s];
        weyl::WeylElt w = d_pool[k];
        const bool descent = W.leftMult(w, s) < 0;
        W.mult(w, ds);
        ulong32 j = w == d_pool[k] ? k : d_table.find(w);
        if (j == d_table.empty) {  // new: the subspace of w_k mapped by s
          bitvector::BitVectorList<RANK_MAX> image;
          for (ulong32 i = d_basisStart[k]; i < d_basisStart[k + 1]; ++i)
            image.push_back(TorusPart(
                bitset::BitSet<RANK_MAX>(R.reflect(d_basis[i], s)), rank));
          j = size();
          addInvolution(w, c, TorusSubspace(image, rank));
          TorusMatrix Mj{};  // x -> s(w_k(ds(x)))
          for (ulong32 i = 0; i < rank; ++i)
            Mj[i] = R.reflect(imageOf(action[k], R.reflect(unit(i), ds)), s);
          action.push_back(Mj);
        }
        // sigma_s^-1 . sigma_w = m_s . sigma_(sw) when s is no descent of
        // w, and sigma_(sw) . sigma_ds = sigma_j . m_ds = w_j(m_ds) . sigma_j
        // when that product shortens: for s a descent of w and w_j != w, or
        // s no descent and w_j = w. From w_j back to w_k (when they differ)
        // s is a descent exactly when it is none from w_k.
        setStep(k, s, j, descent,
                static_cast<TorusWord>(
                    (descent ? 0 : R.coroot(s)) ^
                    (descent == (j != k) ? imageOf(action[j], R.coroot(ds))
                                         : 0)));
        if (j != k)
          setStep(j, s, k, !descent,
                  static_cast<TorusWord>(
                      (descent ? R.coroot(s) : 0) ^
                      (descent ? 0 : imageOf(action[k], R.coroot(ds)))));
      }
  }
  d_cayleyTarget.assign(d_crossTarget.size(), UndefKGB);
}

void FiberData::addInvolution(const weyl::WeylElt& w, ulong32 c,
                              const TorusSubspace& sub) {
  d_table.match(w);
  d_cartan.push_back(c);
  d_descent.push_back(RankFlags());  // filled as the class is walked
  for (const TorusPart& v : sub.basis()) d_basis.push_back(wordOf(v));
  d_basisStart.push_back(static_cast<ulong32>(d_basis.size()));
  d_crossTarget.resize(d_crossTarget.size() + d_rank, UndefKGB);
  d_crossShift.resize(d_crossShift.size() + d_rank, 0);
}

ulong32 FiberData::cayleyTarget(ulong32 k, weyl::Generator s) {
  ulong32& j = d_cayleyTarget[slot(k, s)];
  if (j == UndefKGB) {
    weyl::WeylElt w = d_pool[k];
    d_weyl->leftMult(w, s);
    j = index(w);
  }
  return j;
}

// An element during generation: the FiberData number of its twisted
// involution and its reduced torus part, with a well mixed hash (the keys
// of one involution differ in a few low bits). Two keys are equal exactly
// when the Tits elements they stand for are.
struct ElementKey {
  ulong32 involution;
  TorusWord torus;

  ElementKey(ulong32 k, TorusWord t) : involution(k), torus(t) {}

  unsigned hashCode(unsigned modulus) const {
    const std::uint64_t key = (std::uint64_t(involution) << 16) | torus;
    const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<unsigned>(h >> 32) & (modulus - 1);
  }
  bool operator==(const ElementKey& e) const {
    return involution == e.involution && torus == e.torus;
  }
};

// The final order of the elements, on their numbers in generation order:
// by length, then the Weyl length of the twisted involution, then the bytes
// of the involution as unsigned numbers from the first. Elements over one
// twisted involution compare equal (the length is a function of the
// involution).
class IndexCompare {
 public:
  // weylLength[k]: the Weyl length of involution k of fiberData, for every
  // involution of an element of pool. The arguments must not change while
  // the order is in use.
  IndexCompare(const std::vector<ElementKey>& pool,
               const std::vector<KGBInfo>& info, const FiberData& fiberData,
               const std::vector<ulong32>& weylLength)
      : d_pool(pool.data()),
        d_info(info.data()),
        d_fiberData(&fiberData),
        d_weylLength(weylLength.data()) {}

  bool operator()(KGBElt i, KGBElt j) const {
    const ulong32 ki = d_pool[i].involution;
    const ulong32 kj = d_pool[j].involution;
    if (ki == kj) return false;
    if (d_info[i].length != d_info[j].length)
      return d_info[i].length < d_info[j].length;
    if (d_weylLength[ki] != d_weylLength[kj])
      return d_weylLength[ki] < d_weylLength[kj];
    return d_fiberData->involution(ki) < d_fiberData->involution(kj);
  }

 private:
  // Not owned: the sorts copy the order freely.
  const ElementKey* d_pool;
  const KGBInfo* d_info;
  const FiberData* d_fiberData;
  const ulong32* d_weylLength;
};

// The generation of the elements, each a Tits element t.sigma_w with w a
// twisted involution and t reduced modulo the subspace of w; the pool index
// of an element is its number in generation order.
class KGBHelp {
 public:
  // A way to find the seed over a class c for a real form rf.
  typedef tits::TitsElt (KGBHelp::*Seed)(ulong32 rf, ulong32 c) const;

  // The full set of G_R: one seed, the identity.
  explicit KGBHelp(realredgp::RealReductiveGroup& G_R);
  // The set over the classes in cartans: one seed per minimal class, found
  // by seed.
  KGBHelp(realredgp::RealReductiveGroup& G_R, const bitmap::BitMap& cartans,
          Seed seed = &KGBHelp::grading_seed);

  KGBHelp(const KGBHelp&) = delete;
  KGBHelp& operator=(const KGBHelp&) = delete;

  ulong32 numElements() const { return static_cast<ulong32>(d_pool.size()); }

  // Closes the seeds under cross actions and Cayley transforms, breadth
  // first: elements appended during the walk are visited too, so the
  // creation order is the generation order.
  void fill();

  // Fills the cross actions of x not yet known, with the statuses and
  // descents they decide, appending new elements.
  void cross_extend(KGBElt x);
  // Fills the Cayley transforms of x, appending new elements. The statuses
  // of x must be complete (cross_extend(x) has run).
  void cayleyExtend(KGBElt x);

  // Sorts the elements into the final order (IndexCompare) and gives out
  // the renumbered tables; returns the number of elements. full selects the
  // sort of the full set, otherwise the small set's stable sort; both keep
  // the generation order inside a tau packet. The helper is spent.
  ulong32 export_tables(std::vector<std::vector<KGBElt>>& cross,
                        std::vector<std::vector<KGBElt>>& cayley,
                        std::vector<weyl::WeylElt>& involutions,
                        std::vector<KGBInfo>& info, bool full);

  // Whether the imaginary root alpha is noncompact for a.
  bool grading(tits::TitsElt a, rootdata::RootNbr alpha) const;
  // The seed over class c for real form rf, with a reduced torus part: the
  // torus part solves for the grading of rf on the simple imaginary roots.
  tits::TitsElt grading_seed(ulong32 rf, ulong32 c) const;

  // Two other seeds over class c, which the constructions do not use; they
  // need the small set's base data (members d_fiberElt to d_compactRoots).
  // The lift of the FiberElt of rf's local weak form in c's fiber, times
  // sigma_(w_c).
  tits::TitsElt naive_seed(ulong32 rf, ulong32 c) const;
  // A FiberElt of the fundamental fiber in the helper's strong real form at
  // which the Cayley roots of w_c, carried back, are noncompact, moved along
  // the involution expression of w_c. rf is not read.
  tits::TitsElt backtrack_seed(ulong32 rf, ulong32 c) const;
  // Whether the root alpha is compact at the torus part t of the
  // fundamental fiber, measured from the base of the helper's square class.
  bool is_compact(const TorusPart& t, rootdata::RootNbr alpha) const;

  // For the seed check: whether every element of other is one of this
  // helper's (over the same classes), and the real form whose grading of
  // the simple imaginary roots of class c is that of a (the number of real
  // forms when there is none).
  bool holds(const KGBHelp& other) const;
  ulong32 realFormOf(const tits::TitsElt& a, ulong32 c) const;

 private:
  KGBHelp(realredgp::RealReductiveGroup& G_R, const bitmap::BitMap& cartans,
          RankFlags offset, ulong32 expected);

  // The number of the element (k, t), t reduced, appended with length l
  // when new.
  KGBElt lookup(ulong32 k, TorusWord t, ulong32 l);
  // b := sigma_s^-1 . b . sigma_twist(s), corrected by the grading offset.
  void crossAct(weyl::Generator s, tits::TitsElt& b) const;
  // a with its torus part reduced modulo the subspace of its involution.
  void reduce(tits::TitsElt& a) const;
  // The position of rf in the real-form labels of class c.
  ulong32 localForm(ulong32 rf, ulong32 c) const;

  // The final number of every element (generation order -> final order):
  // by the sort of the full set when full, else by the stable sort.
  setutils::Permutation finalOrder(bool full) const;
  // The Weyl length of every involution of an element, by FiberData number
  // (constants::ulongMax for the others).
  std::vector<ulong32> weylLengths() const;
  // The full set's sort, a counting sort: the involutions met are sorted by
  // less (their keys are distinct), and the elements over each are placed
  // in generation order, which fixes the order inside a tau packet that the
  // key leaves open.
  setutils::Permutation countingSortOrder(const IndexCompare& less) const;
  // The small set's sort: a stable sort of the elements by less.
  setutils::Permutation stableSortOrder(const IndexCompare& less) const;

  ulong32 d_rank;
  const tits::TitsGroup* d_titsGroup;  // not owned
  std::vector<std::vector<KGBElt>> d_cross;
  std::vector<std::vector<KGBElt>> d_cayley;
  std::vector<KGBInfo> d_info;
  std::vector<ElementKey> d_pool;
  hashtable::HashTable<ElementKey, ulong32> d_table;
  const complexredgp::ComplexReductiveGroup* d_G;  // not owned
  // The strong representative of the real form in the fundamental fiber,
  // and the compact roots at the base of its square class (small set only).
  unsigned short d_fiberElt;
  unsigned short d_squareClass;
  rootdata::RootSet d_compactRoots;
  RankFlags d_offset;
  Reflections d_reflections;
  FiberData d_fiberData;
};

// The simple roots noncompact at the fundamental Cartan for G_R.
RankFlags grading_offset_for(const realredgp::RealReductiveGroup& G_R) {
  return cartanclass::restrictGrading(G_R.noncompactRoots(),
                                      G_R.rootDatum().simpleRootList());
}

// The base of square class csc of the fiber f: the representative of its
// lowest weak real form.
cartanclass::AdjointFiberElt squareClassBase(const cartanclass::Fiber& f,
                                             unsigned short csc) {
  return f.weakReal().classRep(f.realFormPartition().classRep(csc));
}

// The simple roots noncompact at the base of square class csc of the
// fundamental fiber.
RankFlags square_class_grading_offset(
    const complexredgp::ComplexReductiveGroup& G, unsigned short csc) {
  const cartanclass::Fiber& f = G.fundamental();
  return cartanclass::restrictGrading(
      f.noncompactRoots(squareClassBase(f, csc)),
      G.rootDatum().simpleRootList());
}

// The torus part that the FiberElt y of f stands for: the sum of the basis
// vectors of the fiber group's space that its coordinates select.
TorusPart fiberTorusPart(const cartanclass::Fiber& f,
                         cartanclass::FiberElt y) {
  const cartanclass::FiberGroup& fg = f.fiberGroup();
  TorusPart c(bitset::BitSet<RANK_MAX>(y), fg.dimension());
  c.unslice(fg.relSupport(), fg.space().dimension());
  TorusPart t(fg.space().rank());
  bitvector::combination(t, fg.space().basis(), c.data());
  return t;
}

RankFlags smallSetOffset(const realredgp::RealReductiveGroup& G_R) {
  const complexredgp::ComplexReductiveGroup& G = G_R.complexGroup();
  const unsigned short csc =
      G.fundamental()
          .strongRepresentative(static_cast<unsigned short>(G_R.realForm()))
          .second;
  return square_class_grading_offset(G, csc);
}

KGBHelp::KGBHelp(realredgp::RealReductiveGroup& G_R,
                 const bitmap::BitMap& cartans, RankFlags offset,
                 ulong32 expected)
    : d_rank(static_cast<ulong32>(G_R.semisimpleRank())),
      d_titsGroup(&G_R.titsGroup()),
      d_cross(d_rank),
      d_cayley(d_rank),
      d_table(d_pool),
      d_G(&G_R.complexGroup()),
      d_fiberElt(0),
      d_squareClass(0),
      d_offset(offset),
      d_reflections(G_R.titsGroup()),
      d_fiberData(G_R.complexGroup(), d_reflections, cartans) {
  for (std::vector<KGBElt>& v : d_cross) v.reserve(expected);
  for (std::vector<KGBElt>& v : d_cayley) v.reserve(expected);
  d_info.reserve(expected);
  d_pool.reserve(expected);
}

KGBHelp::KGBHelp(realredgp::RealReductiveGroup& G_R)
    : KGBHelp(G_R, G_R.cartanSet(), grading_offset_for(G_R),
              G_R.kgbSize()) {
  lookup(d_fiberData.index(weyl::Identity), 0, 0);
}

KGBHelp::KGBHelp(realredgp::RealReductiveGroup& G_R,
                 const bitmap::BitMap& cartans, Seed seed)
    : KGBHelp(G_R, cartans, smallSetOffset(G_R),
              G_R.complexGroup().cartanClassSet().KGB_size(G_R.realForm(),
                                                           cartans)) {
  const cartanclass::Fiber& f = d_G->fundamental();
  const cartanclass::StrongRealFormRep& srf =
      f.strongRepresentative(static_cast<unsigned short>(G_R.realForm()));
  d_fiberElt = srf.first;
  d_squareClass = srf.second;
  d_compactRoots = f.compactRoots(squareClassBase(f, d_squareClass));

  const weyl::WeylGroup& W = d_titsGroup->weylGroup();
  for (const ulong32 c : d_G->cartanOrdering().minima(cartans)) {
    const tits::TitsElt x = (this->*seed)(G_R.realForm(), c);
    lookup(d_fiberData.index(x.weylPart()), wordOf(x.torusPart()),
           W.involutionLength(x.weylPart()));
  }
}

void KGBHelp::fill() {
  for (KGBElt x = 0; x < numElements(); ++x) {
    cross_extend(x);
    cayleyExtend(x);
  }
}

KGBElt KGBHelp::lookup(ulong32 k, TorusWord t, ulong32 l) {
  const std::size_t n = d_pool.size();
  const KGBElt y = d_table.match(ElementKey(k, t));
  if (d_pool.size() != n) {
    for (std::vector<KGBElt>& v : d_cross) v.push_back(UndefKGB);
    for (std::vector<KGBElt>& v : d_cayley) v.push_back(UndefKGB);
    d_info.emplace_back(l, d_fiberData.cartan(k));
  }
  return y;
}

void KGBHelp::cross_extend(KGBElt x) {
  const ulong32 k = d_pool[x].involution;
  const TorusWord t = d_pool[x].torus;

  for (ulong32 i = 0; i < d_rank; ++i) {
    const weyl::Generator s = static_cast<weyl::Generator>(i);
    if (d_cross[s][x] != UndefKGB) continue;  // set from the other element

    const ulong32 j = d_fiberData.crossTarget(k, s);
    TorusWord u = d_reflections.reflect(t, s) ^ d_fiberData.crossShift(k, s);
    if (d_offset.test(s)) u ^= d_reflections.coroot(s);
    u = d_fiberData.reduce(u, j);

    const bool descent = d_fiberData.isDescent(k, s);
    const int d = j == k ? 0 : descent ? -1 : 1;
    const KGBElt y = lookup(j, u, d_info[x].length + static_cast<ulong32>(d));
    d_cross[s][x] = y;
    d_cross[s][y] = x;

    if (d == 0 && descent) {  // real
      d_info[x].status.set(s, gradings::Status::Real);
      d_info[x].descent.set(s);
    } else if (d == 0) {  // imaginary
      const bool compact = d_offset.test(s) == d_reflections.pairing(t, s);
      const gradings::Status::Value v =
          compact ? gradings::Status::ImaginaryCompact
                  : gradings::Status::ImaginaryNoncompact;
      d_info[x].status.set(s, v);
      d_info[x].descent.reset(s);
      if (y != x) {
        d_info[y].status.set(s, v);
        d_info[y].descent.reset(s);
      }
    } else {  // complex: the status stays 0
      d_info[x].descent.set(s, d < 0);
      d_info[y].descent.set(s, d > 0);
    }
  }
}

void KGBHelp::cayleyExtend(KGBElt x) {
  const ulong32 k = d_pool[x].involution;
  const TorusWord t = d_pool[x].torus;
  for (ulong32 i = 0; i < d_rank; ++i) {
    const weyl::Generator s = static_cast<weyl::Generator>(i);
    if (d_info[x].status.get(s) != gradings::Status::ImaginaryNoncompact)
      continue;  // the entry stays UndefKGB
    // sigma_s . t . sigma_w = s(t) . sigma_s . sigma_w, and sigma_s .
    // sigma_w = m_s . sigma_(sw) when s is a descent of w.
    TorusWord u = d_reflections.reflect(t, s);
    if (d_fiberData.isDescent(k, s)) u ^= d_reflections.coroot(s);
    const ulong32 j = d_fiberData.cayleyTarget(k, s);
    d_cayley[s][x] = lookup(j, d_fiberData.reduce(u, j), d_info[x].length + 1);
  }
}

void KGBHelp::crossAct(weyl::Generator s, tits::TitsElt& b) const {
  const tits::TitsGroup& T = *d_titsGroup;
  T.sigma_inv_mult(s, b);
  T.mult_sigma(b, T.weylGroup().twist()[s]);
  if (d_offset.test(s)) b.torusPart() += T.simpleCoroot(s);
}

bool KGBHelp::grading(tits::TitsElt a, rootdata::RootNbr alpha) const {
  const rootdata::RootDatum& rd = d_G->rootDatum();
  const ulong32 l = rd.semisimpleRank();
  if (!rd.isPosRoot(alpha)) alpha = rd.rootMinus(alpha);

  for (;;) {
    ulong32 s = 0;
    while (s < l && latticetypes::scalarProduct(rd.root(rd.simpleRootNbr(s)),
                                                rd.coroot(alpha)) <= 0)
      ++s;
    if (s == l) return false;
    const weyl::Generator g = static_cast<weyl::Generator>(s);
    if (alpha == rd.simpleRootNbr(s))
      return d_offset.test(s) != d_reflections.pairing(wordOf(a.torusPart()), g);
    alpha = rd.simpleRootPermutation(s)[alpha];
    crossAct(g, a);
  }
}

tits::TitsElt KGBHelp::grading_seed(ulong32 rf, ulong32 c) const {
  const cartanclass::Fiber& F = d_G->cartan(c).fiber();
  const rootdata::RootList& si = F.simpleImaginary();
  const rootdata::RootDatum& rd = d_G->rootDatum();

  tits::TitsElt x(d_titsGroup->rank(), d_G->twistedInvolution(c));

  RankFlags g;
  for (ulong32 i = 0; i < si.size(); ++i)
    if (grading(x, si[i])) g.set(i);
  const RankFlags target = F.grading(d_G->representative(rf, c));

  // <t, alpha_i> = bit i of (target XOR g), for every simple imaginary root.
  std::vector<bitvector::BitVector<RANK_MAX + 1>> eqns;
  eqns.reserve(si.size());
  for (ulong32 i = 0; i < si.size(); ++i) {
    bitvector::BitVector<RANK_MAX + 1> e(rd.root(si[i]));
    e.pushBack(target.test(i) != g.test(i));
    eqns.push_back(e);
  }
  TorusPart t(d_titsGroup->rank());
  bitvector::firstSolution(t, eqns);  // solvable for a class of rf

  x.torusPart() += t;
  reduce(x);
  return x;
}

tits::TitsElt KGBHelp::naive_seed(ulong32 rf, ulong32 c) const {
  const cartanclass::Fiber& F = d_G->cartan(c).fiber();
  const cartanclass::FiberElt y =
      F.strongRepresentative(static_cast<unsigned short>(localForm(rf, c)))
          .first;
  tits::TitsElt x = d_titsGroup->prod(
      tits::TitsElt(fiberTorusPart(F, y), weyl::Identity),
      tits::TitsElt(d_titsGroup->rank(), d_G->twistedInvolution(c)));
  reduce(x);
  return x;
}

tits::TitsElt KGBHelp::backtrack_seed(ulong32, ulong32 c) const {
  const rootdata::RootDatum& rd = d_G->rootDatum();
  const weyl::WeylGroup& W = d_titsGroup->weylGroup();
  const weyl::WeylElt& wc = d_G->twistedInvolution(c);

  rootdata::RootList cayley;
  weyl::WeylWord cross;
  cartanset::cayley_and_cross_part(cayley, cross, wc, rd, W);
  for (std::size_t i = cross.size(); i-- > 0;)  // the last cross action first
    for (rootdata::RootNbr& alpha : cayley)
      alpha = rd.simpleRootPermutation(cross[i])[alpha];

  // The first FiberElt of the helper's strong real form at which every
  // carried-back Cayley root is noncompact.
  const cartanclass::Fiber& f = d_G->fundamental();
  const partition::Partition& strong = f.strongReal(d_squareClass);
  tits::TitsElt x(d_titsGroup->rank());
  for (cartanclass::FiberElt y = 0; y < f.fiberSize(); ++y) {
    if (strong(y) != strong(d_fiberElt)) continue;
    const TorusPart t = fiberTorusPart(f, y);
    if (std::none_of(cayley.begin(), cayley.end(),
                     [&](rootdata::RootNbr alpha) {
                       return is_compact(t, alpha);
                     })) {
      x.torusPart() = t;
      break;
    }
  }

  // The steps of the expression rebuild w_c from the identity, last first:
  // ~s a cross action, s a Cayley transform.
  const std::vector<signed char> expr = W.involution_expr(wc);
  for (std::size_t i = expr.size(); i-- > 0;)
    if (expr[i] < 0)
      crossAct(static_cast<weyl::Generator>(~expr[i]), x);
    else
      d_titsGroup->sigma_mult(static_cast<weyl::Generator>(expr[i]), x);
  reduce(x);
  return x;
}

bool KGBHelp::is_compact(const TorusPart& t, rootdata::RootNbr alpha) const {
  const TorusPart root(d_G->rootDatum().root(alpha));
  return d_compactRoots.isElement(alpha) != bitvector::scalarProduct(t, root);
}

void KGBHelp::reduce(tits::TitsElt& a) const {
  const ulong32 k = d_fiberData.index(a.weylPart());
  a.torusPart() = TorusPart(
      bitset::BitSet<RANK_MAX>(d_fiberData.reduce(wordOf(a.torusPart()), k)),
      d_titsGroup->rank());
}

bool KGBHelp::holds(const KGBHelp& other) const {
  return std::all_of(other.d_pool.begin(), other.d_pool.end(),
                     [this](const ElementKey& e) {
                       return d_table.find(e) != d_table.empty;
                     });
}

ulong32 KGBHelp::realFormOf(const tits::TitsElt& a, ulong32 c) const {
  const cartanclass::Fiber& F = d_G->cartan(c).fiber();
  const rootdata::RootList& si = F.simpleImaginary();
  RankFlags g;
  for (ulong32 i = 0; i < si.size(); ++i)
    if (grading(a, si[i])) g.set(i);
  try {
    return d_G->realFormLabels(c)[F.weakReal()(F.gradingRep(g))];
  } catch (const std::runtime_error&) {  // no adjoint fiber element has g
    return static_cast<ulong32>(d_G->numRealForms());
  }
}

ulong32 KGBHelp::localForm(ulong32 rf, ulong32 c) const {
  const std::vector<ulong32>& labels = d_G->realFormLabels(c);
  return static_cast<ulong32>(std::find(labels.begin(), labels.end(), rf) -
                              labels.begin());
}

setutils::Permutation KGBHelp::finalOrder(bool full) const {
  const std::vector<ulong32> weylLength = weylLengths();
  const IndexCompare less(d_pool, d_info, d_fiberData, weylLength);
  return full ? countingSortOrder(less) : stableSortOrder(less);
}

std::vector<ulong32> KGBHelp::weylLengths() const {
  const weyl::WeylGroup& W = d_titsGroup->weylGroup();
  std::vector<ulong32> result(d_fiberData.size(), constants::ulongMax);
  for (const ElementKey& e : d_pool)
    if (result[e.involution] == constants::ulongMax)
      result[e.involution] = W.length(d_fiberData.involution(e.involution));
  return result;
}

setutils::Permutation KGBHelp::countingSortOrder(
    const IndexCompare& less) const {
  const ulong32 n = numElements();
  std::vector<ulong32> count(d_fiberData.size(), 0);  // elements over w_k
  std::vector<KGBElt> firsts;  // the first element over each w_k met
  for (KGBElt x = 0; x < n; ++x)
    if (count[d_pool[x].involution]++ == 0) firsts.push_back(x);
  std::sort(firsts.begin(), firsts.end(), less);

  // next[k]: the final number of the next element over w_k.
  std::vector<ulong32>& next = count;
  ulong32 placed = 0;
  for (const KGBElt x : firsts) {
    const ulong32 k = d_pool[x].involution;
    const ulong32 c = count[k];
    next[k] = placed;
    placed += c;
  }
  setutils::Permutation q(n, 0);
  for (KGBElt x = 0; x < n; ++x) q[x] = next[d_pool[x].involution]++;
  return q;
}

setutils::Permutation KGBHelp::stableSortOrder(const IndexCompare& less) const {
  setutils::Permutation p(numElements(), 0);  // final order -> generation
  std::stable_sort(p.begin(), p.end(), less);
  return setutils::Permutation(p, 0);
}

ulong32 KGBHelp::export_tables(std::vector<std::vector<KGBElt>>& cross,
                               std::vector<std::vector<KGBElt>>& cayley,
                               std::vector<weyl::WeylElt>& involutions,
                               std::vector<KGBInfo>& info, bool full) {
  const ulong32 n = numElements();
  const setutils::Permutation q = finalOrder(full);  // generation -> final
  const setutils::Permutation p(q, 0);  // final order -> generation order

  cross.clear();
  cayley.clear();
  cross.reserve(d_rank);
  cayley.reserve(d_rank);
  for (ulong32 s = 0; s < d_rank; ++s) {
    cross.push_back(q.renumber(p.pull_back(d_cross[s]), UndefKGB));
    std::vector<KGBElt>().swap(d_cross[s]);
    cayley.push_back(q.renumber(p.pull_back(d_cayley[s]), UndefKGB));
    std::vector<KGBElt>().swap(d_cayley[s]);
  }

  involutions.clear();
  involutions.reserve(n);
  for (ulong32 i = 0; i < n; ++i)
    involutions.push_back(d_fiberData.involution(d_pool[p[i]].involution));
  info = p.pull_back(d_info);
  return n;
}

// The covers of every element, from the first descent of each element and
// the finished list of one shorter element.
void makeHasse(Hasse& hasse, const KGB& kgb) {
  const ulong32 n = kgb.size();
  hasse.assign(n, std::vector<ulong32>());

  for (KGBElt x = 0; x < n; ++x) {
    const RankFlags d = kgb.descent(x);
    if (d.none()) continue;
    const weyl::Generator s = static_cast<weyl::Generator>(*d.begin());
    std::vector<ulong32>& h = hasse[x];

    KGBElt z0;
    if (kgb.status(s, x) == gradings::Status::Complex) {
      z0 = kgb.cross(s, x);
      h.push_back(z0);
    } else {  // real
      const KGBEltPair& ic = kgb.inverseCayley(s, x);
      z0 = ic.first;
      // In a small set the inverse Cayley transform may lie outside the
      // selected classes; x then covers nothing that the set holds.
      if (z0 == UndefKGB) continue;
      h.push_back(z0);
      if (ic.second != UndefKGB) h.push_back(ic.second);
    }

    for (const ulong32 z : hasse[z0]) {
      if (kgb.isDescent(s, z)) continue;
      switch (kgb.status(s, z)) {
        case gradings::Status::ImaginaryCompact:
          break;
        case gradings::Status::ImaginaryNoncompact:
          h.push_back(kgb.cayley(s, z));
          break;
        default:  // a complex ascent
          h.push_back(kgb.cross(s, z));
      }
    }
    // Two ascents through s may lead to the same element (the Cayley
    // transform of a cross pair); it is then listed twice.
    std::sort(h.begin(), h.end());
  }
}

// The classes of G_R's real form at or above c in the Cartan order.
bitmap::BitMap classesFrom(const realredgp::RealReductiveGroup& G_R,
                           ulong32 c) {
  bitmap::BitMap result(G_R.cartanSet());
  for (const bitmap::BitMap::iterator::value_type d : G_R.cartanSet())
    if (d != c && !G_R.cartanOrdering().lessThan(c, d)) result.erase(d);
  return result;
}

}  // namespace

SeedAgreement compareSeeds(realredgp::RealReductiveGroup& G_R, ulong32 c,
                           AlternativeSeed method) {
  const KGBHelp::Seed seed = method == AlternativeSeed::Naive
                                 ? &KGBHelp::naive_seed
                                 : &KGBHelp::backtrack_seed;
  const bitmap::BitMap cartans = classesFrom(G_R, c);
  KGBHelp reference(G_R, cartans);
  reference.fill();

  SeedAgreement result{false, false, false};
  const tits::TitsElt x = (reference.*seed)(G_R.realForm(), c);
  result.cartan = x.weylPart() == G_R.complexGroup().twistedInvolution(c);
  if (!result.cartan) return result;
  result.realForm = reference.realFormOf(x, c) == G_R.realForm();
  try {
    KGBHelp other(G_R, cartans, seed);
    other.fill();
    result.set = other.numElements() == reference.numElements() &&
                 reference.holds(other);
  } catch (const std::logic_error&) {
    // A Cayley transform left the classes of the real form.
  }
  return result;
}

KGB::KGB(realredgp::RealReductiveGroup& G_R, const bitmap::BitMap& cartans)
    : d_rank(static_cast<ulong32>(G_R.semisimpleRank())),
      d_involutionTable(d_involutionPool),
      d_state(0),
      d_weylGroup(&G_R.weylGroup()) {
  const bool full = cartans.size() == 0;
  {
    KGBHelp help = full ? KGBHelp(G_R) : KGBHelp(G_R, cartans);
    help.fill();
    help.export_tables(d_cross, d_cayley, d_involution, d_info, full);
  }
  fillTauPackets(full ? G_R.numInvolutions()
                      : G_R.complexGroup().numInvolutions(cartans));
  fillInverseCayley();
}

KGB::~KGB() = default;

void KGB::fillTauPackets(ulong32 expected) {
  const ulong32 n = size();
  d_packetStart.reserve(std::size_t(expected) + 1);
  d_involutionPool.reserve(expected);
  for (KGBElt x = 0; x < n; ++x) {
    const std::size_t before = d_involutionPool.size();
    d_involutionTable.match(d_involution[x]);
    if (d_involutionPool.size() != before) d_packetStart.push_back(x);
  }
  d_packetStart.push_back(n);
}

void KGB::fillInverseCayley() {
  const ulong32 n = size();
  d_inverseCayley.assign(d_rank,
                         std::vector<KGBEltPair>(n, KGBEltPair(UndefKGB, UndefKGB)));
  for (KGBElt x = 0; x < n; ++x)
    for (ulong32 s = 0; s < d_rank; ++s) {
      const KGBElt y = d_cayley[s][x];
      if (y == UndefKGB) continue;
      KGBEltPair& p = d_inverseCayley[s][y];
      (p.first == UndefKGB ? p.first : p.second) = x;
    }
}

KGBEltPair KGB::tauPacket(const weyl::WeylElt& w) const {
  const ulong32 k = d_involutionTable.find(w);
  if (k == d_involutionTable.empty) return KGBEltPair(0, 0);
  return KGBEltPair(d_packetStart[k], d_packetStart[k + 1]);
}

void KGB::fillBruhat() {
  if (d_state & BruhatBit) return;
  try {
    Hasse hasse;
    makeHasse(hasse, *this);
    d_bruhat = std::make_unique<bruhat::BruhatOrder>(std::move(hasse));
    d_state |= BruhatBit;
  } catch (const std::bad_alloc&) {
    throw error::MemoryOverflow();
  }
}

}  // namespace kgb
}  // namespace kalvor
