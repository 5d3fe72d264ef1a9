/*
 * Reports a failed computation and stops the process; std::exit runs static destructors but does
 * not unwind the callers' stack.
 */
#include "kl_error.h"

#include <cstdlib>
#include <iostream>

namespace kalvor {
namespace kl_error {

void KLError::operator()(const char* msg) const {
  std::cerr << msg << std::endl;
  std::cerr << "line #" << line << " in kl" << std::endl;
  std::cerr << "x = " << x << "; y = " << y << std::endl;
  std::exit(EXIT_FAILURE);
}

}  // namespace kl_error
}  // namespace kalvor
