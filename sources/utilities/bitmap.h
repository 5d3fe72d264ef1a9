// Sets of numbers in [0, capacity), stored as a vector of 32-bit words.
//
// Number k is a member when bit k mod 32 of word k / 32 is set; the vector
// has (capacity + 31) / 32 words and the bits of the last word at and above
// the capacity are always 0. BitMap is the general set type: sets of roots,
// Cartan classes, K\G/B and block elements, rows of posets, subgroups of
// finite abelian groups. Its iterator visits the members in increasing order
// and reads the words at every step, so members removed ahead of it during a
// loop are skipped. Nothing throws except allocation and the range insertion.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "bits.h"
#include "constants.h"

namespace kalvor {
namespace bitmap {

class BitMap {
 public:
  // From a number to its word index.
  static constexpr unsigned baseShift = 5;
  // A number AND baseBits is the first number of its word.
  static constexpr ulong32 baseBits = 0xFFFFFFE0u;
  // A number AND posBits is its bit within its word.
  static constexpr ulong32 posBits = 0x1Fu;

  class iterator;

  // The empty set over [0, 0).
  BitMap() : d_capacity(0) {}
  // The empty set over [0, n).
  explicit BitMap(ulong32 n)
      : d_map(wordCount(n), 0), d_capacity(n) {}

  void swap(BitMap& b) noexcept {
    d_map.swap(b.d_map);
    const ulong32 c = d_capacity;
    d_capacity = b.d_capacity;
    b.d_capacity = c;
  }

  ulong32 capacity() const { return d_capacity; }

  // Changes the universe to [0, n), keeping the members below n; new words
  // are zero.
  void set_capacity(ulong32 n);

  // Queries.

  bool empty() const;
  // True when every number below the capacity is a member (so for capacity 0).
  bool full() const;
  // The number of members.
  ulong32 size() const;
  // True when b is a subset of this map.
  bool contains(const BitMap& b) const;
  // The smallest member, or the capacity when the set is empty.
  ulong32 front() const;
  // The member of rank i (from 0) in increasing order, or the capacity when
  // there are at most i members.
  ulong32 n_th(ulong32 i) const;
  // The number of members below n; n <= capacity.
  ulong32 position(ulong32 n) const;
  // When there is a member below n, sets n to the largest one and returns
  // true; otherwise returns false with n unchanged. n <= capacity.
  bool back_up(ulong32& n) const;
  // The k bits (k <= 32) from number first on, bit first lowest. The field
  // must lie inside one word below the capacity.
  ulong32 range(ulong32 first, unsigned k) const {
    assert(k <= constants::longBits && first < d_capacity);
    return (d_map[first >> baseShift] >> (first & posBits)) &
           constants::lMask[k];
  }

  // Membership of n < capacity.
  bool isElement(ulong32 n) const {
    assert(n < d_capacity);
    return (d_map[n >> baseShift] & constants::bitMask[n & posBits]) != 0;
  }

  // Modifiers.

  // Adds or removes n < capacity.
  void insert(ulong32 n) {
    assert(n < d_capacity);
    d_map[n >> baseShift] |= constants::bitMask[n & posBits];
  }
  void erase(ulong32 n) {
    assert(n < d_capacity);
    d_map[n >> baseShift] &= ~constants::bitMask[n & posBits];
  }
  // Inserts n and returns the iterator at n; the iterator argument is only
  // a position hint and is ignored.
  iterator insert(iterator, ulong32 n);
  // Inserts every value of the range [first, last) in order; a value not
  // below the capacity throws std::out_of_range, the values before it being
  // inserted already.
  template <typename I>
  void insert(I first, I last);

  // Replaces the k bits (k <= 32) from number first on by the k low bits of
  // v; the field must lie inside one word below the capacity.
  void setRange(ulong32 first, unsigned k, ulong32 v) {
    assert(k <= constants::longBits && first < d_capacity);
    const unsigned s = first & posBits;
    ulong32& w = d_map[first >> baseShift];
    w = (w & ~(constants::lMask[k] << s)) | ((v & constants::lMask[k]) << s);
  }

  // The set becomes [0, capacity).
  void fill();
  // The set becomes [0, min(n, capacity)).
  void fill(ulong32 n);

