// Partitions of {0, ..., n-1} into numbered classes, and orbit partitions.
//
// A Partition stores the class number of every element and the
// representative of every class (the element that opened it: the smallest
// one for partitions built by the constructors or by makeOrbits). Class
// numbers run from 0 to classCount() - 1. makeOrbits builds the partition
// into the orbits of a family of maps. A PartitionIterator walks the
// classes in increasing class number, each as a range of its elements in
// increasing order.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "constants.h"
#include "tags.h"

namespace kalvor {
namespace partition {

class Partition {
 public:
  Partition() = default;

  // i and j in one class when f[i] = f[j]; classes numbered by first
  // appearance in f, each represented by its first element.
  explicit Partition(const std::vector<ulong32>& f);

  // Class of i = f[i]; the representative of class v is the smallest i with
  // f[i] = v. Throws std::invalid_argument unless the values of f are
  // exactly 0 to k-1 for some k.
  Partition(const std::vector<ulong32>& f, tags::UnnormalizedTag);

  // The number of elements.
  ulong32 size() const { return static_cast<ulong32>(d_class.size()); }
  ulong32 classCount() const { return static_cast<ulong32>(d_classRep.size()); }

  // The class number of x; x < size().
  ulong32 operator()(ulong32 x) const {
    assert(x < d_class.size());
    return d_class[x];
  }

  // The representative of class c; c < classCount().
  ulong32 classRep(ulong32 c) const {
    assert(c < d_classRep.size());
    return d_classRep[c];
  }

  // The number of elements of class c (a linear count; 0 for a class number
  // without elements).
  ulong32 classSize(ulong32 c) const;

  // Sets the number of elements to n; new elements are put in class 0.
  void resize(ulong32 n) { d_class.resize(n, 0); }

  // Opens a new class holding x, with x as its representative; x < size().
  void newClass(ulong32 x) {
    assert(x < d_class.size());
    d_class[x] = classCount();
    d_classRep.push_back(x);
  }

  // Puts x in the existing class c; x < size(), c < classCount().
  void setClass(ulong32 x, ulong32 c) {
    assert(x < d_class.size() && c < d_classRep.size());
    d_class[x] = c;
  }

  void swap(Partition& other) noexcept {
    d_class.swap(other.d_class);
    d_classRep.swap(other.d_classRep);
  }

  bool operator==(const Partition& other) const {
    return d_class == other.d_class && d_classRep == other.d_classRep;
  }

 private:
  std::vector<ulong32> d_class;
  std::vector<ulong32> d_classRep;
};

inline void swap(Partition& a, Partition& b) noexcept { a.swap(b); }

// Walks the classes of a partition in increasing class number. The current
// range holds the elements of the current class in increasing order; the
// walk is over when atEnd() (the range is empty from then on).
//
//   for (PartitionIterator i(pi); !i.atEnd(); ++i)
//     for (auto it = i->first; it != i->second; ++it) ...
class PartitionIterator {
 public:
  typedef std::vector<ulong32>::const_iterator SubIterator;
  typedef std::pair<SubIterator, SubIterator> SubRange;

  explicit PartitionIterator(const Partition& pi);

  PartitionIterator(const PartitionIterator& other);
  PartitionIterator& operator=(const PartitionIterator& other);

  const SubRange& operator*() const { return d_range; }
  const SubRange* operator->() const { return &d_range; }

  // Moves to the next class.
  PartitionIterator& operator++();

  bool atEnd() const { return d_range.first == d_elements.end(); }

 private:
  void setRange();

  std::vector<ulong32> d_elements;  // sorted by class, then increasing
  std::vector<std::size_t> d_stops;  // class starts, then the end twice
  SubRange d_range;
  std::size_t d_stop;  // index in d_stops of the end of the current range
};

// pi := the partition of {0, ..., n-1} into the orbits of the maps
// x -> a(i, x), 0 <= i < c (images >= n are ignored). Classes are numbered
// by increasing smallest element, which represents the class. a(i, x)
// returns a ulong32.
template <typename Action>
void makeOrbits(Partition& pi, const Action& a, ulong32 c, ulong32 n) {
  Partition result;
  result.resize(n);
  bitmap::BitMap unvisited(n);
  unvisited.fill();
  std::vector<ulong32> stack;

  // The iterator reads the bitmap as it changes, so it meets only elements
  // that no earlier orbit reached.
  for (bitmap::BitMap::iterator it = unvisited.begin(); it != unvisited.end(); ++it) {
    const ulong32 x = *it;
    const ulong32 k = result.classCount();
    result.newClass(x);
    unvisited.erase(x);
    stack.push_back(x);
    while (!stack.empty()) {
      const ulong32 y = stack.back();
      stack.pop_back();
      for (ulong32 i = 0; i < c; ++i) {
        const ulong32 z = a(i, y);
        if (z < n && unvisited.isElement(z)) {
          unvisited.erase(z);
          result.setClass(z, k);
          stack.push_back(z);
        }
      }
    }
  }
  pi.swap(result);
}

}  // namespace partition
}  // namespace kalvor
