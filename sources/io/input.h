// Line input through GNU Readline.
//
// An InputBuffer is a string stream over the last line the line editor
// returned, read with ordinary formatted extraction. A HistoryBuffer also
// gives the line editor a private, initially empty history for as long as it
// exists, so that the lines of one dialogue never enter the history of
// command lines. The line editor's string is kept in one module-wide pointer
// and freed before the next line is read; buffers hold their own copy.
//
// The completion functions of the command prompt live here as well:
// initReadLine installs them.
#pragma once

#include <readline/history.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kalvor {
namespace input {

// Raised by InputBuffer::getline when the line editor meets end of input.
class EndOfInput : public std::logic_error {
 public:
  EndOfInput();
};

// Raised by InputBuffer::getline when reading the line failed: "cannot read
// the standard input: " and the description of cause, an errno value.
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(int cause);
};

class InputBuffer : public std::istringstream {
 public:
  // An empty buffer: every extraction fails until a line is read.
  InputBuffer();
  // A buffer holding s, read position at its start.
  explicit InputBuffer(const std::string& s);
  virtual ~InputBuffer();

  // Shows prompt, reads one line with the line editor, adds it to the
  // current history when toHistory is true and the line is not empty, and
  // makes it the contents with the read position at its start. is is not
  // read and is returned. Throws EndOfInput at end of input and ReadError
  // when the read failed, leaving the buffer as it was, and
  // commands::StandardOutputGone when the echo of the line failed because
  // the standard output's reader has gone. A line read from anything but a
  // terminal is echoed as the prompt, the line and a line end, and nothing
  // else.
  virtual std::istream& getline(std::istream& is, const char* prompt,
                                bool toHistory);

  // Clears the state flags and rewinds to the start of the line.
  virtual void reset();
  // Clears the state flags and moves the read position to pos (a value of
  // tellg on the same contents).
  virtual void reset(std::streampos pos);
};

// An input buffer whose lifetime is a private history of the line editor.
// History buffers must end in the reverse order of their making.
class HistoryBuffer : public InputBuffer {
 public:
  // Saves the current history and installs a fresh empty one.
  HistoryBuffer();
  explicit HistoryBuffer(const std::string& s);
  // Discards the private history and reinstalls the saved one.
  ~HistoryBuffer() override;

  HistoryBuffer(const HistoryBuffer&) = delete;
  HistoryBuffer& operator=(const HistoryBuffer&) = delete;

 private:
  void installFreshHistory();

  struct FreeState {
    void operator()(HISTORY_STATE* p) const;
  };
  std::unique_ptr<HISTORY_STATE, FreeState> d_saved;
};

// Whether the next non-blank character of buf is '?'. Consumes nothing:
// the read position is put back and the state flags are cleared.
bool hasQuestionMark(InputBuffer& buf);

// Reads the answer to a dialogue question into buf (getline with prompt and
// toHistory). Throws error::InputError when the answer begins with '?' and
// also at end of input, so that a dialogue is abandoned rather than asked
// again forever.
void readAnswer(InputBuffer& buf, const char* prompt, bool toHistory = false);

// Configures the line editor: application name "Kalvor", output on stdout,
// completion of the command names of the current mode and its deeper modes,
// the display of the completion candidates, and a character reader that
// tells a failed read from the end of input.
void initReadLine();

}  // namespace input
}  // namespace kalvor
