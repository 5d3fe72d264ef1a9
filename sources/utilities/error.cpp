/*
 * All report operations print through one local helper; FatalError's then ends the program, while
 * the others return to their caller.
 */
#include "error.h"

#include <cstdlib>
#include <iostream>

namespace kalvor {
namespace error {

namespace {

void report(const char* msg) { std::cerr << msg << std::endl; }

}  // namespace

void InputError::operator()(const char* msg) { report(msg); }
void OutputError::operator()(const char* msg) { report(msg); }
void InnerClassError::operator()(const char* msg) { report(msg); }
void MemoryOverflow::operator()(const char* msg) { report(msg); }
void NumericOverflow::operator()(const char* msg) { report(msg); }
void NumericUnderflow::operator()(const char* msg) { report(msg); }

void FatalError::operator()(const char* msg) {
  report(msg);
  // std::exit runs static destructors but does not unwind the stack, so destructors of local
  // objects are skipped.
  std::exit(EXIT_FAILURE);
}

}  // namespace error
}  // namespace kalvor
