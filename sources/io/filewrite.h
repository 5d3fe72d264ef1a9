// How an output file is opened, replaced and cleaned up. Every listing, the
// block file and the two KL files are written through a WriteGuard. It
// resolves the name once, component by component through directory
// descriptors and with every symbolic link followed as the kernel follows
// it, decides by what it finds, and from then on works only on the
// descriptors it opened:
//
//  - a regular file that the program holds open for writing: its standard
//    output or standard error (written through that stream, in order with
//    everything else the session prints) or another descriptor it was
//    started with (written through that descriptor);
//  - a FIFO, terminal or device: the program's streams are flushed, the
//    file is opened and written directly, never renamed or removed. A
//    socket is refused, as ">" refuses it;
//  - a regular file, or a name not yet taken: written to a temporary file
//    ".BASE.XXXXXX" in the directory of the file (BASE shortened to fit),
//    which is synced, closed and checked, then renamed onto it. Over an
//    existing file the temporary is made with mode 0600 and given the
//    file's identity (fileidentity.h), once at the start and once more, as
//    the file then is, at the end; a new name is made as ">" makes a file
//    (mode 0666 less the umask, the directory's default ACL and setgid
//    group);
//  - a regular file that such a replacement would change in more than its
//    content (an identity that cannot be given, more than one link, a
//    mount point, no directory entry) or whose directory takes no new file
//    or keeps every entry (append-only): written in place, as ">" would.
//    The file is emptied only when the first byte is written; a write in
//    place that fails after that leaves it empty, never removed.
//
// Before a file is put under its name, the name must still lead to what it
// led to at the start (the same file, or nothing), and the temporary must
// still be the temporary; else the write fails. A lack of resources (no
// room, no inode, no memory, no descriptor) fails the write and leaves the
// old file whole.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kalvor {
namespace filelookup {
struct Resolved;
}
namespace filewrite {

// A stream buffer over a file descriptor that it does not own. It keeps
// the errno of its first failed write or seek; later output is dropped.
// A hook run once before the first byte goes out may refuse (returning
// false with errno set). Positions are those of the descriptor's file,
// and telling the position costs no write.
class DescriptorBuffer : public std::streambuf {
 public:
  DescriptorBuffer() = default;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // flushOnSync: whether a flush of the stream (std::endl) writes out, as
  // a reader may be waiting; otherwise only a full buffer and flush() do.
  // A buffer that is not seekable refuses to tell or seek (ESPIPE).
  void attach(int descriptor, bool flushOnSync,
              std::function<bool()> beforeFirstWrite = {},
              bool seekable = true);
  void detach();
  // Writes out what is buffered; false once a write has failed.
  bool flush();
  int error() const { return d_error; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir way,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  bool writeOut(const char* p, std::size_t n);

  std::vector<char> d_buffer;
  int d_descriptor = -1;
  off_t d_offset = -1;  // where pbase() goes in the file; -1: no seeking
  int d_error = 0;
  bool d_flushOnSync = true;
  bool d_started = false;
  std::function<bool()> d_beforeFirstWrite;
};

// A stream buffer that passes everything on to another at once and
// refuses to seek: output for a file that is the program's standard
// output goes out in order with the rest of the session, and is never
// rewound over it.
class ForwardingBuffer : public std::streambuf {
 public:
  void attach(std::streambuf* target) { d_target = target; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir way,
                   std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  std::streambuf* d_target = nullptr;
};

// Writes one output file under the name the user gave, so that the name
// holds its former file or the whole new one (see the top of this file).
// A file not yet published when the guard goes is removed (a temporary),
// left empty (written in place and begun) or left alone (a device or a
// descriptor of the program).
class WriteGuard {
 public:
  WriteGuard();
  ~WriteGuard();

  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

  // Opens name (the guard not open). false when name cannot be written
  // (refusal() tells why): a missing directory, a directory, a socket, a
  // loop of links, a file without write permission. Throws
  // std::runtime_error "cannot write " name ": " and the cause when the
  // system lacks the resources to make the file.
  bool open(const std::string& name);
  // Why the last open returned false: the text of its errno, or what it
  // found.
  const std::string& refusal() const { return d_refusal; }
  bool isOpen() const { return d_kind != Closed; }
  const std::string& name() const { return d_name; }
  // Where the output goes while open.
  std::ostream& stream() { return d_stream; }
  // Whether name is the regular file (existing or to be made) that this
  // guard writes.
  bool writes(const std::string& name) const;

