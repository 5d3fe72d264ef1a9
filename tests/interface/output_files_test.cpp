// Output files as the program writes them: a name holds its former file or
// the whole new one, whatever ends the write (a failure, a limit, a
// signal, a second writer), and a reader that goes away fails the write,
// not the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "filekl.h"
#include "gkmod/filekl_fixtures.h"
#include "gkmod/kl_fixtures.h"
#include "interface/program_session.h"
#include "io/filewrite_fixtures.h"

namespace kalvor {
namespace {

using testing_support::contents;
using testing_support::RunningProgram;
using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::ScratchDir;
using testing_support::Session;

// What a directory holds, the files of the harness aside: per name whether
// it is a link, where it points and what it reads as.
typedef std::map<std::string, std::tuple<bool, std::string, std::string>>
    Snapshot;

const char* const harnessFiles[] = {"script", "stdout", "stderr"};

Snapshot snapshot(const ScratchDir& dir) {
  namespace fs = std::filesystem;
  Snapshot s;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (std::find(std::begin(harnessFiles), std::end(harnessFiles), name) !=
        std::end(harnessFiles))
      continue;
    const bool link = fs::is_symlink(e.symlink_status());
    s[name] = {link, link ? fs::read_symlink(e.path()).string() : "",
               contents(e.path().string())};
  }
  return s;
}

// The temporary files left in dir.
std::vector<std::string> temporaries(const ScratchDir& dir) {
  std::vector<std::string> t;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string()[0] == '.')
      t.push_back(e.path().filename().string());
  return t;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitizerTakesFaults = true;
#else
constexpr bool sanitizerTakesFaults = false;
#endif

const char* const f4Split =
    "type\nF4 sc s\nrealform\n2\n";  // f4(R), then dual form 2 below

// Failed writes leave every file as it was, links included, and the
// session goes on to its next command.
TEST(OutputFilesTest, AFailedWriteLeavesEveryFileAsItWas) {
  const rlim_t fourKB = 4096;
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files, links;
    const char* commands;
    bool sizeLimit;
    const char* error;
  } cases[] = {
      {"an overwrite beyond the file-size limit",
       {{"f4.blk", "an older block file"}}, {},
       "blockwrite\n2\nf4.blk\n", true,
       "error: cannot write f4.blk: File too large\n"},
      {"a link written beyond the file-size limit",
       {{"target.blk", "an older block file"}}, {{"link.blk", "target.blk"}},
       "blockwrite\n2\nlink.blk\n", true,
       "error: cannot write link.blk: File too large\n"},
      {"a listing beyond the file-size limit",
       {{"list.txt", "an older listing"}}, {},
       "block\n2\nlist.txt\n", true,
       "error: cannot write list.txt: File too large\n"},
      {"klwrite whose polynomial file fails",
       {{"pair.mat", "an older matrix"}, {"pair.pol", "older polynomials"}},
       {}, "klwrite\n2\npair.mat\n/dev/full\n", false,
       "error: cannot write /dev/full: No space left on device\n"},
      {"klwrite whose matrix file fails",
       {{"pair.mat", "an older matrix"}, {"pair.pol", "older polynomials"}},
       {}, "klwrite\n2\n/dev/full\npair.pol\n", false,
       "error: cannot write /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    for (const auto& f : c.files) dir.put(f.first, f.second);
    for (const auto& l : c.links)
      std::filesystem::create_symlink(l.second, dir.file(l.first));
    const Snapshot before = snapshot(dir);
    RunOptions options;
    if (c.sizeLimit) options.limits.push_back({RLIMIT_FSIZE, fourKB});
    const Session r = runProgram(
        dir, std::string(f4Split) + c.commands + "cmatrix\nqq\n", options);
    EXPECT_EQ(before, snapshot(dir));
    EXPECT_EQ(c.error, r.err);
    EXPECT_TRUE(contains(r.out, "block: cmatrix\n   2  -1"));
    EXPECT_EQ(2, r.status);
  }
}

// The files of blockwrite and klwrite hold exactly what the writers give,
// over an old file and through a link as well as under a new name.
TEST(OutputFilesTest, ASuccessfulWriteHoldsTheWritersBytes) {
  const fixtures::KLCase c = fixtures::klCase({{'F', 4}}, "s", fixtures::SC, 0, 0);
  std::ostringstream block, matrix, polynomials;
  filekl::write_block_file(*c.block, block);
  filekl::write_matrix_file(*c.context, matrix);
  filekl::write_KL_store(c.context->polStore(), polynomials);

  ScratchDir dir;
  dir.put("old.blk", "an older block file");
  dir.put("target.mat", "an older matrix");
  std::filesystem::create_symlink("target.mat", dir.file("link.mat"));
  const Session r = runProgram(
      dir, std::string(f4Split) +
               "blockwrite\n2\nold.blk\nklwrite\nlink.mat\nnew.pol\nqq\n");
  EXPECT_EQ("", r.err);
  EXPECT_TRUE(contents(dir.file("old.blk")) == block.str());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.mat")));
  EXPECT_TRUE(contents(dir.file("target.mat")) == matrix.str());
  EXPECT_TRUE(contents(dir.file("new.pol")) == polynomials.str());
  EXPECT_TRUE(temporaries(dir).empty());
}

// A FIFO reader that reads 10 bytes and goes away.
pid_t shortReader(const std::string& fifo) {
  const pid_t pid = fork();
  if (pid == 0) {
    char buf[10];
    const int fd = open(fifo.c_str(), O_RDONLY);
    _exit(fd >= 0 && read(fd, buf, sizeof buf) > 0 ? 0 : 1);
  }
  return pid;
}

TEST(OutputFilesTest, AReaderThatGoesAwayFailsTheWriteNotTheSession) {
  ScratchDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const pid_t reader = shortReader(fifo);
  // 126 KB of listing, more than the pipe holds.
  const Session r = runProgram(
      dir, "type\nE6 sc s\nrealform\n1\nkgb\nfifo\ncmatrix\nqq\n");
  waitpid(reader, nullptr, 0);
  EXPECT_EQ("error: cannot write fifo: Broken pipe\n", r.err);
  EXPECT_TRUE(contains(r.out, "real: cmatrix\n   2   0  -1"));
  EXPECT_EQ(2, r.status);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));  // never removed
}

