/*
 * Exercises the iterators over Lie types of a given rank, subgroups of a finite abelian group,
 * tuples drawn from a set, and coverings of a Lie type. The walks follow one protocol: test
 * finished(), read the current item, then step with ++. Small helpers drain an iterator into a
 * vector, keeping order and repeats, so that literal lists can pin the sequence. Other tests
 * compare the results with independently computed numbers: a generating function, known subgroup
 * counts, or determinants of lattice bases. The copy tests check that a copied or assigned
 * iterator goes on from the same position, independently of its source.
 */
#include "testrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "matrix.h"
#include "structure/structure_fixtures.h"

namespace kalvor {
namespace {

using testrun::Category;
using testrun::CoveringIterator;
using testrun::LieTypeIterator;
using testrun::SubgroupIterator;
using testrun::TorusPartIterator;

// Keeps the order of delivery, so a comparison with a literal list fails on a reordering as well
// as on a missing type. An iterator that starts finished gives an empty vector.
std::vector<std::string> typeNames(Category c, unsigned r) {
  std::vector<std::string> v;
  for (LieTypeIterator it(c, r); !it.finished(); ++it)
    v.push_back(fixtures::name(*it));
  return v;
}

// Within one rank the types with fewer factors come first: at rank 3 the simple types precede
// A1.A2, and A1.A1.A1 comes last. A category value without a named case, here 3, and the ranks 0
// and 16 must give an empty sequence rather than fail.
TEST(LieTypeIteratorTest, PinnedOrders) {
  const struct {
    Category category;
    unsigned rank;
    std::vector<std::string> types;
  } cases[] = {
      {testrun::Simple, 1, {"A1"}},
      {testrun::Simple, 2, {"A2", "B2", "G2"}},
      {testrun::Simple, 4, {"A4", "B4", "C4", "D4", "F4"}},
      {testrun::Simple, 9, {"A9", "B9", "C9", "D9"}},
      {testrun::Semisimple, 1, {"A1"}},
      {testrun::Semisimple,
       3,
       {"A3", "B3", "C3", "A1.A2", "A1.B2", "A1.G2", "A1.A1.A1"}},
      {testrun::Semisimple,
       4,
       {"A4", "B4", "C4", "D4", "F4", "A1.A3", "A1.B3", "A1.C3", "A2.A2",
        "A2.B2", "A2.G2", "B2.B2", "B2.G2", "G2.G2", "A1.A1.A2", "A1.A1.B2",
        "A1.A1.G2", "A1.A1.A1.A1"}},
      {testrun::FirstOnly, 5, {"A5"}},
      {testrun::Simple, 0, {}},
      {testrun::Semisimple, 16, {}},
      {static_cast<Category>(3), 4, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(typeNames(c.category, c.rank), c.types)
        << "category " << c.category << " rank " << c.rank;
}

// Reading the current type stays legal on an iterator that is finished from the start; it must
// then be the empty type.
TEST(LieTypeIteratorTest, RefusedRanksLeaveAnEmptyType) {
  for (unsigned r : {0u, 16u, 17u}) {
    const LieTypeIterator it(testrun::Simple, r);
    EXPECT_TRUE(it.finished());
    EXPECT_TRUE(it->empty());
  }
}

// The number of isomorphism classes of simple types of rank r: A_r for
// r >= 1, B_r and C_r for r >= 2 and r >= 3 (B2 = C2), D_r for r >= 4,
// E6, E7, E8, F4, G2.
unsigned simpleTypeCount(unsigned r) {
  unsigned n = 1;
  if (r >= 2) ++n;
  if (r >= 3) ++n;
  if (r >= 4) ++n;
  // The exceptional types: G2 at rank 2, F4 at rank 4, and E6, E7, E8. For r = 4 the total is 1 +
  // 1 + 1 + 1 + 1 = 5, as in the pinned list for rank 4.
  if (r == 2 || r == 4 || (r >= 6 && r <= 8)) ++n;
  return n;
}

// Each product of simple types of rank n comes once: their number is the
// coefficient of x^n in prod_r (1 - x^r)^-simpleTypeCount(r).
TEST(LieTypeIteratorTest, EverySemisimpleTypeOnce) {
  const unsigned maxRank = 9;
  std::vector<unsigned long> count(maxRank + 1, 0);
  count[0] = 1;
  // Each pass of the middle loop multiplies the series by 1 / (1 - x^r) in place. The inner loop
  // must go upwards, so that count[n - r] already includes this factor and a type may occur
  // repeatedly in a product. For n = 4 the partitions 4, 3+1, 2+2, 2+1+1 and 1+1+1+1 give 5 + 3 +
  // 6 + 3 + 1 = 18, the length of the pinned list.
  for (unsigned r = 1; r <= maxRank; ++r)
    for (unsigned k = 0; k < simpleTypeCount(r); ++k)
      for (unsigned n = r; n <= maxRank; ++n) count[n] += count[n - r];

  for (unsigned n = 1; n <= maxRank; ++n) {
    std::set<std::vector<lietype::SimpleLieType>> seen;
    unsigned delivered = 0;
    for (LieTypeIterator it(testrun::Semisimple, n); !it.finished(); ++it) {
      ++delivered;
      EXPECT_EQ(lietype::rank(*it), n) << fixtures::name(*it);
      for (const lietype::SimpleLieType& t : *it)
        EXPECT_TRUE(lietype::checkRank(t.first, t.second))
            << fixtures::name(*it);
      // Sorting a copy gives a product one form whatever the order of its factors, so A1.B2 and
      // B2.A1 would collide in the set.
      std::vector<lietype::SimpleLieType> sorted = *it;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_TRUE(seen.insert(sorted).second) << fixtures::name(*it);
    }
    // Together with the distinctness check above, an equal count means that no type is missing.
    EXPECT_EQ(delivered, count[n]) << "rank " << n;
  }
}

// Turns the bitmaps into plain lists of element numbers, in increasing order, to be compared with
// literals.
std::vector<std::vector<ulong32>> members(
    const std::vector<bitmap::BitMap>& sets) {
  std::vector<std::vector<ulong32>> v;
  for (const bitmap::BitMap& s : sets) v.emplace_back(s.begin(), s.end());
  return v;
}

// Repeated subgroups are kept: the tests below need the raw sequence to tell delivered sets from
// distinct ones.
std::vector<bitmap::BitMap> subgroups(const abelian::FiniteAbelianGroup& A) {
  std::vector<bitmap::BitMap> v;
  for (SubgroupIterator it(A); !it.finished(); ++it) v.push_back(*it);
  return v;
}

TEST(SubgroupIteratorTest, PinnedOrders) {
  typedef std::vector<std::vector<ulong32>> Sets;
  // The sequence is sorted neither by size nor by content: in Z/4 the whole group comes before {0,
  // 2}.
  EXPECT_EQ(members(subgroups(abelian::FiniteAbelianGroup({4}))),
            (Sets{{0}, {0, 1, 2, 3}, {0, 2}}));
  EXPECT_EQ(members(subgroups(abelian::FiniteAbelianGroup({2, 2}))),
            (Sets{{0}, {0, 1}, {0, 2}, {0, 3}, {0, 1, 2, 3}}));
  // The trivial group still has one subgroup, so the iterator must not start finished.
  EXPECT_EQ(members(subgroups(abelian::FiniteAbelianGroup({}))), (Sets{{0}}));
}

// Zero and closure under addition are enough: in a finite group the inverse of x is a multiple of
// x, so closure supplies it.
bool isSubgroup(const bitmap::BitMap& S, const abelian::FiniteAbelianGroup& A) {
  if (!S.isElement(0)) return false;
  for (ulong32 x : S)
    for (ulong32 y : S)
      if (!S.isElement(A.add(x, y))) return false;
  return true;
}

// The numbers of subgroups are those of the classification of subgroups of
// finite abelian groups (Z/4 x Z/4 has 15, some delivered twice).
TEST(SubgroupIteratorTest, DeliversEverySubgroup) {
  // The flag once tells whether the length of the sequence must equal the number of subgroups. For
  // {4, 4} only the distinct sets are counted.
  const struct {
    abelian::GroupType type;
    unsigned subgroups;
    bool once;
  } cases[] = {
      {{2}, 2, true},    {{3}, 2, true},       {{4}, 3, true},
      {{2, 2}, 5, true}, {{2, 4}, 8, true},    {{3, 3}, 6, true},
      {{2, 2, 2}, 16, true}, {{6}, 4, true},   {{4, 4}, 15, false},
  };
  for (const auto& c : cases) {
    const abelian::FiniteAbelianGroup A(c.type);
    const std::vector<bitmap::BitMap> all = subgroups(A);
    std::set<bitmap::BitMap> distinct;
    for (const bitmap::BitMap& S : all) {
      EXPECT_TRUE(isSubgroup(S, A)) << "type size " << c.type.size();
      distinct.insert(S);
    }
    EXPECT_EQ(distinct.size(), c.subgroups) << "order " << A.order();
    if (c.once) {
      EXPECT_EQ(all.size(), c.subgroups) << "order " << A.order();
    }
  }
}

TEST(SubgroupIteratorTest, CopyContinuesTheSequence) {
  const abelian::FiniteAbelianGroup A({2, 4});
  SubgroupIterator it(A);
  ++it;
  ++it;
  ++it;
  std::unique_ptr<SubgroupIterator> copy = std::make_unique<SubgroupIterator>(it);
  // Starts at the first subgroup, so the assignment has to overwrite the position and not merely
  // the group.
  SubgroupIterator assigned(A);
  assigned = *copy;
  std::vector<bitmap::BitMap> rest, fromCopy, fromAssigned;
  for (; !it.finished(); ++it) rest.push_back(*it);
  for (; !copy->finished(); ++*copy) fromCopy.push_back(**copy);
  // The source of the assignment is destroyed before the assigned iterator is walked, which would
  // expose state shared with it.
  copy.reset();
  for (; !assigned.finished(); ++assigned) fromAssigned.push_back(*assigned);
  EXPECT_EQ(members(fromCopy), members(rest));
  EXPECT_EQ(members(fromAssigned), members(rest));
}

TEST(TorusPartIteratorTest, TuplesLastCoordinateFastest) {
  bitmap::BitMap S(2);
  S.fill();
  std::vector<std::vector<ulong32>> v;
  for (TorusPartIterator it(2, S); !it.finished(); ++it) v.push_back(*it);
  EXPECT_EQ(v, (std::vector<std::vector<ulong32>>{
                   {0, 0}, {0, 1}, {1, 0}, {1, 1}}));

  // The count depends on the members and not on the capacity: three members in three coordinates
  // give 3^3 = 27 tuples, not 7^3.
  bitmap::BitMap T(7);
  T.insert(0);
  T.insert(3);
  T.insert(5);
  unsigned n = 0;
  for (TorusPartIterator it(3, T); !it.finished(); ++it) ++n;
  EXPECT_EQ(n, 27u);

  // With no coordinates there is exactly one tuple, the empty one, so the iterator is finished
  // only after one step.
  TorusPartIterator none(0, S);
  EXPECT_FALSE(none.finished());
  ++none;
  EXPECT_TRUE(none.finished());
}

// The basis belongs to the current covering, so callers must take it before stepping the iterator.
latticetypes::WeightList basisOf(const CoveringIterator& it) {
  latticetypes::WeightList b;
  it.makeBasis(b);
  return b;
}

std::vector<latticetypes::WeightList> coverings(const lietype::LieType& lt) {
  std::vector<latticetypes::WeightList> v;
  for (CoveringIterator it(lt); !it.finished(); ++it) v.push_back(basisOf(it));
  return v;
}

TEST(CoveringIteratorTest, PinnedLattices) {
  typedef std::vector<latticetypes::WeightList> Bases;
  EXPECT_EQ(coverings({{'A', 1}}), (Bases{{{2}}, {{1}}}));
  EXPECT_EQ(coverings({{'T', 1}}), (Bases{{{1}}}));
  EXPECT_EQ(coverings({{'A', 1}, {'T', 1}}),
            (Bases{{{2, 0}, {0, 1}}, {{2, 0}, {1, 1}}, {{1, 0}, {0, 1}}}));
}

// |det| of the square matrix with columns b, by fraction-free elimination.
long long absDeterminant(const latticetypes::WeightList& b) {
  const std::size_t n = b.size();
  std::vector<std::vector<long long>> a(n, std::vector<long long>(n));
  // The vectors of b become the columns of a, hence the exchanged indices.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) a[i][j] = b[j][i];
  long long previous = 1;
  for (std::size_t k = 0; k < n; ++k) {
    // The bound is tested before the entry is read. If the column has no nonzero entry left, the
    // matrix is singular and the result is 0.
    std::size_t p = k;
    while (p < n && a[p][k] == 0) ++p;
    if (p == n) return 0;
    // A row exchange flips the sign of the determinant, which does not matter because the absolute
    // value is returned.
    std::swap(a[p], a[k]);
    // The division by the previous pivot is exact, so integers suffice. For the vectors (2, 0) and
    // (1, 1), a is {{2, 1}, {0, 1}}; the step k = 0 gives a[1][1] = (1 * 2 - 0 * 1) / 1 = 2, the
    // result.
    for (std::size_t i = k + 1; i < n; ++i)
      for (std::size_t j = k + 1; j < n; ++j)
        a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
    previous = a[k][k];
  }
  // The empty matrix has determinant 1; testing n first avoids the index n - 1 on an empty vector.
  return n == 0 ? 1 : std::llabs(a[n - 1][n - 1]);
}

// Without a torus, the coverings are the subgroups of the centre of the
// simply connected group; the lattice of a subgroup H has index |H| in the
// weight lattice, so |det b| |H| is the order of the centre. Each basis
// gives a pre-root datum whose simple roots lie in the lattice.
TEST(CoveringIteratorTest, OneLatticePerSubgroupOfTheCentre) {
  const struct {
    lietype::LieType type;
    unsigned centre;
    unsigned coverings;
  } cases[] = {
      {{{'A', 3}}, 4, 3},           {{{'B', 3}}, 2, 2},
      {{{'C', 2}}, 2, 2},           {{{'D', 4}}, 4, 5},
      {{{'D', 5}}, 4, 3},           {{{'E', 6}}, 3, 2},
      {{{'E', 8}}, 1, 1},           {{{'G', 2}}, 1, 1},
      {{{'A', 1}, {'A', 1}}, 4, 5}, {{{'A', 2}, {'A', 2}}, 9, 6},
  };
  for (const auto& c : cases) {
    std::set<latticetypes::WeightList> distinct;
    unsigned n = 0;
    for (CoveringIterator it(c.type); !it.finished(); ++it, ++n) {
      const latticetypes::WeightList b = basisOf(it);
      distinct.insert(b);
      const long long index = absDeterminant(b);
      // Must stop the test on zero, because the next line divides by index.
      ASSERT_GT(index, 0) << fixtures::name(c.type);
      EXPECT_EQ(c.centre % index, 0) << fixtures::name(c.type);
      EXPECT_EQ(it->simpleRoots().size(), lietype::rank(c.type));
    }
    EXPECT_EQ(n, c.coverings) << fixtures::name(c.type);
    // Equal numbers of steps and of distinct bases show that no basis is repeated.
    EXPECT_EQ(distinct.size(), c.coverings) << fixtures::name(c.type);
  }
}

// The first covering is the root lattice, of index det(Cartan matrix) in
// the weight lattice; for Z/p^k centres the last is the weight lattice.
TEST(CoveringIteratorTest, FirstIsTheRootLattice) {
  for (const lietype::LieType& lt :
       std::vector<lietype::LieType>{{{'A', 2}}, {{'B', 2}}, {{'E', 6}}}) {
    CoveringIterator it(lt);
    matrix::Matrix<int> c;
    prerootdata::cartanMatrix(c, lt);
    // The matrix is copied by rows although absDeterminant reads columns; a matrix and its
    // transpose have the same determinant. For A2 this is 2 * 2 - (-1) * (-1) = 3.
    latticetypes::WeightList rows(c.numRows(),
                                  latticetypes::LatticeElt(c.numColumns()));
    for (unsigned i = 0; i < c.numRows(); ++i)
      for (unsigned j = 0; j < c.numColumns(); ++j) rows[i][j] = c(i, j);
    const long long centre = absDeterminant(rows);
    EXPECT_EQ(absDeterminant(basisOf(it)), centre) << fixtures::name(lt);
    while (!it.finished()) {
      // Whether a covering is the last one shows only after the step, so its basis is saved first.
      const latticetypes::WeightList b = basisOf(it);
      ++it;
      if (it.finished()) {
        EXPECT_EQ(absDeterminant(b), 1) << fixtures::name(lt);
      }
    }
  }
}

TEST(CoveringIteratorTest, CopyContinuesAfterTheOriginalIsGone) {
  const lietype::LieType lt = {{'A', 1}, {'A', 1}, {'T', 1}};
  const std::vector<latticetypes::WeightList> all = coverings(lt);
  // Guards the offset of 3 below and ensures that there is a remainder to compare.
  ASSERT_GT(all.size(), 4u);

  auto original = std::make_unique<CoveringIterator>(lt);
  ++*original;
  ++*original;
  ++*original;
  CoveringIterator copy(*original);
  // Built on another Lie type, so the assignment must replace the type and everything derived from
  // it, not just the position.
  CoveringIterator assigned(lietype::LieType{{'A', 1}});
  assigned = *original;
  // Copies that still pointed into the original would now read freed memory.
  original.reset();

  std::vector<latticetypes::WeightList> rest(all.begin() + 3, all.end());
  std::vector<latticetypes::WeightList> fromCopy, fromAssigned;
  for (; !copy.finished(); ++copy) fromCopy.push_back(basisOf(copy));
  for (; !assigned.finished(); ++assigned)
    fromAssigned.push_back(basisOf(assigned));
  EXPECT_EQ(fromCopy, rest);
  EXPECT_EQ(fromAssigned, rest);
}

}  // namespace
}  // namespace kalvor