  // Set algebra, word by word over b's words; b's capacity must not exceed
  // this one's. Words of this map beyond b's are unchanged by |= and ^= and
  // cleared by &=. &= and andnot return true when the result is non-empty.
  BitMap& operator|=(const BitMap& b);
  BitMap& operator^=(const BitMap& b);
  bool operator&=(const BitMap& b);
  // Removes the members of b, of any capacity.
  bool andnot(const BitMap& b);
  // Complements this map in place within [0, capacity) and returns it.
  BitMap& operator~();

  // Iteration over the members in increasing order.
  iterator begin() const;
  iterator end() const;
  // The iterator at n <= capacity, member or not; incrementing it goes to the
  // next member above n.
  iterator pos(ulong32 n) const;

  // Lexicographic comparison of the word vectors as unsigned numbers, a
  // proper prefix first; the capacities take no part.
  bool operator<(const BitMap& b) const { return d_map < b.d_map; }

 private:
  typedef unsigned long long ulong64;

  // Number of words for a capacity n, without overflow for n near 2^32.
  static std::size_t wordCount(ulong32 n) {
    return static_cast<std::size_t>((ulong64(n) + posBits) >> baseShift);
  }
  // Clears the bits of the last word at and above the capacity.
  void maskLastWord() {
    if (d_capacity & posBits)
      d_map.back() &= constants::lMask[d_capacity & posBits];
  }

  std::vector<ulong32> d_map;
  ulong32 d_capacity;
};

inline void swap(BitMap& a, BitMap& b) noexcept { a.swap(b); }

// Iterator over the members of a BitMap. It points at the word of its
// position; equality compares positions only. The end iterator has position
// = capacity.
class BitMap::iterator {
 public:
  typedef std::forward_iterator_tag iterator_category;
  typedef ulong32 value_type;
  typedef std::ptrdiff_t difference_type;
  typedef const ulong32* pointer;
  typedef ulong32 reference;

  iterator() : d_chunk(nullptr), d_bitAddress(0), d_capacity(0) {}
  iterator(const ulong32* chunk, ulong32 position, ulong32 capacity)
      : d_chunk(chunk), d_bitAddress(position), d_capacity(capacity) {}

  ulong32 operator*() const { return d_bitAddress; }
  bool operator==(const iterator& i) const {
    return d_bitAddress == i.d_bitAddress;
  }
  bool operator!=(const iterator& i) const {
    return d_bitAddress != i.d_bitAddress;
  }

  // Moves to the next member above the position, reading the words as they
  // are now, or to the capacity when there is none.
  iterator& operator++() {
    assert(d_bitAddress < d_capacity);
    // Two shifts, so that bit 31 gives 0.
    const ulong32 rest = (*d_chunk >> (d_bitAddress & posBits)) >> 1;
    if (rest != 0) {
      d_bitAddress += bits::firstBit(rest) + 1;
      return *this;
    }
    ulong32 s = d_bitAddress & baseBits;
    if (d_capacity - s <= constants::longBits) {  // the last word
      d_bitAddress = d_capacity;
      return *this;
    }
    for (;;) {
      s += constants::longBits;
      ++d_chunk;
      if (d_capacity - s <= constants::longBits) {  // the last word
        d_bitAddress = *d_chunk ? s + bits::firstBit(*d_chunk) : d_capacity;
        return *this;
      }
      if (*d_chunk) {
        d_bitAddress = s + bits::firstBit(*d_chunk);
        return *this;
      }
    }
  }
  iterator operator++(int) {
    iterator old = *this;
    ++*this;
    return old;
  }

 private:
  const ulong32* d_chunk;  // non-owning: the word of the position
  ulong32 d_bitAddress;    // the position
  ulong32 d_capacity;
};

inline BitMap::iterator BitMap::end() const {
  return iterator(d_map.data() + d_map.size(), d_capacity, d_capacity);
}

inline BitMap::iterator BitMap::pos(ulong32 n) const {
  assert(n <= d_capacity);
  return iterator(d_map.data() + (n >> baseShift), n, d_capacity);
}

template <typename I>
void BitMap::insert(I first, I last) {
  for (; first != last; ++first) {
    const auto v = *first;
    // A negative value converts to a huge one and is refused as well.
    if (static_cast<unsigned long long>(v) >= d_capacity)
      throw std::out_of_range("bitmap: inserted value not below the capacity");
    insert(static_cast<ulong32>(v));
  }
}

}  // namespace bitmap
}  // namespace kalvor