// Whether the writing of name in dir has begun: its temporary file has
// some bytes, or name itself (written in place) no longer has oldSize.
bool writingBegun(const ScratchDir& dir, const std::string& name,
                  std::uintmax_t oldSize) {
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(e.path(), ec);
    if (ec) continue;
    if (n == name ? size != oldSize
                  : n.rfind("." + name + ".", 0) == 0 && size > 0)
      return true;
  }
  return false;
}

// Waits until holds() is true, for at most a minute.
template <typename Predicate>
bool waitFor(Predicate holds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    if (holds()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool writingBegins(const ScratchDir& dir, const std::string& name,
                   std::uintmax_t oldSize = 0) {
  return waitFor([&] { return writingBegun(dir, name, oldSize); });
}

// Two sessions writing the listings of so*(16)[0,1] and so*(16)[1,0] (3 MB
// each, different from the first line on) to one name: the first is held
// once it has begun writing, the second writes all of its file, and then
// the first goes on. The name holds one of the two files, whole: the
// second's, as the first finds the name taken and fails.
TEST(OutputFilesTest, ConcurrentWritersLeaveOneWholeFile) {
  ScratchDir dir;
  const std::string d8 = "type\nD8 sc s\nrealform\n";
  for (const char* form : {"3", "4"})
    ASSERT_EQ(0, runProgram(dir, d8 + form + "\nkgb\nkgb" + form + "\nqq\n")
                     .status);
  const std::string three = contents(dir.file("kgb3")),
                    four = contents(dir.file("kgb4"));
  ASSERT_NE(three, four);
  ScratchDir first, second;
  const std::string name = dir.file("same");
  RunningProgram held(first, d8 + "3\nkgb\n" + name + "\nqq\n");
  ASSERT_TRUE(writingBegins(dir, "same"));
  held.send(SIGSTOP);
  EXPECT_EQ(0, runProgram(second, d8 + "4\nkgb\n" + name + "\nqq\n").status);
  EXPECT_TRUE(contents(name) == four);
  held.send(SIGCONT);
  const Session r = held.wait();
  EXPECT_EQ(2, r.status);
  EXPECT_EQ("error: cannot write " + name +
                ": the name was taken while the file was written\n",
            r.err);
  EXPECT_TRUE(contents(name) == four);
  EXPECT_TRUE(temporaries(dir).empty());
}

// A listing of 87 MB ended by a signal while it is being written: every
// signal whose default ends the program, sent as by kill. A replaced file
// keeps its former contents; only SIGKILL, which cannot be caught, may
// leave the temporary file behind. A file written in place (it has a
// second link) is left empty, with both its names.
TEST(OutputFilesTest, ASignalDuringAListingLeavesTheFormerFile) {
  struct Run {
    int signal;
    bool inPlace;
    ScratchDir dir;
    std::unique_ptr<RunningProgram> program;
  };
  const std::string old = "an older listing\n";
  std::vector<std::unique_ptr<Run>> runs;
  for (const int signal :
       {SIGKILL, SIGTERM, SIGINT,  SIGHUP,    SIGQUIT, SIGXCPU,  SIGALRM,
        SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGILL,  SIGTRAP,  SIGABRT,
        SIGBUS,  SIGFPE,  SIGSEGV, SIGSTKFLT, SIGIO,   SIGPWR,   SIGSYS,
        SIGRTMIN, SIGRTMAX})
    for (const bool inPlace : {false, true}) {
      if (inPlace && signal != SIGTERM && signal != SIGPWR) continue;
      runs.emplace_back(new Run{signal, inPlace, {}, nullptr});
      Run& run = *runs.back();
      run.dir.put("kgb.txt", old);
      if (inPlace)
        link(run.dir.file("kgb.txt").c_str(), run.dir.file("other").c_str());
      RunOptions options;
      options.limits.push_back({RLIMIT_CORE, 0});  // SIGQUIT and others dump
      run.program.reset(new RunningProgram(
          run.dir, "type\nE8 sc s\nrealform\n2\nkgb\nkgb.txt\nqq\n",
          options));
    }
  // Each is sent its signal as soon as it has begun writing, while the
  // others go on.
  std::vector<bool> sent(runs.size(), false);
  ASSERT_TRUE(waitFor([&] {
    bool all = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (!sent[i] && writingBegun(runs[i]->dir, "kgb.txt", old.size())) {
        runs[i]->program->send(runs[i]->signal);
        sent[i] = true;
      }
      all = all && sent[i];
    }
    return all;
  }));
  for (const auto& run : runs) {
    SCOPED_TRACE(std::string(strsignal(run->signal)) +
                 (run->inPlace ? ", in place" : ""));
    const Session r = run->program->wait();
    // A sanitizer takes the fault signals itself and ends the program with
    // its report; the files are cleaned up before all the same.
    if (!sanitizerTakesFaults ||
        (run->signal != SIGSEGV && run->signal != SIGBUS &&
         run->signal != SIGFPE)) {
      EXPECT_EQ(run->signal, r.signal);
    }
    EXPECT_TRUE(contents(run->dir.file("kgb.txt")) == (run->inPlace ? "" : old));
    if (run->inPlace) {
      EXPECT_TRUE(contents(run->dir.file("other")).empty());
    }
    if (run->signal != SIGKILL) {
      EXPECT_TRUE(temporaries(run->dir).empty());
    }
  }
}

// klwrite's matrix file has a second link, so it is written in place; a
// signal while the polynomial file is being written (into a FIFO that
// nobody reads, so that the write waits) leaves the matrix file empty
// under both names, not holding half of a new pair.
TEST(OutputFilesTest, ASignalBeforeThePairIsPublishedEmptiesTheMatrixInPlace) {
  ScratchDir dir;
  const std::string matrix = dir.put("pair.mat", "an older matrix"),
                    fifo = dir.file("pair.pol");
  ASSERT_EQ(0, link(matrix.c_str(), dir.file("other").c_str()));
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETPIPE_SZ, 4096);  // less than the 27 KB written
  RunningProgram program(
      dir, "type\nE7 sc s\nrealform\n1\nklwrite\n3\npair.mat\npair.pol\nqq\n");
  ASSERT_TRUE(waitFor([&] {
    return contains(contents(dir.file("stdout")),
                    "Writing polynomial coefficients... ");
  }));
  program.send(SIGTERM);
  const Session r = program.wait();
  close(reader);
  EXPECT_EQ(SIGTERM, r.signal);
  EXPECT_EQ("", contents(matrix));
  EXPECT_EQ("", contents(dir.file("other")));
  EXPECT_TRUE(temporaries(dir).empty());
}

