/*
 * Checks the error objects, which are called with a message and write it to stderr with a newline.
 * Reporting must leave the program running, except for the fatal one, which exits with status 1.
 */
#include "error.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace kalvor {
namespace {

template <typename E>
std::string reportTwice(const char* msg) {
  E e;
  testing::internal::CaptureStderr();
  e(msg);
  // The second call shows that one object can report again.
  e(msg);
  return testing::internal::GetCapturedStderr();
}

TEST(Error, EachReportWritesOneLine) {
  EXPECT_EQ(reportTwice<error::InputError>("aborted"), "aborted\naborted\n");
  EXPECT_EQ(reportTwice<error::OutputError>("x"), "x\nx\n");
  EXPECT_EQ(reportTwice<error::InnerClassError>("x"), "x\nx\n");
  EXPECT_EQ(reportTwice<error::MemoryOverflow>("x"), "x\nx\n");
  EXPECT_EQ(reportTwice<error::NumericOverflow>("x"), "x\nx\n");
  EXPECT_EQ(reportTwice<error::NumericUnderflow>(""), "\n\n");
}

TEST(Error, ErrorTypesAreOutsideTheStandardHierarchy) {
  EXPECT_FALSE((std::is_base_of_v<std::exception, error::InputError>));
  EXPECT_FALSE((std::is_base_of_v<std::exception, error::MemoryOverflow>));
  EXPECT_TRUE(std::is_empty_v<error::NumericOverflow>);
}

TEST(ErrorDeathTest, FatalErrorEndsTheProgramWithFailure) {
  // The exit happens in a child process, so the test run itself goes on.
  EXPECT_EXIT(error::FatalError()("error: overflow in modProd"),
              testing::ExitedWithCode(1), "error: overflow in modProd");
}

}  // namespace
}  // namespace kalvor
