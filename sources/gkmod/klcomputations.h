// The frame of a KL computation over a whole inner class: the involution
// set of the inner class together with the group it was made from, and four
// lists for the computation's own tables, which stay empty: nothing fills
// or reads them yet.
#pragma once

#include <vector>

#include "constants.h"
#include "involutions.h"

namespace kalvor {

namespace complexredgp {
class ComplexReductiveGroup;
}

namespace klcomputations {

class KLComputations {
 public:
  // An empty involution set and no group.
  KLComputations() : d_complexGroup(nullptr) {}
  // The involution set of G (which enumerates every Cartan class of G); G
  // must outlive the record.
  explicit KLComputations(complexredgp::ComplexReductiveGroup& G);

  const involutions::InvolutionSet& involutionSet() const {
    return d_involutionSet;
  }
  // Null for the default record.
  const complexredgp::ComplexReductiveGroup* complexGroup() const {
    return d_complexGroup;
  }

 private:
  involutions::InvolutionSet d_involutionSet;
  // Empty, and unused: what they are to hold is not settled.
  std::vector<ulong32> d_table1;
  std::vector<ulong32> d_table2;
  std::vector<ulong32> d_table3;
  std::vector<ulong32> d_table4;
  complexredgp::ComplexReductiveGroup* d_complexGroup;  // not owned
};

}  // namespace klcomputations
}  // namespace kalvor
