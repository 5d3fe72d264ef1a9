#include "testrun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arithmetic.h"
#include "matrix.h"
#include "smithnormal.h"

namespace kalvor {
namespace testrun {

namespace {

typedef std::vector<unsigned> Shape;

// The largest rank the enumeration of Lie types reaches.
constexpr unsigned MaxTypeRank = 15;

// Whether t is the last simple type of its rank.
bool isLast(const lietype::SimpleLieType& t) {
  const ulong32 r = t.second;
  switch (t.first) {
    case 'A':
      return r == 1;
    case 'B':
      return false;
    case 'C':
      return r == 3;
    case 'D':
      return r != 4 && r != 6 && r != 7 && r != 8;
    default:  // E, F, G
      return true;
  }
}

// The simple type after t, which is not last.
void nextSimpleType(lietype::SimpleLieType& t) {
  switch (t.first) {
    case 'A':
      t.first = 'B';
      break;
    case 'B':
      t.first = t.second == 2 ? 'G' : 'C';
      break;
    case 'C':
      t.first = 'D';
      break;
    case 'D':
      t.first = t.second == 4 ? 'F' : 'E';
      break;
    default:
      break;
  }
}

// The ranks of the factors of lt, in order.
Shape shape(const lietype::LieType& lt) {
  Shape s;
  s.reserve(lt.size());
  for (const lietype::SimpleLieType& t : lt) s.push_back(t.second);
  return s;
}

// One factor of letter A per part of s.
void firstType(lietype::LieType& lt, const Shape& s) {
  lt.clear();
  for (unsigned r : s) lt.push_back(lietype::SimpleLieType('A', r));
}

// Whether s is the last shape of its sum and number of parts (balanced):
// the last part exceeds the first by at most one.
bool isLast(const Shape& s) { return s.back() - s.front() <= 1; }

unsigned sum(const Shape& s) {
  unsigned n = 0;
  for (unsigned p : s) n += p;
  return n;
}

// The partition after s: same number of parts in lexicographic order of
// the non-decreasing part lists, then one part more.
void nextShape(Shape& s) {
  if (isLast(s)) {
    const unsigned n = sum(s);
    const std::size_t k = s.size();
    s.assign(k, 1);
    s.push_back(n - static_cast<unsigned>(k));
    return;
  }
  if (s.front() == 1) {
    Shape w(s.begin() + 1, s.end());
    if (isLast(w)) {
      const unsigned n = sum(s);
      const unsigned k = static_cast<unsigned>(s.size());
      s.assign(k, 2);
      s.back() = n - 2 * k + 2;
    } else {
      nextShape(w);
      std::copy(w.begin(), w.end(), s.begin() + 1);
    }
    return;
  }
  for (unsigned& p : s) --p;
  nextShape(s);
  for (unsigned& p : s) ++p;
}

// The step within the products of one shape; false when every factor is
// last. Factors of equal rank that follow each other never decrease.
bool nextInShape(lietype::LieType& lt) {
  std::size_t i = lt.size();
  while (i > 0 && isLast(lt[i - 1])) --i;
  if (i == 0) return false;
  lietype::SimpleLieType& t = lt[i - 1];
  nextSimpleType(t);
  std::size_t j = i;
  for (; j < lt.size() && lt[j].second == t.second; ++j) lt[j] = t;
  for (; j < lt.size(); ++j) lt[j].first = 'A';
  return true;
}

// The semisimple step; false when the rank is over (all factors A1).
bool nextSemisimpleType(lietype::LieType& lt) {
  if (lt.size() == lietype::rank(lt)) return false;
  if (nextInShape(lt)) return true;
  Shape s = shape(lt);
  nextShape(s);
  firstType(lt, s);
  return true;
}

// The step of category c on lt; false when it leaves the types of c of
// lt's rank.
bool nextType(lietype::LieType& lt, Category c) {
  switch (c) {
    case Simple:
      if (isLast(lt[0])) return false;
      nextSimpleType(lt[0]);
      return true;
    case Semisimple:
      return nextSemisimpleType(lt);
    default:
      return false;
  }
}

// Whether every factor of lt is last; unused.
[[maybe_unused]] bool isLastInShape(const lietype::LieType& lt) {
  return std::all_of(lt.begin(), lt.end(),
                     [](const lietype::SimpleLieType& t) { return isLast(t); });
}

// The number of a*v in the group of that type; unused.
[[maybe_unused]] abelian::GrpNbr prodNbr(const abelian::GrpArr& v, ulong32 a,
                                         const abelian::GroupType& type) {
  abelian::GrpNbr result = 0;
  for (std::size_t i = type.size(); i > 0; --i) {
    const ulong32 t = type[i - 1];
    result = result * t + static_cast<ulong32>(
                              (std::uint64_t(a % t) * v[i - 1]) % t);
  }
  return result;
}

// Removes from candidates every element that generates, together with the
// subgroup B, the same subgroup as x.
void updateCycGenerator(bitmap::BitMap& candidates,
                        const abelian::FiniteAbelianGroup& A,
                        const bitmap::BitMap& B, abelian::GrpNbr x) {
  const ulong32 c = A.order(B, x);
  bitmap::BitMap S(A.order());
  for (ulong32 i = 1; i < c; ++i) {
    if (arithmetic::gcd(c, i) != 1) continue;
    abelian::coset(S, B, A.prod(x, i), A);
    candidates.andnot(S);
  }
}

// An element of H that, added to B, generates H (when H / B is cyclic):
// the last element of H \ B left after removing, element by element, the
// other generators of the subgroups they generate over B. 0 when H = B.
abelian::GrpNbr quotGenerator(const abelian::FiniteAbelianGroup& A,
                              const bitmap::BitMap& H,
                              const bitmap::BitMap& B) {
  bitmap::BitMap T = H;
  T.andnot(B);
  abelian::GrpNbr last = 0;
  for (bitmap::BitMap::iterator it = T.begin(); it != T.end(); ++it) {
    last = *it;
    updateCycGenerator(T, A, B, last);
  }
  return last;
}

// The candidates over the base subgroup at basePos: the least generators of
// cyclic subgroups, without the elements of base subgroups containing it
// and without the generators of subgroups already found over it; moves on
// to the next base while none is left. 0 heads a non-empty result.
void setCycGenerator(bitmap::BitMap& candidates,
                     const std::vector<bitmap::BitMap>& baseList,
                     const std::set<bitmap::BitMap>& found,
                     std::size_t& basePos,
                     const abelian::FiniteAbelianGroup& A) {
  if (basePos >= baseList.size()) return;
  for (; basePos < baseList.size(); ++basePos) {
    const bitmap::BitMap& P = baseList[basePos];
    candidates = abelian::cycGenerators(A);
    for (const bitmap::BitMap& Q : baseList)
      if (Q.contains(P)) candidates.andnot(Q);
    for (const bitmap::BitMap& H : found)
      if (H.contains(P))
        updateCycGenerator(candidates, A, P, quotGenerator(A, H, P));
    if (!candidates.empty()) break;
  }
  candidates.insert(0);
}

}  // namespace

// LieTypeIterator.

LieTypeIterator::LieTypeIterator(Category c, unsigned r)
    : d_rank(r), d_maxRank(r), d_category(c), d_finished(false) {
  if (r < 1 || r > MaxTypeRank || (c != Simple && c != Semisimple &&
                                   c != FirstOnly)) {
    d_finished = true;
    return;
  }
  d_type.push_back(lietype::SimpleLieType('A', r));
}

LieTypeIterator& LieTypeIterator::operator++() {
  if (d_finished) return *this;
  if (nextType(d_type, d_category)) return *this;
  const unsigned r = lietype::rank(d_type);
  if (r != d_maxRank && r < MaxTypeRank) {
    d_type.assign(1, lietype::SimpleLieType('A', r + 1));
    return *this;
  }
  d_finished = true;
  return *this;
}

// SubgroupIterator.

SubgroupIterator::SubgroupIterator(const abelian::FiniteAbelianGroup& A)
    : d_group(&A),
      d_basePos(0),
      d_subgroup(A.order()),
      d_candidates(A.order()),
      d_level(0),
      d_finished(false) {
  d_subgroup.insert(0);
  d_found.insert(d_subgroup);
  d_baseList.push_back(d_subgroup);
  d_candidates.insert(0);
  d_candidate = d_candidates.begin();
}

SubgroupIterator::SubgroupIterator(const SubgroupIterator& other)
    : d_group(other.d_group),
      d_baseList(other.d_baseList),
      d_found(other.d_found),
      d_basePos(other.d_basePos),
      d_subgroup(other.d_subgroup),
      d_candidates(other.d_candidates),
      d_candidate(d_candidates.pos(*other.d_candidate)),
      d_level(other.d_level),
      d_finished(other.d_finished) {}

SubgroupIterator& SubgroupIterator::operator=(const SubgroupIterator& other) {
  if (this != &other) {
    SubgroupIterator copy(other);
    swap(copy);
  }
  return *this;
}

// The candidate iterators follow the words of their bitmaps.
void SubgroupIterator::swap(SubgroupIterator& other) noexcept {
  std::swap(d_group, other.d_group);
  d_baseList.swap(other.d_baseList);
  d_found.swap(other.d_found);
  std::swap(d_basePos, other.d_basePos);
  d_subgroup.swap(other.d_subgroup);
  d_candidates.swap(other.d_candidates);
  std::swap(d_candidate, other.d_candidate);
  std::swap(d_level, other.d_level);
  std::swap(d_finished, other.d_finished);
}

SubgroupIterator& SubgroupIterator::operator++() {
  if (d_finished) return *this;
  incrementGenerator();
  if (d_candidate == d_candidates.end()) resetGenerator();
  return *this;
}

void SubgroupIterator::incrementGenerator() {
  ++d_candidate;
  if (d_candidate == d_candidates.end()) return;
  const bitmap::BitMap& base = d_baseList[d_basePos];
  d_subgroup = base;
  abelian::generateSubgroup(d_subgroup, *d_candidate, *d_group);
  updateCycGenerator(d_candidates, *d_group, base, *d_candidate);
  d_found.insert(d_subgroup);
}

void SubgroupIterator::resetGenerator() {
  ++d_basePos;
  setCycGenerator(d_candidates, d_baseList, d_found, d_basePos, *d_group);
  if (d_basePos >= d_baseList.size()) {
    ++d_level;
    // A level that found nothing new leaves no base for a further one.
    if (d_group->rank() < d_level || d_found.empty()) {
      d_finished = true;
      return;
    }
    d_baseList.assign(d_found.begin(), d_found.end());
    d_found.clear();
    d_basePos = 0;
    setCycGenerator(d_candidates, d_baseList, d_found, d_basePos, *d_group);
    if (d_basePos >= d_baseList.size()) {
      d_finished = true;
      return;
    }
  }
  d_candidate = d_candidates.begin();
  incrementGenerator();
}

// TorusPartIterator.

TorusPartIterator::TorusPartIterator(unsigned n, const bitmap::BitMap& S)
    : d_n(n),
      d_positions(n, S.begin()),
      d_value(n, 0),
      d_first(S.begin()),
      d_end(S.end()),
      d_finished(false) {}

TorusPartIterator::TorusPartIterator(unsigned n,
                                     const std::vector<Position>& positions,
                                     const Position& first,
                                     const Position& end)
    : d_n(n),
      d_positions(positions),
      d_value(n, 0),
      d_first(first),
      d_end(end),
      d_finished(false) {
  for (unsigned i = 0; i < n; ++i) d_value[i] = *d_positions[i];
}

void TorusPartIterator::reset(const bitmap::BitMap& S) {
  d_positions.assign(d_n, S.begin());
  d_value.assign(d_n, 0);
  d_first = S.begin();
  d_end = S.end();
  d_finished = false;
}

TorusPartIterator& TorusPartIterator::operator++() {
  if (d_finished) return *this;
  for (unsigned i = d_n; i > 0; --i) {
    Position& p = d_positions[i - 1];
    ++p;
    if (p == d_end) continue;
    d_value[i - 1] = *p;
    for (unsigned j = i; j < d_n; ++j) {
      d_positions[j] = d_first;
      d_value[j] = *d_first;
    }
    return *this;
  }
  d_finished = true;
  return *this;
}

// CoveringIterator.

namespace {

// The list of the invariant factors above 1 of the transposed Cartan matrix
// of lt, and b := the Smith basis that goes with them.
abelian::GroupType smithData(latticetypes::WeightList& b,
                             const lietype::LieType& lt) {
  matrix::Matrix<int> ct;
  prerootdata::cartanMatrix(ct, lt);
  ct.transpose();
  matrix::initBasis(b, lietype::rank(lt));
  std::vector<int> invf;
  smithnormal::smithNormal(invf, b.begin(), ct);
  abelian::GroupType type;
  for (int c : invf)
    if (c > 1) type.push_back(static_cast<ulong32>(c));
  return type;
}

}  // namespace

CoveringIterator::CoveringIterator(const lietype::LieType& lt)
    : d_type(lt),
      d_group(std::make_unique<abelian::FiniteAbelianGroup>(
          smithData(d_smithBasis, lt))),
      d_rank(lietype::rank(lt)),
      d_torusRank(lietype::rank(lt) - lietype::semisimpleRank(lt)),
      d_semisimpleRank(lietype::semisimpleRank(lt)),
      d_quotReps(d_group->order()),
      d_subgroup(*d_group),
      d_finished(false) {
  setQuotReps();
  d_torusPart = TorusPartIterator(d_torusRank, d_quotReps);
  latticetypes::WeightList b;
  makeBasis(b);
  d_datum = prerootdata::PreRootDatum(d_type, b);
}

CoveringIterator::~CoveringIterator() = default;

CoveringIterator::CoveringIterator(const CoveringIterator& other)
    : d_type(other.d_type),
      d_smithBasis(other.d_smithBasis),
      d_group(std::make_unique<abelian::FiniteAbelianGroup>(*other.d_group)),
      d_rank(other.d_rank),
      d_torusRank(other.d_torusRank),
      d_semisimpleRank(other.d_semisimpleRank),
      d_quotReps(other.d_quotReps),
      d_subgroup(other.d_subgroup),
      d_finished(other.d_finished),
      d_datum(other.d_datum) {
  d_subgroup.setGroup(*d_group);
  std::vector<TorusPartIterator::Position> positions;
  positions.reserve(other.d_torusPart.size());
  for (const TorusPartIterator::Position& p : other.d_torusPart.positions())
    positions.push_back(d_quotReps.pos(*p));
  d_torusPart = TorusPartIterator(other.d_torusPart.size(), positions,
                                  d_quotReps.begin(), d_quotReps.end());
}

CoveringIterator& CoveringIterator::operator=(const CoveringIterator& other) {
  if (this != &other) {
    CoveringIterator copy(other);
    swap(copy);
  }
  return *this;
}

// The subgroup enumerator keeps pointing at the group it came with, and the
// torus-part positions at the words of the representatives they came with:
// both move together with their owners.
void CoveringIterator::swap(CoveringIterator& other) noexcept {
  d_type.swap(other.d_type);
  d_smithBasis.swap(other.d_smithBasis);
  d_group.swap(other.d_group);
  std::swap(d_rank, other.d_rank);
  std::swap(d_torusRank, other.d_torusRank);
  std::swap(d_semisimpleRank, other.d_semisimpleRank);
  d_quotReps.swap(other.d_quotReps);
  d_subgroup.swap(other.d_subgroup);
  std::swap(d_torusPart, other.d_torusPart);
  std::swap(d_finished, other.d_finished);
  d_datum.swap(other.d_datum);
}

void CoveringIterator::setQuotReps() {
  d_quotReps.set_capacity(d_group->order());
  abelian::quotReps(d_quotReps, *d_subgroup, *d_group);
}

CoveringIterator& CoveringIterator::operator++() {
  if (d_finished) return *this;
  ++d_torusPart;
  if (d_torusPart.finished()) {
    ++d_subgroup;
    if (d_subgroup.finished()) {
      d_finished = true;
      return *this;
    }
    setQuotReps();
    d_torusPart.reset(d_quotReps);
  }
  latticetypes::WeightList b;
  makeBasis(b);
  d_datum = prerootdata::PreRootDatum(d_type, b);
  return *this;
}

void CoveringIterator::makeBasis(latticetypes::WeightList& b) const {
  const unsigned m = d_group->rank();
  const unsigned t = d_torusRank;
  const unsigned f = d_rank - m - t;

  latticetypes::WeightList a;
  abelian::basis(a, *d_subgroup, *d_group);
  for (latticetypes::LatticeElt& v : a) v.resize(m + t, 0);
  const std::vector<ulong32>& torusPart = *d_torusPart;
  for (unsigned i = 0; i < t; ++i) {
    latticetypes::LatticeElt v(m, 0);
    d_group->toWeight(v, torusPart[i]);
    v.resize(m + t, 0);
    v[m + i] = 1;
    a.push_back(v);
  }

  b.assign(d_smithBasis.begin(), d_smithBasis.begin() + f);
  if (m + t == 0) return;
  const matrix::Matrix<int> M(a);
  const latticetypes::WeightList tail(d_smithBasis.begin() + f,
                                      d_smithBasis.end());
  const matrix::Matrix<int> S = matrix::Matrix<int>(tail) * M;
  for (unsigned j = 0; j < S.numColumns(); ++j) {
    latticetypes::LatticeElt v(S.numRows());
    for (unsigned i = 0; i < S.numRows(); ++i) v[i] = S(i, j);
    b.push_back(v);
  }
}

}  // namespace testrun
}  // namespace kalvor
