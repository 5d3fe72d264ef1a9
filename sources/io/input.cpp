#include "input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include <readline/readline.h>
#include <unistd.h>

#include "commands.h"
#include "error.h"

namespace kalvor {
namespace input {

namespace {

// The string the line editor returned last (malloc'ed by it); freed just
// before the next line is read, so at most one is alive.
char* line_read = nullptr;

// A line read from a file or a pipe is echoed as plain text: the prompt
// before it is read, then the line and a line end, with none of the
// terminal control that the line editor's display writes for the edge of
// the screen it assumes. At a terminal the line editor displays as usual.
bool plainEcho = false;
// Plain echo: the prompt is still to be written.
bool promptDue = false;
// The errno of the first failed write of the echo of the line being read,
// or 0.
int echoFailure = 0;
// Whether reading the line failed, and the errno of that read.
bool readFailed = false;
int readFailure = 0;

void keepEchoFailure(int cause) {
  if (echoFailure == 0) echoFailure = cause;
}

// Writes n bytes of text as the echo and sends them out at once, so that
// a reader waiting for the prompt sees it before the line is read.
void writeEcho(const char* text, std::size_t n) {
  if (std::fwrite(text, 1, n, rl_outstream) < n) keepEchoFailure(errno);
  if (std::fflush(rl_outstream) != 0) keepEchoFailure(errno);
}

// The line editor's display in plain echo: the prompt, once.
void showPromptOnce() {
  if (!promptDue) return;
  promptDue = false;
  if (rl_prompt != nullptr) writeEcho(rl_prompt, std::strlen(rl_prompt));
}

// Chooses the echo for a line read from rl_instream (the standard input
// until the line editor has been started).
void beginEcho() {
  FILE* const in = rl_instream != nullptr ? rl_instream : stdin;
  plainEcho = isatty(fileno(in)) == 0;
  promptDue = plainEcho;
  rl_redisplay_function = plainEcho ? showPromptOnce : rl_redisplay;
  echoFailure = 0;
}

// Completes the echo of line (null at end of input), read at prompt. An
// empty line read at an empty prompt leaves no line of echo, as at a
// terminal. A failure of the line editor's own writes is known only from
// the stream; its errno is what the line editor left.
void endEcho(const char* prompt, const char* line) {
  const int cause = errno;
  if (plainEcho && line != nullptr) {
    const std::size_t n = std::strlen(line);
    writeEcho(line, n);
    if (n > 0 || prompt[0] != '\0') writeEcho("\n", 1);
  }
  if (std::ferror(rl_outstream)) keepEchoFailure(cause);
}

// The line editor's character reader, which keeps the cause of a failed
// read: the line editor itself takes it for the end of input.
int readCharacter(FILE* stream) {
  const int c = rl_getc(stream);
  if (c == READERR) {
    readFailed = true;
    readFailure = errno;
  }
  return c;
}

// Reads one line with prompt; null at end of input. Throws ReadError when
// the read failed.
const char* readLine(const char* prompt, bool toHistory) {
  if (line_read != nullptr) {
    std::free(line_read);
    line_read = nullptr;
  }
  beginEcho();
  readFailed = false;
  line_read = readline(prompt);
  endEcho(prompt, line_read);
  if (line_read == nullptr && readFailed) throw ReadError(readFailure);
  if (toHistory && line_read != nullptr && line_read[0] != '\0')
    add_history(line_read);
  return line_read;
}

// Offers, one per call, the command names of the current mode and its deeper
// modes that begin with text. The empty command name is left out: it would
// show as an empty candidate.
char* completionGenerator(const char* text, int state) {
  static std::vector<const char*> candidates;
  static std::size_t position = 0;

  if (state == 0) {
    commands::currentMode().extensions(candidates, text);
    position = 0;
  }
  while (position < candidates.size() && candidates[position][0] == '\0')
    ++position;
  if (position == candidates.size()) return nullptr;

  const char* name = candidates[position++];
  char* copy = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  if (copy == nullptr) return nullptr;  // ends the list
  std::strcpy(copy, name);
  return copy;
}

// Shows the candidates matches[1..num_matches] on one line; matches[0], the
// common part, is not shown.
void displayCompletions(char** matches, int num_matches, int /*max_length*/) {
  // In plain echo the line typed so far is not shown yet.
  if (plainEcho) writeEcho(rl_line_buffer, std::size_t(rl_end));
  rl_crlf();
  std::fprintf(rl_outstream, "completions are: ");
  for (int i = 1; i <= num_matches; ++i) {
    std::fprintf(rl_outstream, "%s", matches[i]);
    if (i < num_matches) std::fprintf(rl_outstream, ",");
  }
  rl_crlf();
  rl_reset_line_state();
  promptDue = plainEcho;
}

}  // namespace

EndOfInput::EndOfInput() : std::logic_error("end of input") {}

ReadError::ReadError(int cause)
    : std::runtime_error(std::string("cannot read the standard input: ") +
                         (cause != 0 ? std::strerror(cause) : "read failed")) {}

InputBuffer::InputBuffer() : std::istringstream(std::ios_base::in) {}

InputBuffer::InputBuffer(const std::string& s)
    : std::istringstream(s, std::ios_base::in) {}

InputBuffer::~InputBuffer() {}

std::istream& InputBuffer::getline(std::istream& is, const char* prompt,
                                   bool toHistory) {
  const char* line = readLine(prompt, toHistory);
  if (line == nullptr) throw EndOfInput();
  commands::checkEcho(echoFailure);
  str(line);
  reset();
  return is;
}

void InputBuffer::reset() { reset(std::streampos(0)); }

void InputBuffer::reset(std::streampos pos) {
  clear();
  seekg(pos);
}

void HistoryBuffer::FreeState::operator()(HISTORY_STATE* p) const {
  std::free(p);
}

HistoryBuffer::HistoryBuffer() { installFreshHistory(); }

HistoryBuffer::HistoryBuffer(const std::string& s) : InputBuffer(s) {
  installFreshHistory();
}

void HistoryBuffer::installFreshHistory() {
  d_saved.reset(history_get_history_state());
  HISTORY_STATE fresh;
  std::memset(&fresh, 0, sizeof fresh);
  history_set_history_state(&fresh);  // copies the fields
}

HistoryBuffer::~HistoryBuffer() {
  clear_history();
  // clear_history frees the entries but keeps the entry array.
  std::unique_ptr<HISTORY_STATE, FreeState> own(history_get_history_state());
  std::free(own->entries);
  history_set_history_state(d_saved.get());
}

bool hasQuestionMark(InputBuffer& buf) {
  // With a flag set tellg would not report the position.
  buf.clear();
  const std::streampos pos = buf.tellg();
  char c = '\0';
  buf >> c;
  buf.reset(pos);
  return c == '?';
}

void readAnswer(InputBuffer& buf, const char* prompt, bool toHistory) {
  try {
    buf.getline(std::cin, prompt, toHistory);
  } catch (const EndOfInput&) {
    throw error::InputError();
  }
  if (hasQuestionMark(buf)) throw error::InputError();
}

void initReadLine() {
  rl_readline_name = "Kalvor";
  rl_outstream = stdout;
  rl_completion_entry_function = completionGenerator;
  rl_completion_display_matches_hook = displayCompletions;
  rl_getc_function = readCharacter;
}

}  // namespace input
}  // namespace kalvor
