// Feeds a script to the line editor in place of the standard input, and
// sends what it echoes to /dev/null, for the lifetime of the object.
#pragma once

#include <cstdio>
#include <string>

#include <readline/readline.h>

namespace kalvor {
namespace testing_support {

class ScriptedInput {
 public:
  explicit ScriptedInput(const std::string& script)
      : d_in(std::tmpfile()), d_out(std::fopen("/dev/null", "w")) {
    std::fputs(script.c_str(), d_in);
    std::rewind(d_in);
    rl_instream = d_in;
    rl_outstream = d_out;
  }
  ~ScriptedInput() {
    rl_instream = stdin;
    rl_outstream = stdout;
    std::fclose(d_in);
    std::fclose(d_out);
  }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

 private:
  FILE* d_in;
  FILE* d_out;
};

}  // namespace testing_support
}  // namespace kalvor
