// Sets of small numbers held in one 32-bit word.
//
// BitSet<n> is a set of numbers below the compile-time width n (n <= 32):
// number i is a member when bit i of the word is set, and bits n to 31 are
// always 0. It is a value type, copied and compared as its word. Width 16 is
// RankFlags (sets of simple roots or generators), width 17 holds an equation
// over Z/2 with its right-hand side. BitSetBase carries what does not depend
// on the width: iteration, the scalar product over Z/2 and slicing.
#pragma once

#include <cassert>
#include <cstddef>
#include <iterator>

#include "bits.h"
#include "constants.h"

namespace kalvor {
namespace bitset {

// Only the instance of one word exists.
template <unsigned words>
class BitSetBase;

template <>
class BitSetBase<1> {
 public:
  // Iterates the members in increasing order. It holds the members not yet
  // visited; the end iterator holds none.
  class iterator {
   public:
    typedef std::forward_iterator_tag iterator_category;
    typedef unsigned value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const unsigned* pointer;
    typedef unsigned reference;

    iterator() : d_bits(0) {}
    explicit iterator(ulong32 w) : d_bits(w) {}

    // The smallest member not yet visited.
    unsigned operator*() const { return bits::firstBit(d_bits); }
    iterator& operator++() {
      d_bits &= d_bits - 1;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& i) const { return d_bits == i.d_bits; }
    bool operator!=(const iterator& i) const { return d_bits != i.d_bits; }

   private:
    ulong32 d_bits;
  };

  BitSetBase() : d_bits(0) {}
  explicit BitSetBase(ulong32 w) : d_bits(w) {}

  iterator begin() const { return iterator(d_bits); }
  iterator end() const { return iterator(); }

  // True when the two sets have an odd number of common members: the dot
  // product over Z/2.
  bool scalarProduct(const BitSetBase& b) const {
    return (bits::bitCount(d_bits & b.d_bits) & 1) != 0;
  }

  // Renumbers this set by the sub-collection c: j becomes a member exactly
  // when the j-th smallest member of c (from 0) was one. Returns this set.
  BitSetBase& slice(const BitSetBase& c);

  ulong32 to_ulong() const { return d_bits; }

 protected:
  ulong32 d_bits;
};

template <unsigned n>
class BitSet : public BitSetBase<1> {
  static_assert(n >= 1 && n <= constants::longBits,
                "a bit set is one word wide");

 public:
  BitSet() {}
  // The set of the set bits of w; bits n and above must be 0.
  explicit BitSet(ulong32 w) : BitSetBase<1>(w) {
    assert((w & ~constants::lMask[n]) == 0);
  }

  bool test(unsigned i) const {
    assert(i < n);
    return (d_bits & constants::bitMask[i]) != 0;
  }

  BitSet& set(unsigned i) {
    assert(i < n);
    d_bits |= constants::bitMask[i];
    return *this;
  }
  // Inserts i when v is true, removes it otherwise.
  BitSet& set(unsigned i, bool v) {
    assert(i < n);
    if (v)
      d_bits |= constants::bitMask[i];
    else
      d_bits &= ~constants::bitMask[i];
    return *this;
  }
  BitSet& reset(unsigned i) {
    assert(i < n);
    d_bits &= ~constants::bitMask[i];
    return *this;
  }
  BitSet& flip(unsigned i) {
    assert(i < n);
    d_bits ^= constants::bitMask[i];
    return *this;
  }
  // All of 0 to n-1.
  BitSet& set() {
    d_bits = constants::lMask[n];
    return *this;
  }
  BitSet& reset() {
    d_bits = 0;
    return *this;
  }

  unsigned count() const { return bits::bitCount(d_bits); }
  bool any() const { return d_bits != 0; }
  bool none() const { return d_bits == 0; }

  // As BitSetBase::slice, returning this set.
  BitSet& slice(const BitSetBase<1>& c) {
    BitSetBase<1>::slice(c);
    return *this;
  }

  BitSet& operator&=(const BitSet& b) {
    d_bits &= b.d_bits;
    return *this;
  }
  BitSet& operator|=(const BitSet& b) {
    d_bits |= b.d_bits;
    return *this;
  }
  BitSet& operator^=(const BitSet& b) {
    d_bits ^= b.d_bits;
    return *this;
  }

  BitSet operator&(const BitSet& b) const { return BitSet(*this) &= b; }
  BitSet operator|(const BitSet& b) const { return BitSet(*this) |= b; }
  BitSet operator^(const BitSet& b) const { return BitSet(*this) ^= b; }

  bool operator==(const BitSet& b) const { return d_bits == b.d_bits; }
  bool operator!=(const BitSet& b) const { return d_bits != b.d_bits; }

  void swap(BitSet& b) noexcept {
    const ulong32 w = d_bits;
    d_bits = b.d_bits;
    b.d_bits = w;
  }
};

template <unsigned n>
void swap(BitSet<n>& a, BitSet<n>& b) noexcept {
  a.swap(b);
}

// b becomes {0, ..., min(k, n) - 1}.
template <unsigned n>
void set(BitSet<n>& b, unsigned k) {
  ulong32 w = constants::lMask[n];
  if (k < constants::longBits) w &= constants::lMask[k];
  b = BitSet<n>(w);
}

// The complement of b within [0, n).
template <unsigned n>
BitSet<n> operator~(const BitSet<n>& b) {
  return BitSet<n>(constants::lMask[n] & ~b.to_ulong());
}

}  // namespace bitset

typedef bitset::BitSet<RANK_MAX> RankFlags;

}  // namespace kalvor
