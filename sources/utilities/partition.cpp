#include "partition.h"

#include <algorithm>
#include <stdexcept>

namespace kalvor {
namespace partition {

namespace {

// elements := 0 .. n-1 sorted by class, increasing within a class (the
// stable sort by class number, done by counting).
void sortByClass(std::vector<ulong32>& elements, const Partition& pi) {
  const ulong32 n = pi.size();
  ulong32 top = 0;
  for (ulong32 x = 0; x < n; ++x) top = std::max(top, pi(x));
  std::vector<std::size_t> start(std::size_t(top) + 2, 0);
  for (ulong32 x = 0; x < n; ++x) ++start[pi(x) + 1];
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  for (ulong32 x = 0; x < n; ++x) elements[start[pi(x)]++] = x;
}

}  // namespace

Partition::Partition(const std::vector<ulong32>& f) : d_class(f.size()) {
  // The distinct values in increasing order, and the class each has got.
  std::vector<ulong32> values(f);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<ulong32> classOfValue(values.size(), constants::ulongMax);

  for (ulong32 i = 0; i < f.size(); ++i) {
    const std::size_t k = std::lower_bound(values.begin(), values.end(), f[i]) - values.begin();
    if (classOfValue[k] == constants::ulongMax) {
      classOfValue[k] = classCount();
      newClass(i);
    } else {
      d_class[i] = classOfValue[k];
    }
  }
}

Partition::Partition(const std::vector<ulong32>& f, tags::UnnormalizedTag) : d_class(f) {
  // k classes need at least k elements, so a value >= |f| leaves a gap; this
  // test also bounds the representative vector by |f|.
  ulong32 classes = 0;
  for (const ulong32 v : f) {
    if (v >= f.size()) throw std::invalid_argument("partition: class numbers leave a gap");
    classes = std::max(classes, v + 1);
  }
  d_classRep.assign(classes, constants::ulongMax);
  for (ulong32 i = 0; i < f.size(); ++i)
    if (d_classRep[f[i]] == constants::ulongMax) d_classRep[f[i]] = i;
  for (const ulong32 r : d_classRep)
    if (r == constants::ulongMax) throw std::invalid_argument("partition: class numbers leave a gap");
}

ulong32 Partition::classSize(ulong32 c) const {
  return static_cast<ulong32>(std::count(d_class.begin(), d_class.end(), c));
}

PartitionIterator::PartitionIterator(const Partition& pi) : d_elements(pi.size()), d_stop(1) {
  const std::size_t n = d_elements.size();
  d_stops.reserve(pi.classCount() + 2);
  d_stops.push_back(0);
  if (n > 0) {
    sortByClass(d_elements, pi);
    ulong32 c = pi(d_elements[0]);
    for (std::size_t j = 1; j < n; ++j) {
      if (pi(d_elements[j]) != c) {
        d_stops.push_back(j);
        c = pi(d_elements[j]);
      }
    }
    d_stops.push_back(n);
  }
  d_stops.push_back(n);
  setRange();
}

PartitionIterator::PartitionIterator(const PartitionIterator& other)
    : d_elements(other.d_elements), d_stops(other.d_stops), d_stop(other.d_stop) {
  setRange();
}

PartitionIterator& PartitionIterator::operator=(const PartitionIterator& other) {
  PartitionIterator copy(other);
  d_elements.swap(copy.d_elements);
  d_stops.swap(copy.d_stops);
  d_stop = copy.d_stop;
  setRange();
  return *this;
}

void PartitionIterator::setRange() {
  d_range.first = d_elements.begin() + d_stops[d_stop - 1];
  d_range.second = d_elements.begin() + d_stops[d_stop];
}

PartitionIterator& PartitionIterator::operator++() {
  // Past the last class the walk stays on the final, empty range.
  if (d_stop + 1 < d_stops.size()) {
    ++d_stop;
    setRange();
  }
  return *this;
}

}  // namespace partition
}  // namespace kalvor
