/*
 * Computes in a finite Weyl group whose elements are tuples of table rows. Element w is the
 * product w[0] w[1] ..., where w[r] is a row of transducer r: a minimal coset representative for
 * generators 0 .. r modulo generators 0 .. r-1. Right multiplication by a generator changes one
 * piece or passes another generator down to the piece before it. The constructor builds the tables
 * once, after renumbering the generators, and products, words, actions and class enumeration are
 * walks through them. Table letters are internal; d_in and d_out translate from and to the outside
 * numbering.
 */
#include "weyl.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <stdexcept>

#include "dynkin.h"
#include "rootdata.h"
#include "setutils.h"

namespace kalvor {
namespace weyl {

namespace {

// The rank of the group of M; refuses more than RANK_MAX generators, which
// neither the elements nor the tables could hold.
ulong32 checkedRank(const matrix::Matrix<int>& M) {
  if (M.numColumns() > RANK_MAX)
    throw std::length_error("Weyl group of rank above 16");
  return M.numColumns();
}

// (s, t)[k]: s for k = 0, t for k = 1.
Generator pick(Generator s, Generator t, unsigned k) { return k == 0 ? s : t; }

// The Coxeter matrix of the Cartan matrix M, permuted into the internal
// numbering given by the normal order a.
void fillCoxMatrix(matrix::Matrix<int>& cox, const matrix::Matrix<int>& M,
                   const setutils::Permutation& a) {
  const unsigned n = M.numColumns();
  cox.resize(n, n, 2);
  for (unsigned i = 0; i < n; ++i) cox(i, i) = 1;

  for (unsigned i = 0; i < n; ++i)
    for (unsigned j = i + 1; j < M.numRows(); ++j) {
      if (M(j, i) == 0) continue;
      // The product of the two opposite Cartan entries fixes the order of s_i s_j: 1, 2 and 3 give
      // 3, 4 and 6. Orthogonal pairs keep the 2 set by resize.
      const int p = M(j, i) * M(i, j);
      int m = 2;
      if (p == 1) m = 3;
      if (p == 2) m = 4;
      if (p == 3) m = 6;
      cox(i, j) = m;
      cox(j, i) = m;
    }

  cox.permute(a);
}

}  // namespace

/*****************************************************************************
                                Transducer
 *****************************************************************************/

namespace {

// Descends from row y along s, t, s, t, ... while the entries go to smaller
// rows; returns the row reached.
template <typename Shift>
EltPiece dihedralMin(const Shift& shift, EltPiece y, Generator s, Generator t) {
  EltPiece u = y;
  Generator letter = s;
  // An undefined entry exceeds any row number, so it ends the descent just as a fixed row does.
  while (shift[u][letter] < u) {
    u = shift[u][letter];
    letter = letter == s ? t : s;
  }
  return u;
}

// Walks count steps from row x along c, c', c, c', ...; returns the row
// reached.
template <typename Shift>
EltPiece dihedralShift(const Shift& shift, EltPiece x, Generator c,
                       Generator cprime, unsigned count) {
  Generator letter = c;
  for (unsigned k = 0; k < count; ++k) {
    x = shift[x][letter];
    letter = letter == c ? cprime : c;
  }
  return x;
}

RowBase undefinedRow() {
  RowBase row;
  row.fill(UndefValue);
  return row;
}

}  // namespace

// Rows are created breadth first, so row numbers never decrease in length. d_shift[x][s] is the
// row of x*s; when that is x itself, d_out[x][s] is the t with x*s = t*x. For r = 1 and cox(0, 1)
// = 3 the rows are the identity, 1 and 1 0, and on the last one generator 1 comes out as 0.
Transducer::Transducer(const matrix::Matrix<int>& cox, unsigned r)
    : d_shift(1, undefinedRow()),
      d_out(1, undefinedRow()),
      d_length(1, 0),
      d_word(1) {
  // the identity passes every generator below r down unchanged
  for (unsigned s = 0; s < r; ++s) {
    d_shift[0][s] = 0;
    d_out[0][s] = s;
  }

  for (unsigned x = 0; x < d_shift.size(); ++x)
    for (unsigned s = 0; s <= r; ++s) {
      // Fixed and shorter neighbours of x were entered when row x was created, so a gap here means
      // a longer, new row.
      if (d_shift[x][s] != UndefEltPiece) continue;

      // x*s is a new row y
      const unsigned y = d_shift.size();
      if (y >= UndefEltPiece)
        throw std::length_error("Weyl group transducer of more than 254 rows");
      d_shift.push_back(undefinedRow());
      d_out.push_back(undefinedRow());
      d_shift[x][s] = y;
      d_shift[y][s] = x;
      d_length.push_back(d_length[x] + 1);
      d_word.push_back(d_word[x]);
      d_word[y].push_back(s);

      for (unsigned t = 0; t <= r; ++t) {
        if (t == s) continue;
        const unsigned m = cox(s, t);
        // Row y is u times an alternating word of length d in s and t that ends in s. Comparing d
        // with m settles y*t without any multiplication.
        const EltPiece u = dihedralMin(d_shift, y, s, t);
        const unsigned d = d_length[y] - d_length[u];
        if (d == m) {
          // braid relation: y*t = u times the alternating word of length
          // m-1 ending in s
          const Generator c = pick(s, t, m % 2);
          const Generator cprime = pick(s, t, (m + 1) % 2);
          // With m = 3, c is t and cprime is s, so z = u*t*s = y*t. Being one shorter than y, z
          // already has a row.
          const EltPiece z = dihedralShift(d_shift, u, c, cprime, m - 1);
          d_shift[y][t] = z;
          // The reverse edge keeps the later visit to row z from creating y a second time.
          d_shift[z][t] = y;
        } else if (d + 1 == m) {
          // Here a starts the alternating word of length m ending in s, so the braid relation
          // gives y*t = (u*a) times the word from u to y. For m = 2, a is t and y*t = u*t*s.
          const Generator a = pick(s, t, (m + 1) % 2);
          if (d_shift[u][a] == u) {  // u*a = t'*u, hence y*t = t'*y
            d_shift[y][t] = y;
            d_out[y][t] = d_out[u][a];
          }
        }
        // otherwise the entry is filled when the row y*t is created
      }
    }
}

void Transducer::swap(Transducer& other) noexcept {
  d_shift.swap(other.d_shift);
  d_out.swap(other.d_out);
  d_length.swap(other.d_length);
  d_word.swap(other.d_word);
}

/*****************************************************************************
                            WeylGroup: construction
 *****************************************************************************/

WeylGroup::WeylGroup(const matrix::Matrix<int>& M, const WeylInterface* d)
    : d_rank(checkedRank(M)),
      d_order(),
      d_maxlength(0),
      d_longest(),
      d_coxeter(),
      d_transducer(),
      d_twist(),
      d_in{},
      d_out{},
      d_min_neighbor(d_rank, 0) {
  d_transducer.resize(d_rank);
  // The twist is kept in the outside numbering; a null d leaves it the identity.
  for (unsigned s = 0; s < d_rank; ++s) d_twist[s] = s;
  if (d != nullptr) d_twist = *d;

  const dynkin::DynkinDiagram diagram(M);
  setutils::Permutation a;
  dynkin::normalize(a, diagram);
  for (unsigned j = 0; j < d_rank; ++j) {
    d_out[j] = a[j];
    d_in[a[j]] = j;
  }

  fillCoxMatrix(d_coxeter, M, a);

  for (unsigned r = 0; r < d_rank; ++r) {
    Transducer t(d_coxeter, r);
    d_transducer[r].swap(t);
  }

  for (unsigned k = 0; k < d_rank; ++k) {
    const Transducer& t = d_transducer[k];
    // The last row is the longest representative. Two generators with Coxeter entry 3 have tables
    // of 2 and 3 rows, hence order 6 and maximal length 1 + 2 = 3.
    d_longest[k] = t.size() - 1;
    d_maxlength += t.length(t.size() - 1);
    d_order *= static_cast<ulong32>(t.size());
  }

  for (unsigned k = 0; k < d_rank; ++k) {
    // Stops at l = k at the latest, because the diagonal is 1. Generators below l commute with k,
    // which leftMultIn and hasDescent rely on to skip pieces.
    unsigned l = 0;
    while (d_coxeter(l, k) == 2) ++l;
    d_min_neighbor[k] = l;
  }
}

// Conjugates the twist by the longest element w0, which is its own inverse. For type A2 an
// identity twist becomes the swap of the two generators.
WeylGroup::WeylGroup(const WeylGroup& W, tags::DualTag) : WeylGroup(W) {
  for (unsigned i = 0; i < d_rank; ++i) {
    WeylElt x = d_longest;
    multIn(x, d_in[W.d_twist[i]]);
    for (unsigned j = 0; j < d_rank; ++j)
      for (Generator a : d_transducer[j].word(d_longest[j])) multIn(x, a);
    // x = w0.d(i).w0 is a simple reflection
    unsigned j = 0;
    while (x[j] == 0) ++j;
    d_twist[i] = d_out[j];
  }
}

void WeylGroup::swap(WeylGroup& other) noexcept {
  std::swap(d_rank, other.d_rank);
  std::swap(d_order, other.d_order);
  std::swap(d_maxlength, other.d_maxlength);
  std::swap(d_longest, other.d_longest);
  d_coxeter.swap(other.d_coxeter);
  d_transducer.swap(other.d_transducer);
  std::swap(d_twist, other.d_twist);
  std::swap(d_in, other.d_in);
  std::swap(d_out, other.d_out);
  d_min_neighbor.swap(other.d_min_neighbor);
}

/*****************************************************************************
                           WeylGroup: multiplication
 *****************************************************************************/

int WeylGroup::multFrom(WeylElt& w, Generator s, unsigned i) const {
  // A letter passed down from transducer i is below i, so s <= i holds on each turn. The walk ends
  // in transducer 0 at the latest, where generator 0 moves either row.
  assert(s <= i && i < d_rank);
  for (;; --i) {
    const Transducer& t = d_transducer[i];
    const EltPiece b = w[i];
    const Generator down = t.out(b, s);
    if (down == UndefGenerator) {
      const EltPiece c = t.shift(b, s);
      w[i] = c;
      // The step changes the length by one and rows are ordered by length, so the larger row is
      // the longer element.
      return c > b ? 1 : -1;
    }
    s = down;
  }
}

// Returns the length change of w. The buffer starts with length 1, and a letter of w that shortens
// it counts -1 instead of +1, hence the 2 subtracted.
int WeylGroup::leftMultIn(WeylElt& w, Generator s) const {
  // s commutes with the pieces below low, and s times pieces low .. s is
  // again a minimal representative modulo W_(low-1)
  WeylElt buf = genIn(s);
  int result = 1;
  const unsigned low = d_min_neighbor[s];
  for (unsigned j = low; j <= s; ++j)
    for (Generator a : d_transducer[j].word(w[j]))
      if (multFrom(buf, a, s) < 0) result -= 2;
  // Pieces above s stay as they are, since the whole product lies in the subgroup of generators 0
  // .. s.
  for (unsigned j = low; j <= s; ++j) w[j] = buf[j];
  return result;
}

void WeylGroup::mult(WeylElt& w, const WeylWord& ww) const {
  for (Generator s : ww) mult(w, s);
}

// Returns 0 when the lengths add up. A three-letter word with one drop returns -2 and lengthens w
// by 3 - 2 = 1.
int WeylGroup::multIn(WeylElt& w, const WeylWord& ww) const {
  int result = 0;
  for (Generator s : ww)
    if (multIn(w, s) < 0) result -= 2;
  return result;
}

void WeylGroup::mult(WeylElt& w, const WeylElt& v) const {
  const WeylElt factor = v;  // v may be w itself
  for (unsigned j = 0; j < d_rank; ++j)
    for (Generator a : d_transducer[j].word(factor[j])) multIn(w, a);
}

void WeylGroup::leftMult(WeylElt& w, const WeylElt& v) const {
  // The product v*w grows in a copy, so w stays intact while its letters are read, and v may be w
  // itself.
  WeylElt x = v;
  for (unsigned j = 0; j < d_rank; ++j)
    for (Generator a : d_transducer[j].word(w[j])) multIn(x, a);
  w = x;
}

WeylElt::WeylElt(const WeylWord& ww, const WeylGroup& W) : d_piece{} {
  W.mult(*this, ww);
}

/*****************************************************************************
                              WeylGroup: queries
 *****************************************************************************/

ulong32 WeylGroup::length(const WeylElt& w) const {
  ulong32 l = 0;
  for (unsigned j = 0; j < d_rank; ++j) l += d_transducer[j].length(w[j]);
  return l;
}

// The result is reduced because the lengths of the pieces add up to the length of w.
WeylWord WeylGroup::word(const WeylElt& w) const {
  WeylWord ww;
  ww.reserve(length(w));
  for (unsigned j = 0; j < d_rank; ++j)
    for (Generator a : d_transducer[j].word(w[j])) ww.push_back(d_out[a]);
  return ww;
}

WeylElt WeylGroup::inverse(const WeylElt& w) const {
  WeylElt v;
  for (unsigned j = d_rank; j-- > 0;) {
    const WeylWord& ww = d_transducer[j].word(w[j]);
    for (unsigned k = ww.size(); k-- > 0;) multIn(v, ww[k]);
  }
  return v;
}

bool WeylGroup::hasDescent(Generator s, const WeylElt& w) const {
  const Generator si = d_in[s];
  // Same walk as in leftMultIn, on a scratch element: s*w is shorter than w exactly when some
  // letter causes a drop.
  WeylElt buf = genIn(si);
  for (unsigned j = d_min_neighbor[si]; j <= si; ++j)
    for (Generator a : d_transducer[j].word(w[j]))
      if (multFrom(buf, a, si) < 0) return true;
  return false;
}

Generator WeylGroup::leftDescent(const WeylElt& w) const {
  // Only generator j moves row 0 of transducer j, so the word of a nonzero piece j starts with j.
  // The first such piece therefore gives the first letter of a reduced word of w.
  for (unsigned j = 0; j < d_rank; ++j)
    if (w[j] != 0) return d_out[j];
  return UndefGenerator;
}

WeylElt WeylGroup::translation(const WeylElt& w,
                               const WeylInterface& f) const {
  WeylElt v;
  for (unsigned j = 0; j < d_rank; ++j)
    for (Generator a : d_transducer[j].word(w[j]))
      multIn(v, d_in[f[d_out[a]]]);
  return v;
}

void WeylGroup::act(const rootdata::RootDatum& rd, const WeylElt& w,
                    latticetypes::LatticeElt& v) const {
  // The rightmost letter acts first, so pieces and letters are read backwards.
  for (unsigned j = d_rank; j-- > 0;) {
    const WeylWord& ww = d_transducer[j].word(w[j]);
    for (unsigned k = ww.size(); k-- > 0;)
      rd.reflection(v, rd.simpleRootNbr(d_out[ww[k]]));
  }
}

latticetypes::LatticeElt WeylGroup::imageBy(
    const rootdata::RootDatum& rd, const WeylElt& w,
    const latticetypes::LatticeElt& v) const {
  latticetypes::LatticeElt image = v;
  act(rd, w, image);
  return image;
}

// Mixed radix number with piece 0 as the lowest digit, inverted by toWeylElt. With table sizes 2
// and 3, pieces (1, 2) give 2 * 2 + 1 = 5. Numbers are distinct as long as the group order fits in
// ulong32.
ulong32 WeylGroup::toUlong(const WeylElt& w) const {
  ulong32 h = 0;
  for (unsigned j = d_rank; j-- > 0;) h = h * d_transducer[j].size() + w[j];
  return h;
}

WeylElt WeylGroup::toWeylElt(ulong32 n) const {
  WeylElt w;
  for (unsigned j = 0; j < d_rank; ++j) {
    const ulong32 rows = d_transducer[j].size();
    w[j] = n % rows;
    n /= rows;
  }
  return w;
}

/*****************************************************************************
                    WeylGroup: twisted involutions and classes
 *****************************************************************************/

bool WeylGroup::hasTwistedCommutation(Generator s, const WeylElt& w) const {
  WeylElt x = w;
  const int r = mult(x, d_twist[s]);
  // True when s*w*d(s) has the length of w. For a twisted involution this forces s*w = w*d(s); for
  // other elements it does not, so w must be one.
  return (r == 1) == hasDescent(s, x);
}

// Shortens a twisted involution other than the identity by 1 or 2 and leaves another twisted
// involution. A commuting step returns s, a conjugating one ~s, which is negative even for s = 0
// (~0 = -1).
signed char WeylGroup::reductionStep(WeylElt& w) const {
  const Generator s = leftDescent(w);
  assert(s != UndefGenerator);
  if (hasTwistedCommutation(s, w)) {  // s*w = w*d(s)
    leftMult(w, s);
    return static_cast<signed char>(s);
  }
  leftMult(w, s);
  mult(w, d_twist[s]);
  return static_cast<signed char>(~s);
}

ulong32 WeylGroup::involutionLength(const WeylElt& w) const {
  WeylElt x = w;
  ulong32 steps = 0;
  for (; x != Identity; ++steps) reductionStep(x);
  return steps;
}

void WeylGroup::involutionOut(WeylWord& out, const WeylElt& w) const {
  out.clear();
  WeylElt x = w;
  while (x != Identity) {
    const signed char step = reductionStep(x);
    out.push_back(step >= 0 ? step : ~step);
  }
  // Steps were collected from w down to the identity; reversed, they build w up from it.
  // involution_expr keeps the downward order and the sign marks.
  std::reverse(out.begin(), out.end());
}

std::vector<signed char> WeylGroup::involution_expr(WeylElt w) const {
  std::vector<signed char> expr;
  while (w != Identity) expr.push_back(reductionStep(w));
  return expr;
}

// Sets w to v*w*d(v)^-1. Writing w only at the end allows v to be w itself.
void WeylGroup::twistedConjugate(WeylElt& w, const WeylElt& v) const {
  WeylElt x = v;
  for (unsigned j = 0; j < d_rank; ++j)
    for (Generator a : d_transducer[j].word(w[j])) multIn(x, a);
  for (unsigned j = d_rank; j-- > 0;) {
    const WeylWord& ww = d_transducer[j].word(v[j]);
    for (unsigned k = ww.size(); k-- > 0;) mult(x, d_twist[d_out[ww[k]]]);
  }
  w = x;
}

void WeylGroup::classOf(std::vector<WeylElt>& out, const WeylElt& w,
                        const RowBase& image) const {
  std::set<WeylElt> found;
  std::vector<WeylElt> stack;
  found.insert(w);
  stack.push_back(w);

  while (!stack.empty()) {
    // the generators act in turn on the running x
    WeylElt x = stack.back();
    stack.pop_back();
    // Since x is not reset, the found set is closed under the running products of the steps. These
    // are bijections of a finite set, so it is closed under each single step too, and the orbit is
    // complete.
    for (unsigned i = 0; i < d_rank; ++i) {
      leftMultIn(x, d_in[i]);
      multIn(x, image[i]);
      if (found.insert(x).second) stack.push_back(x);
    }
  }

  out.clear();
  out.reserve(found.size());
  out.assign(found.begin(), found.end());
}

void WeylGroup::twistedConjugacyClass(std::vector<WeylElt>& out,
                                      const WeylElt& w) const {
  RowBase image{};
  // The index is an outside generator, the value an internal one, as classOf passes it straight to
  // multIn.
  for (unsigned i = 0; i < d_rank; ++i) image[i] = d_in[d_twist[i]];
  classOf(out, w, image);
}

void WeylGroup::conjugacyClass(std::vector<WeylElt>& out,
                               const WeylElt& w) const {
  RowBase image{};
  for (unsigned i = 0; i < d_rank; ++i) image[i] = d_in[i];
  classOf(out, w, image);
}

std::vector<WeylElt> WeylGroup::reflections() const {
  std::set<WeylElt> found;
  std::vector<WeylElt> c;
  for (unsigned j = 0; j < d_rank; ++j) {
    // Every reflection is conjugate to a simple one, so the classes of the simple reflections
    // suffice; a generator already found would repeat a class.
    if (!found.insert(genIn(j)).second) continue;
    conjugacyClass(c, genIn(j));
    found.insert(c.begin(), c.end());
  }
  return std::vector<WeylElt>(found.begin(), found.end());
}

/*****************************************************************************
                                  TI_Entry
 *****************************************************************************/

unsigned TI_Entry::hashCode(unsigned modulus) const {
  ulong32 h = 0;
  for (unsigned i = RANK_MAX; i-- > 0;) h = (h + (*this)[i]) * 13u;
  // The mask is a reduction only for a modulus that is a power of two.
  return h & (modulus - 1);
}

}  // namespace weyl
}  // namespace kalvor
