// Timings of the interning hash table, the strongly connected components
// and the comparable-pair count on inputs of the sizes met in K\G/B, block
// and KL computations.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "graph.h"
#include "hashtable.h"
#include "partition.h"
#include "poset.h"

namespace {

using namespace kalvor;

// 16 bytes, like a Weyl element.
struct Element {
  // Equality compares the whole array, so equal elements also get equal hash codes.
  std::array<unsigned char, 16> bytes;

  // Computes h = 5h + b over the bytes, wrapping modulo 2^32. The final mask keeps the low bits,
  // so modulus must be a power of two: trailing bytes 1, 2 after zeros give h = 7, and modulus 4
  // gives slot 3.
  unsigned hashCode(unsigned modulus) const {
    unsigned h = 0;
    for (const unsigned char b : bytes) h = (h << 2) + h + b;
    return h & (modulus - 1);
  }
  bool operator==(const Element& other) const { return bytes == other.bytes; }
};

// Runs f once on a monotonic clock; results leave f through its captured references.
template <typename F>
double milliseconds(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void benchHashTable() {
  const unsigned distinct = 1000000;
  std::mt19937 gen(1);
  std::vector<Element> values(distinct);
  // Bytes run from 0 to 11, so there are 12^16 possible values and repeats among the million draws
  // are very unlikely.
  for (Element& e : values)
    for (unsigned char& b : e.bytes) b = static_cast<unsigned char>(gen() % 12);
  // Declared outside the timed lambda, so its size can still be read once the table is destroyed.
  std::vector<Element> pool;
  ulong32 last = 0;
  const double t = milliseconds([&] {
    hashtable::HashTable<Element, ulong32> table(pool);
    // The second and third rounds present the same values again, so they time lookups of values
    // already met.
    for (unsigned round = 0; round < 3; ++round)
      for (const Element& e : values) last = table.match(e);
  });
  std::printf("hash table: %u matches, %zu values: %.1f ms (last %u)\n", 3 * distinct, pool.size(), t,
              last);
}

void benchCells() {
  const ulong32 n = 500000;
  std::mt19937 gen(2);
  graph::OrientedGraph g;
  g.resize(n);
  // Mostly downward edges with some upward ones, giving cells of all sizes.
  for (ulong32 v = 1; v < n; ++v)
    for (unsigned k = 0; k < 6; ++k) {
      // About one draw in 50 goes to v + 0..19, clamped to the last vertex: v = 499995 with offset
      // 12 gives 499999. The others go to 0..v-1, which is why v starts at 1.
      const ulong32 t = gen() % 50 == 0 ? std::min<ulong32>(n - 1, v + gen() % 20) : gen() % v;
      g.edgeList(v).push_back(t);
    }
  partition::Partition pi;
  graph::OrientedGraph induced;
  const double t = milliseconds([&] { g.cells(pi, &induced); });
  std::printf("cells: %u vertices, %u components: %.1f ms\n", n, pi.classCount(), t);
}

void benchComparablePairs() {
  const ulong32 n = 60000;
  std::mt19937 gen(3);
  std::vector<std::vector<ulong32>> hasse(n);
  // The offset stays below min(x, 300), so the subtraction cannot go below 0: x = 1 gives 0, x =
  // 1000 gives 700..999. Element 0 keeps an empty list.
  for (ulong32 x = 1; x < n; ++x)
    for (unsigned k = 0; k < 4; ++k) hasse[x].push_back(x - 1 - gen() % std::min<ulong32>(x, 300));
  ulong32 pairs = 0;
  const double t = milliseconds([&] { pairs = poset::n_comparable_from_Hasse(hasse); });
  std::printf("comparable pairs: %u elements, %u pairs: %.1f ms\n", n, pairs, t);
}

}  // namespace

int main() {
  benchHashTable();
  benchCells();
  benchComparablePairs();
}
