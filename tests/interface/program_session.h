// Runs the program itself on a command script, as the transcript harness
// does, with the standard streams in files of a scratch directory (or the
// standard output on a descriptor of the caller), resource limits, and
// signals sent while it runs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gkmod/filekl_fixtures.h"

namespace kalvor {
namespace testing_support {

// The program sits in the build directory, one level above the tests.
inline std::string programPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string self(buf, static_cast<std::size_t>(n));
  self = self.substr(0, self.rfind('/'));
  return self.substr(0, self.rfind('/')) + "/kalvor";
}

// The program's output with its build-date line masked, so that
// transcripts compare across builds.
inline std::string maskedBuildDate(std::string out) {
  const std::string::size_type date = out.find("\nBuild date: ");
  if (date != std::string::npos) {
    const std::string::size_type end = out.find('\n', date + 1);
    out.replace(date + 1, end - date - 1, "Build date: <masked>");
  }
  return out;
}

struct Session {
  std::string out, err;  // the build-date line of out masked
  int status;            // the exit status, or -1 after a signal
  int signal;            // the signal that ended the program, or 0
};

struct RunOptions {
  std::vector<std::pair<int, rlim_t>> limits;  // resource, soft and hard
  int standardInput = -1;   // a descriptor for it; -1: the file "script"
  int standardOutput = -1;  // a descriptor for it; -1: the file "stdout"
  int standardError = -1;   // a descriptor for it; -1: the file "stderr"
  std::vector<int> closed;  // descriptors the program starts without
  // Descriptors the program starts with besides: its number, and the
  // caller's descriptor it is a copy of.
  std::vector<std::pair<int, int>> passed;
  // Variables set (or, with a null value, unset) after the harness's own.
  std::vector<std::pair<std::string, const char*>> environment;
};

// The program running in dir (where it reads "script" and writes "stdout"
// and "stderr") until wait() is called. Descriptors of the caller that the
// program must not keep are to be opened with O_CLOEXEC.
class RunningProgram {
 public:
  RunningProgram(const ScratchDir& dir, const std::string& script,
                 const RunOptions& options = RunOptions())
      : d_dir(dir) {
    const std::string program = programPath();
    EXPECT_EQ(0, access(program.c_str(), X_OK)) << program;
    dir.put("script", script);
    d_pid = fork();
    if (d_pid == 0) runChild(program, options);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  // A program still running when a test gives up on it is killed.
  ~RunningProgram() {
    if (d_pid <= 0 || d_ended) return;
    kill(d_pid, SIGKILL);
    waitpid(d_pid, nullptr, 0);
  }

  void send(int signal) { kill(d_pid, signal); }

  // Whether the program ends within the time given; wait() then returns
  // at once.
  bool endsWithin(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(d_pid, &d_status, WNOHANG) == d_pid) {
        d_ended = true;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  Session wait() {
    int status = d_status;
    if (!d_ended) waitpid(d_pid, &status, 0);
    d_pid = -1;
    return {maskedBuildDate(contents(d_dir.file("stdout"))),
            contents(d_dir.file("stderr")),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  }

 private:
  [[noreturn]] void runChild(const std::string& program,
                             const RunOptions& options) {
    if (chdir(d_dir.path().c_str()) != 0) _exit(126);
    // The harness's own descriptors end at the exec; dup2 clears that
    // mark on the copies the program gets.
    const int in = options.standardInput >= 0
                       ? options.standardInput
                       : open("script", O_RDONLY | O_CLOEXEC);
    const int out =
        options.standardOutput >= 0
            ? options.standardOutput
            : open("stdout", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err =
        options.standardError >= 0
            ? options.standardError
            : open("stderr", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    for (const auto& p : options.passed)
      if (p.first == p.second ? fcntl(p.first, F_SETFD, 0) < 0
                              : dup2(p.second, p.first) < 0)
        _exit(126);
    for (const int descriptor : options.closed) close(descriptor);
    for (const auto& limit : options.limits) {
      const rlimit l = {limit.second, limit.second};
      setrlimit(limit.first, &l);
    }
    // Signals as a shell would start the program with them.
    for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The line editor echoes the prompts and the lines it reads; keep that
    // echo independent of the user's settings and of the terminal.
    setenv("INPUTRC", "/dev/null", 1);
    setenv("TERM", "xterm", 1);
    unsetenv("COLUMNS");
    unsetenv("LINES");
    for (const auto& variable : options.environment) {
      if (variable.second != nullptr)
        setenv(variable.first.c_str(), variable.second, 1);
      else
        unsetenv(variable.first.c_str());
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  const ScratchDir& d_dir;
  pid_t d_pid;
  int d_status = 0;
  bool d_ended = false;  // reaped by endsWithin
};

inline Session runProgram(const ScratchDir& dir, const std::string& script,
                          const RunOptions& options = RunOptions()) {
  return RunningProgram(dir, script, options).wait();
}

}  // namespace testing_support
}  // namespace kalvor
