// Ordering by a key: Compare<F> puts a before b when F(a) < F(b).
#pragma once

namespace kalvor {
namespace comparison {

template <typename F>
class Compare {
 public:
  explicit Compare(const F& key) : d_key(key) {}

  template <typename T>
  bool operator()(const T& a, const T& b) const {
    return d_key(a) < d_key(b);
  }

 private:
  F d_key;
};

}  // namespace comparison
}  // namespace kalvor
