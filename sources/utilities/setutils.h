// Permutations of [0, n), stored as the vector of images: entry i is the
// image of i. The class is the standard vector itself with two extra
// constructors and the operations that apply a permutation to tables of
// numbers; every vector operation applies. Nothing enforces that the entries
// form a permutation.
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "constants.h"

namespace kalvor {
namespace setutils {

class Permutation : public std::vector<ulong32> {
  typedef std::vector<ulong32> Base;

 public:
  // The empty permutation.
  Permutation() {}

  // The given images, in order.
  Permutation(std::initializer_list<ulong32> images) : Base(images) {}
  template <typename I,
            typename = typename std::iterator_traits<I>::iterator_category>
  Permutation(I first, I last) : Base(first, last) {}

  // The identity of size n; the int only selects this constructor.
  Permutation(ulong32 n, int);

  // The inverse of pi (entry pi[i] is i); the int only selects this
  // constructor. Precondition: pi is a permutation of [0, its size).
  Permutation(const Permutation& pi, int);

  Permutation(const Permutation&) = default;
  Permutation(Permutation&&) noexcept = default;
  Permutation& operator=(const Permutation&) = default;
  Permutation& operator=(Permutation&&) noexcept = default;

  // w[i] = this[v[i]]: the values of v mapped through the permutation.
  // Precondition: every v[i] is below the size.
  template <typename U>
  std::vector<U> renumber(const std::vector<U>& v) const;

  // As renumber(v), except that entries equal to the marker c are kept.
  template <typename U>
  std::vector<U> renumber(const std::vector<U>& v, U c) const;

  // w[i] = v[this[i]] for i below the size of v: v reordered by the
  // permutation. Precondition: the first |v| entries are below |v|.
  template <typename T>
  std::vector<T> pull_back(const std::vector<T>& v) const;
};

// Replaces the block of a at [n, n + |b|) by itself composed with b:
// new a[n + i] = old a[n + b[i]]. Precondition: b is a permutation of
// [0, |b|) and a has at least n + |b| entries.
void compose(Permutation& a, const Permutation& b, ulong32 n);

template <typename U>
std::vector<U> Permutation::renumber(const std::vector<U>& v) const {
  std::vector<U> w;
  w.reserve(v.size());
  for (const U x : v) {
    assert(x < size());
    w.push_back(static_cast<U>((*this)[x]));
  }
  return w;
}

template <typename U>
std::vector<U> Permutation::renumber(const std::vector<U>& v, U c) const {
  std::vector<U> w;
  w.reserve(v.size());
  for (const U x : v) {
    if (x == c) {
      w.push_back(c);
    } else {
      assert(x < size());
      w.push_back(static_cast<U>((*this)[x]));
    }
  }
  return w;
}

template <typename T>
std::vector<T> Permutation::pull_back(const std::vector<T>& v) const {
  assert(size() >= v.size());
  std::vector<T> w;
  w.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    assert((*this)[i] < v.size());
    w.push_back(v[(*this)[i]]);
  }
  return w;
}

}  // namespace setutils
}  // namespace kalvor
