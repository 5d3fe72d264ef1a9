/*
 * Handles sets a word at a time: n splits into word n >> 5 and bit n & 31, and lMask cuts a
 * partial word. Counting, searching and comparing trust the spare high bits of the last word to be
 * zero, so the methods that resize, fill or complement must clear them. front and n_th signal a
 * missing member by the capacity, which begin turns into end.
 */
#include "bitmap.h"

#include <algorithm>

namespace kalvor {
namespace bitmap {

void BitMap::set_capacity(ulong32 n) {
  // Shrinking inside a word must clear the bits from n on, or they would count as members and
  // reappear on later growth. For n = 40, word 1 keeps its low 8 bits; a multiple of 32 needs no
  // mask, since resize drops the words.
  if (n < d_capacity && (n & posBits))
    d_map[n >> baseShift] &= constants::lMask[n & posBits];
  d_map.resize(wordCount(n), 0);
  d_capacity = n;
}

bool BitMap::empty() const {
  for (ulong32 w : d_map)
    if (w) return false;
  return true;
}

bool BitMap::full() const {
  const std::size_t whole = d_capacity >> baseShift;
  for (std::size_t i = 0; i < whole; ++i)
    if (d_map[i] != constants::ulongMax) return false;
  // The partial last word can never equal ulongMax, so it is compared with its own mask.
  if (d_capacity & posBits)
    return d_map.back() == constants::lMask[d_capacity & posBits];
  return true;
}

ulong32 BitMap::size() const {
  ulong32 c = 0;
  for (ulong32 w : d_map) c += bits::bitCount(w);
  return c;
}

bool BitMap::contains(const BitMap& b) const {
  const std::size_t common = std::min(d_map.size(), b.d_map.size());
  for (std::size_t i = 0; i < common; ++i)
    if (b.d_map[i] & ~d_map[i]) return false;
  // Words of b beyond this map's hold numbers outside its universe.
  for (std::size_t i = common; i < b.d_map.size(); ++i)
    if (b.d_map[i]) return false;
  return true;
}

ulong32 BitMap::front() const {
  for (std::size_t i = 0; i < d_map.size(); ++i)
    if (d_map[i])
      return static_cast<ulong32>(i << baseShift) + bits::firstBit(d_map[i]);
  return d_capacity;
}

ulong32 BitMap::n_th(ulong32 i) const {
  for (std::size_t k = 0; k < d_map.size(); ++k) {
    ulong32 w = d_map[k];
    const unsigned c = bits::bitCount(w);
    if (i < c) {
      // For w = 10110 in binary and i = 1, one step leaves 10100, whose lowest bit 2 is the
      // answer.
      for (; i > 0; --i) w &= w - 1;  // clear the i lowest members
      return static_cast<ulong32>(k << baseShift) + bits::firstBit(w);
    }
    i -= c;
  }
  return d_capacity;
}

// Inverse to n_th on members: n_th(position(n)) is n when n is in the set.
ulong32 BitMap::position(ulong32 n) const {
  assert(n <= d_capacity);
  const std::size_t whole = n >> baseShift;
  ulong32 c = 0;
  for (std::size_t i = 0; i < whole; ++i) c += bits::bitCount(d_map[i]);
  // The test also prevents a read past the end when n is a capacity divisible by 32.
  if (n & posBits)
    c += bits::bitCount(d_map[whole] & constants::lMask[n & posBits]);
  return c;
}

bool BitMap::back_up(ulong32& n) const {
  assert(n <= d_capacity);
  std::size_t c = n >> baseShift;
  // Starts from the members below n in its own word, then walks down. With members 3 and 33 and n
  // = 35, word 1 masked to 3 bits leaves bit 1, giving 32 + 2 - 1 = 33.
  ulong32 d = (n & posBits) ? d_map[c] & constants::lMask[n & posBits] : 0;
  while (d == 0 && c != 0) d = d_map[--c];
  if (d == 0) return false;
  n = static_cast<ulong32>(c << baseShift) + bits::lastBit(d) - 1;
  return true;
}

BitMap::iterator BitMap::insert(iterator, ulong32 n) {
  insert(n);
  return pos(n);
}

void BitMap::fill() {
  std::fill(d_map.begin(), d_map.end(), constants::ulongMax);
  maskLastWord();
}

void BitMap::fill(ulong32 n) {
  // Clamping to the capacity keeps both the word index and the spare bits in range.
  const ulong32 m = std::min(n, d_capacity);
  const std::size_t whole = m >> baseShift;
  std::fill(d_map.begin(), d_map.begin() + whole, constants::ulongMax);
  std::fill(d_map.begin() + whole, d_map.end(), 0);
  if (m & posBits) d_map[whole] = constants::lMask[m & posBits];
}

BitMap& BitMap::operator|=(const BitMap& b) {
  assert(b.d_capacity <= d_capacity);
  const std::size_t common = std::min(d_map.size(), b.d_map.size());
  for (std::size_t i = 0; i < common; ++i) d_map[i] |= b.d_map[i];
  return *this;
}

BitMap& BitMap::operator^=(const BitMap& b) {
  assert(b.d_capacity <= d_capacity);
  const std::size_t common = std::min(d_map.size(), b.d_map.size());
  for (std::size_t i = 0; i < common; ++i) d_map[i] ^= b.d_map[i];
  return *this;
}

bool BitMap::operator&=(const BitMap& b) {
  assert(b.d_capacity <= d_capacity);
  const std::size_t common = std::min(d_map.size(), b.d_map.size());
  ulong32 any = 0;
  // Collects the surviving bits during the pass, so no second scan is needed for the result.
  for (std::size_t i = 0; i < common; ++i) any |= (d_map[i] &= b.d_map[i]);
  std::fill(d_map.begin() + common, d_map.end(), 0);
  return any != 0;
}

bool BitMap::andnot(const BitMap& b) {
  const std::size_t common = std::min(d_map.size(), b.d_map.size());
  for (std::size_t i = 0; i < common; ++i) d_map[i] &= ~b.d_map[i];
  // A full scan is needed because words beyond b's are untouched and may still hold members.
  return !empty();
}

BitMap& BitMap::operator~() {
  for (ulong32& w : d_map) w = ~w;
  // Inverting turned the spare zero bits into ones, which size and front would take for members.
  maskLastWord();
  return *this;
}

BitMap::iterator BitMap::begin() const {
  const ulong32 first = front();
  if (first == d_capacity) return end();
  return iterator(d_map.data() + (first >> baseShift), first, d_capacity);
}

}  // namespace bitmap
}  // namespace kalvor