// With the standard output or error closed, a file opened by the program
// does not take its descriptor: the prompts, and the complaint about the
// name "/" asked while the matrix file is open, never go into the file,
// which holds what the writers give.
TEST(OutputFilesTest, AClosedStandardStreamNeverBecomesAnOutputFile) {
  const fixtures::KLCase c = fixtures::klCase({{'F', 4}}, "s", fixtures::SC, 0, 0);
  std::ostringstream matrix, polynomials;
  filekl::write_matrix_file(*c.context, matrix);
  filekl::write_KL_store(c.context->polStore(), polynomials);
  for (const int closed : {STDOUT_FILENO, STDERR_FILENO}) {
    SCOPED_TRACE("descriptor " + std::to_string(closed) + " closed");
    ScratchDir dir;
    // In place (a second link), the matrix file is opened as it is.
    const std::string name = dir.put("pair.mat", "an older matrix");
    ASSERT_EQ(0, link(name.c_str(), dir.file("other").c_str()));
    RunOptions options;
    options.closed.push_back(closed);
    const Session r = runProgram(
        dir,
        std::string(f4Split) +
            "klwrite\n2\npair.mat\n/\npair.pol\nqq\n",
        options);
    EXPECT_TRUE(contents(name) == matrix.str());
    EXPECT_TRUE(contents(dir.file("pair.pol")) == polynomials.str());
  }
}