  // Flushes, syncs and closes the file and checks each step. Throws
  // std::runtime_error "cannot write " name ": " and the cause when one
  // failed, after discarding what was written.
  void finish();
  // After finish: puts the file under its name. Throws as finish does when
  // that fails, or when the name no longer leads where it did, leaving the
  // name as it was (or, for a file written in place, empty).
  void publish();
  // finish, then publish.
  void commit();
  // Discards what was written and throws std::runtime_error "cannot write "
  // name ": " cause; for a failure the writer found itself. An empty cause
  // is taken from errno.
  [[noreturn]] void fail(const std::string& cause = std::string());

  // Publishes two finished guards together: when both are replaced by
  // rename, both names change or neither does. Terminating signals are held
  // back throughout, and the file first's name held is kept aside until
  // second is in place, so that a failure puts it back. A failure throws as
  // publish does and discards both.
  friend void publishTogether(WriteGuard& first, WriteGuard& second);

 private:
  enum Kind { Closed, Standard, Inherited, Direct, InPlace, Replace };

  bool refuse(int cause);
  bool refuse(const std::string& cause);
  bool openHeld(const struct stat& file);
  bool openExisting(filelookup::Resolved& found);
  bool openNew(filelookup::Resolved& found);
  bool openNewInPlace();
  bool openInPlace();
  bool openDirect(filelookup::Resolved& found);
  void takeEntry(filelookup::Resolved& found);
  bool replaceable() const;
  bool createTemporary(mode_t mode, int& cause);
  bool startInPlace();
  void giveIdentityAtFinish();
  bool temporaryIsOurs() const;
  void check();
  void place();
  bool copyIntoPlace(int& cause);
  void removeTemporary();
  [[noreturn]] void failWith(int cause);
  std::string failureText(const std::string& cause) const;
  // Whether the file under the name has been emptied: what a failure
  // leaves of it.
  bool begunInPlace() const {
    return (d_kind == InPlace && d_begun) || d_copyBegun;
  }
  void discard();
  void release();
  void reset();

  Kind d_kind = Closed;
  std::string d_name;          // as the user gave it, for messages
  std::string d_refusal;       // why the last open failed
  DescriptorBuffer d_buffer;   // over d_descriptor
  ForwardingBuffer d_forward;  // Standard: to d_standard's buffer
  std::ostream d_stream;       // writes one of the two
  std::ostream* d_standard = nullptr;  // Standard: std::cout or std::cerr
  // What is written: the temporary (Replace, open for reading too), the
  // file (InPlace), the device (Direct) or the program's own descriptor
  // (Inherited, never closed here).
  int d_descriptor = -1;
  int d_target = -1;           // Replace over a file: that file
  int d_directory = -1;        // the directory of the entry, O_PATH; -1 for
                               //   a file reached through a descriptor
  std::string d_directoryName; // as the name spells it, for messages
  std::string d_base;          // the entry's name in d_directory
  std::string d_temporary;     // Replace: the temporary's name in it
  struct stat d_file = {};     // the file at the entry, when d_existed
  bool d_existed = false;      // whether the entry holds a file
  bool d_copyIntoPlace = false;  // Replace: not renamed but copied
  bool d_copyBegun = false;    // Replace: the copy has emptied the file
  bool d_begun = false;        // InPlace: the file has been emptied
  bool d_finished = false;
  int d_pending = -1;          // entry in the list a signal cleans up
};

void publishTogether(WriteGuard& first, WriteGuard& second);

// Makes every catchable signal whose default action ends the program
// (HUP, INT, QUIT, ILL, TRAP, ABRT, BUS, FPE, USR1, SEGV, USR2, ALRM,
// TERM, STKFLT, XCPU, VTALRM, PROF, IO, PWR, SYS and the real-time
// signals) remove the temporaries that guards have not yet published and
// empty the files written in place and not yet published, before the
// program ends as the signal would. A signal the program was started with
// ignored stays ignored; SIGPIPE and SIGXFSZ are the caller's to ignore.
void removeUnfinishedOnSignals();

// Opens /dev/null on any of the descriptors 0, 1 and 2 that is closed, so
// that no output file takes one of them: read-only for 1 and 2 and
// write-only for 0, so that these streams still fail (EBADF) as they would
// closed. Notes the descriptors the program was started with that are
// open for writing, which a guard then writes through when named. To be
// called first thing.
void setUpDescriptors();

}  // namespace filewrite
}  // namespace kalvor
