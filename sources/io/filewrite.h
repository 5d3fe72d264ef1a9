// How an output file is opened, replaced and cleaned up. Every listing, the
// block file and the two KL files are written through a WriteGuard, which
// decides by what the name is, as the kernel sees it (all symbolic links
// followed):
//
//  - the program's own standard output or standard error (the same device
//    and inode, as for /dev/stdout): written through that stream, in order
//    with everything else the session prints;
//  - a FIFO, terminal, device or socket: the program's streams are
//    flushed, the name is opened and written directly, never renamed or
//    removed;
//  - a regular file, or a name not yet taken: written to a temporary file
//    ".BASE.XXXXXX" in the directory of the file (BASE shortened to fit),
//    which is closed, synced and checked, then renamed onto it. The
//    temporary is made as ">" makes a file (mode 0666 less the umask, the
//    directory's default ACL and setgid group) and, over an existing file,
//    given its owner, group, mode bits and extended attributes;
//  - a regular file that such a replacement would change in more than its
//    content (another owner or group that cannot be given, attributes that
//    cannot be copied, more than one link, a mount point) or whose
//    directory takes no new file: written in place, as ">" would. The file
//    is emptied only when the first byte is written; a write in place that
//    fails after that leaves it empty, never removed.
//
// A lack of resources while making the temporary (no room, no inode, no
// descriptor) fails the write and leaves the old file whole.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace kalvor {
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
  void attach(int descriptor, bool flushOnSync,
              std::function<bool()> beforeFirstWrite = {});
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
// standard stream).
class WriteGuard {
 public:
  WriteGuard();
  ~WriteGuard();

  WriteGuard(const WriteGuard&) = delete;
  WriteGuard& operator=(const WriteGuard&) = delete;

  // Opens name (the guard not open). false when name cannot be written:
  // a missing directory, a directory, a loop of links, a file without
  // write permission. Throws std::runtime_error "cannot write " name ": "
  // and the cause when the system lacks the resources to make the file.
  bool open(const std::string& name);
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
  // that fails, leaving the name as it was (or, for a file that had to be
  // copied in place, empty).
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
  // second is in place, so that a failure puts it back.
  friend void publishTogether(WriteGuard& first, WriteGuard& second);

 private:
  enum Kind { Closed, Standard, Direct, InPlace, Replace };

  bool openExisting(const struct stat& file);
  bool openNew();
  bool openInPlace();
  bool openDirect();
  bool createTemporary(int& cause);
  bool startInPlace();
  void place();
  bool copyIntoPlace(int& cause);
  [[noreturn]] void failWith(int cause);
  std::string failureText(const std::string& cause) const;
  // Whether the file written in place has been emptied: what a failure
  // leaves of it.
  bool begunInPlace() const { return d_kind == InPlace && d_begun; }
  void discard();
  void closeDescriptor();
  void reset();

  Kind d_kind = Closed;
  std::string d_name;          // as the user gave it, for messages
  DescriptorBuffer d_buffer;   // over d_descriptor
  ForwardingBuffer d_forward;  // Standard: to d_standard's buffer
  std::ostream d_stream;       // writes one of the two
  std::ostream* d_standard = nullptr;  // Standard: std::cout or std::cerr
  int d_descriptor = -1;       // the file written; -1 once closed
  int d_directory = -1;        // Replace: the directory of the target
  std::string d_base;          // Replace: the target's name in it
  std::string d_temporary;     // Replace: the temporary's name in it
  dev_t d_device = 0;          // the file written over, or its directory
  ino_t d_inode = 0;           //   when the name is not yet taken
  bool d_existed = false;      // whether the name held a file
  struct stat d_old = {};      // Replace: the file it replaces, if any
  bool d_copyIntoPlace = false;  // Replace: not renamed but copied
  bool d_begun = false;        // InPlace: the file has been emptied
  bool d_finished = false;
  int d_pending = -1;          // entry in the list a signal cleans up
};

void publishTogether(WriteGuard& first, WriteGuard& second);

// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1,
// SIGUSR2, SIGVTALRM and SIGPROF remove the temporaries that guards have
// not yet published, and empty the files being written in place, before
// the program ends as the signal would. A signal the program was started
// with ignored stays ignored.
void removeUnfinishedOnSignals();

}  // namespace filewrite
}  // namespace kalvor
