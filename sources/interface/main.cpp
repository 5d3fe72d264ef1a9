// Program entry: builds the mode chain, configures the line editor and runs
// the command loop in the empty mode. An exception that escapes the loop
// ends the program with a last message and status 1, as do a standard
// output whose reader has gone and a standard input that cannot be read. A
// session ended by "qq" exits with status 0, or 2 when one of its commands
// failed.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "blockmode.h"
#include "commands.h"
#include "emptymode.h"
#include "error.h"
#include "filewrite.h"
#include "input.h"
#include "mainmode.h"
#include "realmode.h"

namespace {

// Builds the chain of working modes, outermost first; each deeper mode is
// the sub-mode of the one above it.
kalvor::commands::CommandMode& modeChain() {
  using namespace kalvor;
  commands::CommandMode& empty = emptymode::emptyMode();
  commands::CommandMode& main = mainmode::mainMode();
  empty.next().push_back(&main);
  commands::CommandMode& real = realmode::realMode();
  main.next().push_back(&real);
  real.next().push_back(&blockmode::blockMode());
  return empty;
}

// The status of a session ended by "qq" in which a command failed.
constexpr int CommandFailedStatus = 2;

}  // namespace

int main() {
  using namespace kalvor;
  filewrite::setUpDescriptors();
  // A file growing past the size limit and a pipe whose reader has gone fail
  // the write instead of ending the program, so that the write is reported
  // like any other failed write.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  filewrite::removeUnfinishedOnSignals();
  const commands::StandardOutputCause keptCause;
  try {
    commands::CommandMode& initial = modeChain();
    input::initReadLine();
    commands::run(initial);
  } catch (const commands::StandardOutputGone&) {
    return EXIT_FAILURE;  // the loop has said why
  } catch (const input::ReadError& e) {
    std::cerr << "error: " << e.what() << std::endl;
    return EXIT_FAILURE;
  } catch (error::NumericOverflow&) {
    std::cerr << "error: uncaught NumericOverflow" << std::endl;
    return EXIT_FAILURE;
  } catch (error::NumericUnderflow&) {
    std::cerr << "error: uncaught NumericUnderflow" << std::endl;
    return EXIT_FAILURE;
  } catch (const std::exception& e) {
    std::cerr << "error: uncaught standard exceptions on exit" << std::endl
              << e.what() << std::endl;
    return EXIT_FAILURE;
  } catch (...) {
    std::cerr << std::endl
              << "error: uncaught exceptions on exit" << std::endl;
    return EXIT_FAILURE;
  }
  return commands::failedCommand() ? CommandFailedStatus : EXIT_SUCCESS;
}
