// Empty types that select overloads of constructors and functions.
#pragma once

namespace kalvor {
namespace tags {

// Selects the dual variant of a constructor or dialogue.
struct DualTag {};
// Selects the range constructors of integer matrices.
struct IteratorTag {};
// Selects the partition constructor that keeps the given class numbers.
struct UnnormalizedTag {};

}  // namespace tags
}  // namespace kalvor
