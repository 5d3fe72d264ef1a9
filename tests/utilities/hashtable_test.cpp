/*
 * Checks a hash table that gives values consecutive numbers, where a value's number is its
 * position in a pool vector owned by the caller. Calling match finds a value or appends it to the
 * pool, while find only looks it up. The table doubles its modulus when a new value would exceed
 * the load limit, and the numbers must survive that. Keys with a chosen hash force collisions;
 * scattered ones fill large tables.
 */
#include "hashtable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace kalvor {
namespace {

// A value whose hash is chosen by the test, so collisions can be forced.
struct Key {
  // Equality looks at this field alone, so a test must give equal values the same hash, or a
  // lookup would start at a different slot.
  unsigned value;
  unsigned hash;

  // The mask equals a remainder because the modulus is a power of two.
  unsigned hashCode(unsigned modulus) const { return hash & (modulus - 1); }
  bool operator==(const Key& other) const { return value == other.value; }
};

// A hash spread over the slots, for tables of many values.
Key spread(unsigned v) { return Key{v, v * 2654435761u}; }

typedef hashtable::HashTable<Key, ulong32> Table;

TEST(HashTable, LoadLimitIsTheSinglePrecisionProduct) {
  EXPECT_EQ(Table::loadLimit(256), 204u);
  EXPECT_EQ(Table::loadLimit(512), 409u);
  EXPECT_EQ(Table::loadLimit(1024), 819u);
  EXPECT_EQ(Table::loadLimit(2048), 1638u);
  // Up to 2^23 the float product truncates to the same number as exact integer arithmetic. At 2^24
  // they part: 0.8f is slightly more than 0.8, so the product is 13421773 while the exact quotient
  // is 13421772. The float formula is what counts.
  for (unsigned k = 8; k < 32; ++k) {
    const ulong32 m = ulong32(1) << k;
    EXPECT_EQ(Table::loadLimit(m), static_cast<ulong32>(static_cast<float>(m) * 0.8f)) << m;
    if (k <= 23) {
      EXPECT_EQ(Table::loadLimit(m), ulong32(std::uint64_t(m) * 4 / 5)) << m;
    }
  }
}

TEST(HashTable, GrowsBeforeThe205thValueAndKeepsNumbers) {
  std::vector<Key> pool;
  Table table(pool);
  EXPECT_EQ(table.modulus(), 256u);
  for (unsigned v = 0; v < 204; ++v) EXPECT_EQ(table.match(spread(v)), v);
  EXPECT_EQ(table.modulus(), 256u);
  EXPECT_EQ(pool.size(), 204u);

  // The limit for 256 is 204, so number 204, the 205th value, forces the step to 512. Every
  // earlier value must then be found again under the new modulus.
  EXPECT_EQ(table.match(spread(204)), 204u);
  EXPECT_EQ(table.modulus(), 512u);
  for (unsigned v = 0; v <= 204; ++v) {
    EXPECT_EQ(table.find(spread(v)), v);
    EXPECT_EQ(pool[v].value, v);
  }
}

TEST(HashTable, ConstructorSizesTheModulusForThePool) {
  struct Case {
    unsigned poolSize;
    ulong32 modulus;
  };
  // The sizes sit on both sides of a limit: 409 values still fit 512, but 410 need 1024. Since
  // 2048 holds 1638, a pool of 1639 goes straight to 4096.
  const Case cases[] = {{0, 256}, {204, 256}, {205, 512}, {409, 512}, {410, 1024}, {1639, 4096}};
  for (const Case& c : cases) {
    std::vector<Key> pool;
    for (unsigned v = 0; v < c.poolSize; ++v) pool.push_back(spread(v));
    Table table(pool);
    EXPECT_EQ(table.modulus(), c.modulus) << c.poolSize;
    for (unsigned v = 0; v < c.poolSize; ++v) ASSERT_EQ(table.find(spread(v)), v) << c.poolSize;
  }
}

TEST(HashTable, MatchOfAPresentValueChangesNothing) {
  std::vector<Key> pool;
  Table table(pool);
  for (unsigned v = 0; v < 204; ++v) table.match(spread(v));
  // The pool is at its load limit: a repeat must not grow the table.
  EXPECT_EQ(table.match(spread(17)), 17u);
  EXPECT_EQ(pool.size(), 204u);
  EXPECT_EQ(table.modulus(), 256u);
}

TEST(HashTable, CollidingValuesAreAllFoundAcrossTheWrap) {
  std::vector<Key> pool;
  Table table(pool);
  // Three values on the last slot fill 255, 0 and 1; a value hashing to 0
  // must probe past the wrapped ones.
  EXPECT_EQ(table.match(Key{10, 255}), 0u);
  EXPECT_EQ(table.match(Key{11, 255}), 1u);
  EXPECT_EQ(table.match(Key{12, 255}), 2u);
  EXPECT_EQ(table.match(Key{13, 0}), 3u);
  EXPECT_EQ(table.find(Key{10, 255}), 0u);
  EXPECT_EQ(table.find(Key{11, 255}), 1u);
  EXPECT_EQ(table.find(Key{12, 255}), 2u);
  EXPECT_EQ(table.find(Key{13, 0}), 3u);
  // Starting at 255, the search passes the values in 255, 0, 1 and 2 and stops at the free slot 3.
  // It must give up there rather than report a neighbour with another value.
  EXPECT_EQ(table.find(Key{14, 255}), Table::empty);
  EXPECT_EQ(table.find(Key{14, 1}), Table::empty);
}

TEST(HashTable, FindOfAnAbsentValueLeavesThePool) {
  std::vector<Key> pool;
  Table table(pool);
  table.match(spread(1));
  // The literal pins the number that stands for absence, which the other tests reach through
  // Table::empty.
  EXPECT_EQ(table.find(spread(2)), 0xFFFFFFFFu);
  EXPECT_EQ(pool.size(), 1u);
}

TEST(HashTable, AllValuesOnOneHashSurviveGrowth) {
  std::vector<Key> pool;
  Table table(pool);
  // Hash 7 is below 256, so it stays 7 under each modulus and the values form one long run of
  // slots. The table grows at the 205th value and again at the 410th.
  for (unsigned v = 0; v < 600; ++v) ASSERT_EQ(table.match(Key{v, 7}), v);
  EXPECT_EQ(table.modulus(), 1024u);
  for (unsigned v = 0; v < 600; ++v) ASSERT_EQ(table.find(Key{v, 7}), v);
}

TEST(HashTable, NumbersFollowFirstAppearanceOnRandomInput) {
  const unsigned seed = 20240611;
  std::mt19937 gen(seed);
  std::uniform_int_distribution<unsigned> draw(0, 60000);
  std::vector<Key> pool;
  Table table(pool);
  std::unordered_map<unsigned, ulong32> reference;
  for (unsigned step = 0; step < 200000; ++step) {
    const unsigned v = draw(gen);
    // The new number is the map's size before insertion. For a value already present, emplace
    // keeps the old entry, so the first number stands.
    const auto inserted = reference.emplace(v, static_cast<ulong32>(reference.size()));
    ASSERT_EQ(table.match(spread(v)), inserted.first->second) << "seed " << seed << " step " << step;
  }
  ASSERT_EQ(pool.size(), reference.size());
  // The modulus is the least one whose load limit holds the pool.
  EXPECT_GE(Table::loadLimit(table.modulus()), pool.size());
  EXPECT_LT(Table::loadLimit(table.modulus() / 2), pool.size());
  for (const auto& kv : reference) ASSERT_EQ(table.find(spread(kv.first)), kv.second) << kv.first;
}

// An entry that hashes itself over a pool of plain values, as the
// polynomial store does.
struct Word {
  unsigned bits;
};
// The hash and the comparison live in the entry while the pool stores bare words, the type named
// by Pooltype. Building an entry from a Word is what makes pool elements hashable.
struct WordEntry : Word {
  typedef Word Pooltype;
  explicit WordEntry(const Word& w) : Word(w) {}
  unsigned hashCode(unsigned modulus) const { return (bits * 40503u) & (modulus - 1); }
  bool operator==(const Word& w) const { return bits == w.bits; }
};

TEST(HashTable, PoolMayHoldPlainValues) {
  std::vector<Word> pool = {{5}, {9}};
  hashtable::HashTable<WordEntry, ulong32> table(pool);
  // The two words already in the pool are numbered by position, so the next new word gets 2.
  EXPECT_EQ(table.find(WordEntry(Word{9})), 1u);
  EXPECT_EQ(table.match(WordEntry(Word{3})), 2u);
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool[2].bits, 3u);
}

}  // namespace
}  // namespace kalvor
