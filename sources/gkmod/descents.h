// Descent statuses of block elements.
//
// A DescentStatus holds one value per generator (one byte each, RANK_MAX
// bytes; bytes at and beyond the rank are 0). The eight values, printed as
// "C+", "rn", "i1", "i2", "ic", "C-", "r2", "r1", are numbered so that the
// descents are exactly the values with the bit of value 4 set.
#pragma once

#include <array>
#include <cassert>

#include "constants.h"

namespace kalvor {
namespace descents {

class DescentStatus {
 public:
  enum Value : unsigned char {
    ComplexAscent = 0,       // C+
    RealNonparity = 1,       // rn
    ImaginaryTypeI = 2,      // i1
    ImaginaryTypeII = 3,     // i2
    ImaginaryCompact = 4,    // ic
    ComplexDescent = 5,      // C-
    RealTypeII = 6,          // r2
    RealTypeI = 7,           // r1
  };

  // Every generator ComplexAscent (0).
  DescentStatus() : d_data{} {}

  Value operator[](unsigned s) const {
    assert(s < RANK_MAX);
    return static_cast<Value>(d_data[s]);
  }
  void set(unsigned s, Value v) {
    assert(s < RANK_MAX);
    d_data[s] = v;
  }

  bool operator==(const DescentStatus& other) const {
    return d_data == other.d_data;
  }
  bool operator!=(const DescentStatus& other) const {
    return !(*this == other);
  }

  // The predicates on values.

  // ic, C-, r2, r1.
  static bool isDescent(Value v) { return (v & 4) != 0; }
  // C-, r2, r1.
  static bool isStrictDescent(Value v) {
    return isDescent(v) && v != ImaginaryCompact;
  }
  // C-, r1.
  static bool isStrictGoodDescent(Value v) {
    return v == ComplexDescent || v == RealTypeI;
  }
  // C+, i1, i2.
  static bool isStrictAscent(Value v) {
    return !isDescent(v) && v != RealNonparity;
  }
  // C+, rn, i1.
  static bool isGoodAscent(Value v) {
    return !isDescent(v) && v != ImaginaryTypeII;
  }

 private:
  std::array<unsigned char, RANK_MAX> d_data;
};

}  // namespace descents
}  // namespace kalvor
