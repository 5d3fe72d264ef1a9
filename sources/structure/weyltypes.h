// Weyl group generators and words, shared by the root datum and the Weyl
// group so that neither header needs the other.
#pragma once

#include <vector>

namespace kalvor {
namespace weyl {

// A generator number (a simple reflection), in the outside numbering unless
// a function says otherwise.
typedef unsigned char Generator;

// No generator.
constexpr Generator UndefGenerator = 0xFF;

// The word (k_0, ..., k_m) stands for s_(k_0) ... s_(k_m): its last letter
// acts first on a vector.
typedef std::vector<Generator> WeylWord;

}  // namespace weyl
}  // namespace kalvor
