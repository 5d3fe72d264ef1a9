#include "input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include <readline/readline.h>

#include "commands.h"
#include "error.h"

namespace kalvor {
namespace input {

namespace {

// The string the line editor returned last (malloc'ed by it); freed just
// before the next line is read, so at most one is alive.
char* line_read = nullptr;

// Reads one line with prompt; null at end of input.
const char* readLine(const char* prompt, bool toHistory) {
  if (line_read != nullptr) {
    std::free(line_read);
    line_read = nullptr;
  }
  line_read = readline(prompt);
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
  rl_crlf();
  std::fprintf(rl_outstream, "completions are: ");
  for (int i = 1; i <= num_matches; ++i) {
    std::fprintf(rl_outstream, "%s", matches[i]);
    if (i < num_matches) std::fprintf(rl_outstream, ",");
  }
  rl_crlf();
  rl_reset_line_state();
}

}  // namespace

EndOfInput::EndOfInput() : std::logic_error("end of input") {}

InputBuffer::InputBuffer() : std::istringstream(std::ios_base::in) {}

InputBuffer::InputBuffer(const std::string& s)
    : std::istringstream(s, std::ios_base::in) {}

InputBuffer::~InputBuffer() {}

std::istream& InputBuffer::getline(std::istream& is, const char* prompt,
                                   bool toHistory) {
  const char* line = readLine(prompt, toHistory);
  if (line == nullptr) throw EndOfInput();
  commands::checkEcho();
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
}

}  // namespace input
}  // namespace kalvor
