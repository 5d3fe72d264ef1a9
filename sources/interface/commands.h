// Command modes and the command loop.
//
// A mode is a table of named commands with a prompt, an entry action (run
// when the mode becomes active; it may refuse by throwing EntryError), an
// exit action and an error action for a word that matches nothing. A mode
// may have deeper modes: a command of any deeper mode can be typed in it,
// and the loop then enters every mode on the way before running it.
//
// The module holds the stack of active modes, the stack of command names
// waiting to be dispatched in a newly entered mode, and the buffer of the
// line typed at the command prompt. Command names and tags are string
// literals: tables keep the pointers, never copies.
#pragma once

#include <cstring>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "input.h"

namespace kalvor {
namespace commands {

// The order of command tables and tag dictionaries: strcmp order.
struct StrCmp {
  bool operator()(const char* a, const char* b) const {
    return std::strcmp(a, b) < 0;
  }
};

// A table entry: the action of a command.
class Command {
 public:
  typedef void (*Action)();
  Command(Action action) : d_action(action) {}
  void operator()() const { d_action(); }

 private:
  Action d_action;
};

// Thrown by an entry action to refuse its mode, after it printed why.
class EntryError {};

// Thrown by the command loop, after it reported it, when a write to the
// standard output failed because its reader has gone; ends the program.
class StandardOutputGone {};

// While it lives, std::cout writes through a buffer that passes everything
// on to stdio at once, as the stream synchronised with stdio does (so in
// order with the line editor's echo), and keeps the errno of its first
// failed write: the command loop reports that cause, which errno alone has
// long lost by the end of the command. The program entry makes one.
class StandardOutputCause {
 public:
  StandardOutputCause();
  ~StandardOutputCause();
  StandardOutputCause(const StandardOutputCause&) = delete;
  StandardOutputCause& operator=(const StandardOutputCause&) = delete;

 private:
  std::streambuf* d_saved;
};

typedef std::map<const char*, Command, StrCmp> CommandDict;
typedef std::map<const char*, const char*, StrCmp> TagDict;
typedef std::set<const char*, StrCmp> NameSet;

class CommandMode {
 public:
  typedef void (*Action)();
  typedef void (*ErrorAction)(const char*);

  // A mode with an empty table and no sub-modes.
  CommandMode(const char* prompt, Action entry, Action exit,
              ErrorAction error);
  // Frees the table and the sub-mode list, never the sub-modes.
  virtual ~CommandMode();

  CommandMode(const CommandMode&) = delete;
  CommandMode& operator=(const CommandMode&) = delete;

  // Enters name with c; an existing entry's action is replaced.
  void add(const char* name, const Command& c);
  // Replaces the action of name, which must be in the table.
  void setAction(const char* name, const Command& c);

  // Inserts into s every name of this mode and of its deeper modes that
  // begins with name (the empty name begins every name).
  void extensions(NameSet& s, const char* name) const;
  // v := the names of the set form, in StrCmp order, each once.
  void extensions(std::vector<const char*>& v, const char* name) const;

  // The command called name in this mode's table, else in the first
  // sub-mode (depth first) that has it; null when none has it.
  const Command* findName(const char* name) const;

  // The sub-modes, in the order appended.
  std::vector<const CommandMode*>& next() { return d_next; }
  const std::vector<const CommandMode*>& next() const { return d_next; }

  // This mode's own table.
  CommandDict::const_iterator begin() const { return d_map.begin(); }
  CommandDict::const_iterator end() const { return d_map.end(); }
  CommandDict::const_iterator find(const char* name) const {
    return d_map.find(name);
  }
  bool empty() const { return d_map.empty(); }

  const char* prompt() const { return d_prompt; }
  void entry() const { d_entry(); }
  void exit() const { d_exit(); }
  void error(const char* name) const { d_error(name); }

 private:
  std::vector<const CommandMode*> d_next;  // not owned
  CommandDict d_map;
  const char* d_prompt;
  Action d_entry;
  Action d_exit;
  ErrorAction d_error;
};

// Enters every entry of source's table into mode's, as add does.
void addCommands(CommandMode& mode, const CommandMode& source);

// Enters name with tag unless name already has a tag.
void insertTag(TagDict& t, const char* name, const char* tag);
// Writes one line "  - name : tag" per entry, in StrCmp order.
std::ostream& printTags(std::ostream& strm, const TagDict& t);

// 2 when no mode of the chain from mode has name; else 1 when name begins
// fewer than two names; else prints the ambiguity line and returns 0.
int checkName(const CommandMode& mode, const char* name);

// Runs mode's entry action, then makes it the current mode. When the entry
// action throws, nothing is pushed and the exception passes on.
void activate(const CommandMode& mode);
// Runs the current mode's exit action and leaves it.
void exitMode();
// Leaves every active mode, innermost first, and ends the command loop.
void exitInteractive();

// The last line read at the command prompt; commands read the values typed
// after their name from it.
input::InputBuffer& currentLine();
// The current mode; at least one mode must be active.
const CommandMode& currentMode();

// Writes name and ": not found" on stdout.
void defaultError(const char* name);
// Does nothing.
void relax_f();

// Throws StandardOutputGone, after reporting it, when a write to the
// standard output has failed (the line editor's echo of the line just
// read, say) and its reader has gone. Called for every line read, so that
// nothing the line asks for runs. cause is the errno of the echo's failed
// write, 0 when the echo did not fail or its cause is not known.
void checkEcho(int cause);

// Reports the failure of a command, "error: " and cause on stderr, and
// makes the session a failed one. For a command that handles its own
// errors; what escapes a command is reported by the loop.
void reportFailure(const std::string& cause);

// Whether a command of the last run failed: an error was reported for it,
// its word named no command or several, or what it wrote on the standard
// output or standard error was lost (abandoned dialogues, refused entries
// and empty lines do not count).
bool failedCommand();

// The command loop, from the entry into initial until exitInteractive.
// Whatever a command raises is reported on stderr and ends only that
// command: an abandoned dialogue as "aborted", any other failure as
// "error: " and its cause. A failed write to the standard output is
// reported after the command; when its reader has gone (the write failed
// with EPIPE, or the descriptor polls as hung up or in error)
// StandardOutputGone leaves the loop instead, after the command or at the
// next line read, whichever comes first. A failed write to the standard
// error fails the session without a report. What else leaves the loop is
// an exception of the entry into initial, input::EndOfInput at the command
// prompt, and input::ReadError wherever a line is read.
void run(const CommandMode& initial);

}  // namespace commands
}  // namespace kalvor