// Devices are written through descriptors of their own, also when one is
// the standard output: klwrite takes /dev/null twice with the standard
// output on /dev/null.
TEST(OutputFilesTest, ADeviceThatIsTheStandardOutputIsOpenedItself) {
  ScratchDir dir;
  RunOptions options;
  options.standardOutput = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const Session r = runProgram(
      dir, std::string(f4Split) + "klwrite\n2\n/dev/null\n/dev/null\nqq\n",
      options);
  close(options.standardOutput);
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
}

// A file the program holds on a descriptor it was started with (3>>file)
// is written through that descriptor, named by the descriptor or by its
// own name: the listing goes after what the file held, in the same file.
TEST(OutputFilesTest, AFileHeldOnAnInheritedDescriptorIsWrittenThroughIt) {
  for (const char* named : {"/proc/self/fd/3", "/dev/fd/3", "held.txt"}) {
    SCOPED_TRACE(named);
    ScratchDir dir;
    const std::string held = dir.put("held.txt", "before\n");
    const ino_t inode = testing_support::stateOf(held).inode;
    RunOptions options;
    const int descriptor = open(held.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    options.passed.push_back({3, descriptor});
    const Session r = runProgram(
        dir, "type\nA1 sc s\nrealform\n1\nkgb\n" + std::string(named) +
                 "\nqq\n",
        options);
    close(descriptor);
    EXPECT_EQ("", r.err);
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(inode, testing_support::stateOf(held).inode);
    const std::string text = contents(held);
    EXPECT_EQ(0u, text.find("before\n0:"));
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

// A FIFO without a reader: the program waits in its opening, where Ctrl-C
// still ends it at once. The FIFO stays.
TEST(OutputFilesTest, ASignalEndsTheWaitForAFifosReader) {
  ScratchDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  RunningProgram program(dir, "type\nA3 sc s\nrealform\n1\nkgb\nfifo\nqq\n");
  // The echo of the answer goes out just before the opening.
  ASSERT_TRUE(waitFor(
      [&] { return contains(contents(dir.file("stdout")), "fifo\n"); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  program.send(SIGINT);
  ASSERT_TRUE(program.endsWithin(std::chrono::seconds(1)));
  EXPECT_EQ(SIGINT, program.wait().signal);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A name for the standard output, whether it is a pipe or a file, writes
// the listing into the session's output in its place: all of it is as if
// no file had been named.
TEST(OutputFilesTest, TheStandardOutputByNameIsTheSessionsOutput) {
  const std::string question =
      "Name an output file (return for stdout, ? to abandon): ";
  const auto script = [](const std::string& answer) {
    return "type\nA3 sc s\nrealform\n1\ncmatrix\nkgb\n" + answer +
           "\ncmatrix\nqq\n";
  };
  ScratchDir plain;
  const Session expected = runProgram(plain, script(""));
  ASSERT_EQ(0, expected.status);
  for (const char* name : {"/dev/stdout", "/proc/self/fd/1"})
    for (const bool pipeOut : {false, true}) {
      SCOPED_TRACE(std::string(name) + (pipeOut ? " into a pipe" : " into a file"));
      ScratchDir dir;
      RunOptions options;
      int ends[2];
      if (pipeOut) {
        ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
        options.standardOutput = ends[1];
      }
      Session r = runProgram(dir, script(name), options);
      if (pipeOut) {
        close(ends[1]);
        r.out.clear();
        char buf[4096];
        ssize_t n;
        while ((n = read(ends[0], buf, sizeof buf)) > 0)
          r.out.append(buf, std::size_t(n));
        close(ends[0]);
        r.out = testing_support::maskedBuildDate(r.out);
      }
      std::string out = r.out;
      const std::string named = question + name + "\n";
      ASSERT_NE(std::string::npos, out.find(named));
      out.replace(out.find(named), named.size(), question + "\n");
      EXPECT_EQ(expected.out, out);
      EXPECT_EQ("", r.err);
      EXPECT_EQ(0, r.status);
      EXPECT_EQ(std::vector<std::string>{}, temporaries(dir));
    }
}

// klwrite refuses to write both of its files into one: named again, or
// through a link. The name is asked again.
TEST(OutputFilesTest, KlwriteRefusesOneFileForBothOutputs) {
  const fixtures::KLCase c = fixtures::klCase({{'F', 4}}, "s", fixtures::SC, 0, 0);
  std::ostringstream matrix, polynomials;
  filekl::write_matrix_file(*c.context, matrix);
  filekl::write_KL_store(c.context->polStore(), polynomials);
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an old file" : "a new name");
    ScratchDir dir;
    if (existing) dir.put("pair.mat", "an older matrix");
    std::filesystem::create_symlink("pair.mat", dir.file("link"));
    const Session r = runProgram(
        dir, std::string(f4Split) +
                 "klwrite\n2\npair.mat\npair.mat\nlink\npair.pol\nqq\n");
    const std::string refusal =
        "Both outputs cannot go to one file, try again.\n";
    EXPECT_EQ(refusal + refusal, r.err);
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(contents(dir.file("pair.mat")) == matrix.str());
    EXPECT_TRUE(contents(dir.file("pair.pol")) == polynomials.str());
    EXPECT_TRUE(temporaries(dir).empty());
  }
  // Devices may take both.
  ScratchDir dir;
  const Session r = runProgram(
      dir, std::string(f4Split) + "klwrite\n2\n/dev/null\n/dev/null\nqq\n");
  EXPECT_EQ("", r.err);
  EXPECT_EQ(0, r.status);
}

// klwrite has made the matrix file and waits at the prompt for the
// polynomial file: a signal then, taken first by the line editor, removes
// the matrix file too.
TEST(OutputFilesTest, ASignalAtAPromptRemovesTheFileWaitingForItsPartner) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    int ends[2];
    ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
    const std::string typed = std::string(f4Split) + "klwrite\n2\nmatrix\n";
    ASSERT_EQ(ssize_t(typed.size()), write(ends[1], typed.data(), typed.size()));
    RunOptions options;
    options.standardInput = ends[0];
    RunningProgram program(dir, "", options);
    close(ends[0]);
    ASSERT_TRUE(waitFor([&] { return !temporaries(dir).empty(); }));
    program.send(signal);
    const Session r = program.wait();
    close(ends[1]);
    EXPECT_EQ(signal, r.signal);
    EXPECT_TRUE(temporaries(dir).empty());
  }
}

}  // namespace
}  // namespace kalvor
