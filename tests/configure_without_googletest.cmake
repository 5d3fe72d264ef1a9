# Configures the project into SCRATCH_DIR as if GoogleTest were not
# installed, and fails unless that configures the program, leaves out the
# tests and says so in one message. Run with cmake -P, given SOURCE_DIR,
# SCRATCH_DIR, GENERATOR and CXX_COMPILER.
file(REMOVE_RECURSE "${SCRATCH_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${SCRATCH_DIR}"
          -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

set(problem "")
string(REGEX MATCHALL "GoogleTest not found[^\n]*" notes "${output}")
list(LENGTH notes noteCount)
if(NOT result EQUAL 0)
  set(problem "configuring failed")
elseif(NOT noteCount EQUAL 1)
  set(problem "${noteCount} messages on the missing GoogleTest, not one")
elseif(NOT IS_DIRECTORY "${SCRATCH_DIR}/CMakeFiles/kalvor.dir")
  set(problem "the program is not set up to build")
elseif(EXISTS "${SCRATCH_DIR}/tests")
  set(problem "the tests were set up")
endif()
file(REMOVE_RECURSE "${SCRATCH_DIR}")
if(problem)
  message(FATAL_ERROR "${problem}:\n${output}")
endif()
