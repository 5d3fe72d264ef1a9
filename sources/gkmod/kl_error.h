// The fatal error of the Kazhdan-Lusztig-Vogan computation.
//
// A KLError is raised when a guarded subtraction of the recursion would
// give a negative coefficient, which correct block data never produce. It
// records the pair of block elements whose polynomial was being computed,
// the source line of the raising statement and the context under
// computation. Its report writes the diagnosis and ends the program.
#pragma once

#include "constants.h"

namespace kalvor {

namespace kl {
class KLContext;
}

namespace kl_error {

struct KLError {
  ulong32 x;  // block elements of the failing pair
  ulong32 y;
  int line;
  const kl::KLContext* context;  // not owned; the report does not read it

  KLError(ulong32 x_, ulong32 y_, int line_, const kl::KLContext* context_)
      : x(x_), y(y_), line(line_), context(context_) {}

  // Writes msg, "line #<line> in kl" and "x = <x>; y = <y>" on std::cerr,
  // each line flushed, then ends the program with exit status 1 (a failed
  // computation must not look like success).
  [[noreturn]] void operator()(const char* msg) const;
};

}  // namespace kl_error
}  // namespace kalvor
