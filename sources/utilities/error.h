// Exception types of the system and their report operation.
//
// The classes are empty and derive from nothing, so a handler for the
// standard exception hierarchy never catches them. A thrower throws a
// default-constructed instance; the catcher calls the report operation with
// a message of its own.
#pragma once

namespace kalvor {
namespace error {

// Each report operation writes msg and a flushed line end on std::cerr.

// A dialogue was abandoned with "?".
struct InputError {
  void operator()(const char* msg);
};

// Writing a record of a binary output file failed.
struct OutputError {
  void operator()(const char* msg);
};

// A real form does not belong to the current inner class.
struct InnerClassError {
  void operator()(const char* msg);
};

// Memory ran out during a large computation.
struct MemoryOverflow {
  void operator()(const char* msg);
};

// A 32-bit coefficient would overflow.
struct NumericOverflow {
  void operator()(const char* msg);
};

// A guarded subtraction would go below zero.
struct NumericUnderflow {
  void operator()(const char* msg);
};

// Never thrown: its report operation writes the message and ends the
// program with exit status 1, so that a failure never looks like success.
struct FatalError {
  [[noreturn]] void operator()(const char* msg);
};

}  // namespace error
}  // namespace kalvor
