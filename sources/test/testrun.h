// Enumerators for driving tests over many groups: the Lie types of a rank,
// the subgroups of a finite abelian group, the tuples of members of a set,
// and the coverings of a Lie type, each as the pre-root datum of one
// lattice between the root lattice and the weight lattice (with the torus
// summand). Each holds a current value and a finished flag; ++ moves to the
// next value, which stays valid until the next step.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "abelian.h"
#include "bitmap.h"
#include "lietype.h"
#include "prerootdata.h"

namespace kalvor {
namespace testrun {

// What a LieTypeIterator enumerates.
enum Category {
  Simple = 0,      // one simple factor
  Semisimple = 1,  // products of simple factors
  FirstOnly = 2,   // stops after its first type
};

// The Lie types of one rank in a category. Simple types come in the order
// A, B, C, D, E, F, G of the ranks where they exist (B2 is followed by G2,
// D4 by F4); semisimple types shape by shape (the factor ranks, partitions
// walked by number of parts), each product once.
class LieTypeIterator {
 public:
  // The first type A_r; finished at once (with an empty type) when r is 0
  // or above 15 or c is no category.
  LieTypeIterator(Category c, unsigned r);
  virtual ~LieTypeIterator() = default;

  LieTypeIterator(const LieTypeIterator&) = default;
  LieTypeIterator& operator=(const LieTypeIterator&) = default;

  LieTypeIterator& operator++();

  const lietype::LieType& operator*() const { return d_type; }
  const lietype::LieType* operator->() const { return &d_type; }
  bool finished() const { return d_finished; }

 private:
  lietype::LieType d_type;
  unsigned d_rank;
  unsigned d_maxRank;
  Category d_category;
  bool d_finished;
};

// The subgroups of a finite abelian group, level by level: a subgroup of
// level k is one of level k-1 enlarged by one element. Starts with {0}. A
// subgroup may be delivered more than once (for groups such as Z/4 x Z/4).
class SubgroupIterator {
 public:
  // A must outlive the iterator (not owned).
  explicit SubgroupIterator(const abelian::FiniteAbelianGroup& A);

  // A copy continues with the same sequence; it shares the group.
  SubgroupIterator(const SubgroupIterator& other);
  SubgroupIterator& operator=(const SubgroupIterator& other);
  void swap(SubgroupIterator& other) noexcept;

  SubgroupIterator& operator++();
  // The two halves of a step: the next candidate over the current base
  // subgroup; the next base subgroup (or level) when the candidates ended.
  void incrementGenerator();
  void resetGenerator();

  // The current subgroup, a set of element numbers.
  const bitmap::BitMap& operator*() const { return d_subgroup; }
  bool finished() const { return d_finished; }

  // Points the iterator at A, an equal copy of its group.
  void setGroup(const abelian::FiniteAbelianGroup& A) { d_group = &A; }

 private:
  const abelian::FiniteAbelianGroup* d_group;  // not owned
  std::vector<bitmap::BitMap> d_baseList;
  std::set<bitmap::BitMap> d_found;
  std::size_t d_basePos;  // index into d_baseList
  bitmap::BitMap d_subgroup;
  bitmap::BitMap d_candidates;
  bitmap::BitMap::iterator d_candidate;  // into d_candidates
  unsigned d_level;
  bool d_finished;
};

// The n-tuples of members of a set, in lexicographic order, the last
// coordinate fastest, starting from all zeros.
class TorusPartIterator {
 public:
  typedef bitmap::BitMap::iterator Position;

  // n coordinates over the members of S (S must outlive the iterator).
  TorusPartIterator(unsigned n, const bitmap::BitMap& S);
  // Resumes at the given positions within [first, end).
  TorusPartIterator(unsigned n, const std::vector<Position>& positions,
                    const Position& first, const Position& end);
  // No coordinates and no set: assign before use.
  TorusPartIterator() : d_n(0), d_finished(false) {}

  // Restarts over S with the same number of coordinates.
  void reset(const bitmap::BitMap& S);

  TorusPartIterator& operator++();

  const std::vector<ulong32>& operator*() const { return d_value; }
  bool finished() const { return d_finished; }
  const std::vector<Position>& positions() const { return d_positions; }
  unsigned size() const { return d_n; }

 private:
  unsigned d_n;
  std::vector<Position> d_positions;
  std::vector<ulong32> d_value;
  Position d_first;
  Position d_end;
  bool d_finished;
};

// The coverings of a Lie type: for each subgroup of the group weight
// lattice / root lattice of the semisimple part, and each choice of
// representatives in the quotient for the torus generators, the pre-root
// datum of the lattice they give. The first covering is the root lattice
// with the torus summand.
class CoveringIterator {
 public:
  explicit CoveringIterator(const lietype::LieType& lt);
  virtual ~CoveringIterator();

  // A copy has a group of its own and continues with the same sequence.
  CoveringIterator(const CoveringIterator& other);
  CoveringIterator& operator=(const CoveringIterator& other);
  void swap(CoveringIterator& other) noexcept;

  CoveringIterator& operator++();

  const prerootdata::PreRootDatum& operator*() const { return d_datum; }
  const prerootdata::PreRootDatum* operator->() const { return &d_datum; }
  bool finished() const { return d_finished; }

  // b := the lattice basis of the current covering, in the simply
  // connected coordinates of the type.
  void makeBasis(latticetypes::WeightList& b) const;

 private:
  void setQuotReps();

  lietype::LieType d_type;
  // Made before the group, whose type comes with it.
  latticetypes::WeightList d_smithBasis;
  std::unique_ptr<abelian::FiniteAbelianGroup> d_group;
  unsigned d_rank;
  unsigned d_torusRank;
  unsigned d_semisimpleRank;
  bitmap::BitMap d_quotReps;
  SubgroupIterator d_subgroup;
  TorusPartIterator d_torusPart;
  bool d_finished;
  prerootdata::PreRootDatum d_datum;
};

}  // namespace testrun
}  // namespace kalvor
