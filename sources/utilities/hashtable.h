// Open-addressing hash table that interns values into a caller-owned pool.
//
// The pool is a vector of distinct values; a value's number is its position
// in the pool, so numbers follow the order of first appearance. The table
// holds only a vector of pool indices (the slots), probed linearly from the
// entry's hash; the number of slots (the modulus) is a power of two, at
// least 256, and is doubled before the pool would pass the load limit of the
// modulus, so at least a fifth of the slots stay free and every probe ends.
//
// An entry type E provides:
//   - `unsigned hashCode(unsigned modulus) const`, a slot number below the
//     (power of two) modulus;
//   - `e == p` for a pool element p, true exactly for equal values;
//   - construction from a pool element (to rehash the pool);
//   - optionally a member type `Pooltype`, the pool's element type, which
//     must be constructible from E (appending is the pool's push_back);
//     without it the pool holds entries.
#pragma once

#include <cassert>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

#include "constants.h"

namespace kalvor {
namespace hashtable {

namespace detail {

template <typename E, typename = void>
struct PoolOf {
  typedef E type;
};

template <typename E>
struct PoolOf<E, std::void_t<typename E::Pooltype>> {
  typedef typename E::Pooltype type;
};

}  // namespace detail

template <typename Entry, typename Number>
class HashTable {
 public:
  typedef typename detail::PoolOf<Entry>::type Pooltype;

  // Marks a free slot; the result of find for an absent value.
  static constexpr Number empty = static_cast<Number>(~Number(0));

  // Indexes the existing pool, which must hold distinct values and outlive
  // the table. The modulus is the least power of two >= 256 whose load limit
  // is at least the pool size.
  explicit HashTable(std::vector<Pooltype>& pool);

  // The number of the value equal to e; when there is none, e is appended to
  // the pool and gets the next number (the former pool size). May grow the
  // table once, before the append. Allocation failure propagates.
  Number match(const Entry& e);

  // The number of the value equal to e, or empty; never inserts.
  Number find(const Entry& e) const;

  // Rebuilds the slots for the current modulus from the pool, in pool order.
  void rehash();

  ulong32 modulus() const { return d_modulus; }

  // The largest pool size allowed for modulus m: m times the single
  // precision 0.8 (13421773 / 2^24, slightly above 0.8), truncated.
  static ulong32 loadLimit(ulong32 m) {
    return static_cast<ulong32>((std::uint64_t(m) * 13421773u) >> 24);
  }

 private:
  static constexpr ulong32 initialModulus = 256;

  // The slot holding a number whose pool element equals e, or the first
  // free slot reached from e's hash.
  ulong32 probe(const Entry& e) const;
  ulong32 startSlot(const Entry& e) const;
  // Slots for the modulus m indexing the whole pool; the table is untouched,
  // so a failed allocation leaves it as it was.
  std::vector<Number> indexPool(ulong32 m) const;
  void grow();

  ulong32 d_modulus;
  std::vector<Number> d_slots;
  std::vector<Pooltype>* d_pool;  // not owned
};

template <typename Entry, typename Number>
HashTable<Entry, Number>::HashTable(std::vector<Pooltype>& pool)
    : d_modulus(initialModulus), d_pool(&pool) {
  while (loadLimit(d_modulus) < pool.size()) {
    if (d_modulus > (constants::ulongMax >> 1)) throw std::bad_alloc();
    d_modulus <<= 1;
  }
  rehash();
}

template <typename Entry, typename Number>
std::vector<Number> HashTable<Entry, Number>::indexPool(ulong32 m) const {
  std::vector<Number> slots(m, empty);
  const ulong32 mask = m - 1;
  const std::vector<Pooltype>& pool = *d_pool;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const ulong32 h = Entry(pool[i]).hashCode(m);
    assert(h < m);
    ulong32 s = h & mask;
    while (slots[s] != empty) s = (s + 1) & mask;
    slots[s] = static_cast<Number>(i);
  }
  return slots;
}

template <typename Entry, typename Number>
void HashTable<Entry, Number>::rehash() {
  d_slots = indexPool(d_modulus);
}

template <typename Entry, typename Number>
ulong32 HashTable<Entry, Number>::startSlot(const Entry& e) const {
  const ulong32 h = e.hashCode(d_modulus);
  assert(h < d_modulus);
  return h & (d_modulus - 1);
}

template <typename Entry, typename Number>
ulong32 HashTable<Entry, Number>::probe(const Entry& e) const {
  const ulong32 mask = d_modulus - 1;
  const std::vector<Pooltype>& pool = *d_pool;
  ulong32 s = startSlot(e);
  while (d_slots[s] != empty && !(e == pool[d_slots[s]])) s = (s + 1) & mask;
  return s;
}

template <typename Entry, typename Number>
void HashTable<Entry, Number>::grow() {
  // A modulus of 2^32 slots would not fit the 32-bit slot numbers.
  if (d_modulus > (constants::ulongMax >> 1)) throw std::bad_alloc();
  d_slots = indexPool(d_modulus << 1);
  d_modulus <<= 1;
}

template <typename Entry, typename Number>
Number HashTable<Entry, Number>::match(const Entry& e) {
  ulong32 s = probe(e);
  if (d_slots[s] != empty) return d_slots[s];

  std::vector<Pooltype>& pool = *d_pool;
  if (pool.size() >= loadLimit(d_modulus)) {
    grow();
    s = probe(e);
  }
  const Number n = static_cast<Number>(pool.size());
  pool.push_back(e);
  d_slots[s] = n;
  return n;
}

template <typename Entry, typename Number>
Number HashTable<Entry, Number>::find(const Entry& e) const {
  return d_slots[probe(e)];
}

}  // namespace hashtable
}  // namespace kalvor
