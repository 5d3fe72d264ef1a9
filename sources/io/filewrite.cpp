#include "filewrite.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileidentity.h"
#include "filelookup.h"

namespace kalvor {
namespace filewrite {

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 16;

// The signals that end the program by default and can be caught, besides
// the real-time ones; SIGPIPE and SIGXFSZ are ignored by the program.
const int terminatingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM,   SIGTERM, SIGSTKFLT,
    SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};

template <typename F>
void forEachTerminatingSignal(F f) {
  for (const int number : terminatingSignals) f(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) f(number);
}

// What each handled signal did before, put back by the handler.
struct sigaction previousActions[_NSIG];

// The files being written that a terminating signal cleans up: a temporary
// is unlinked (if its name in the directory is still the temporary), a
// file written in place and begun is emptied. The handler only reads these
// fixed entries and calls fstatat, unlinkat and ftruncate, all safe in a
// handler. At most two guards are open at once (klwrite), each with one
// entry.
enum PendingAction { None = 0, Unlink = 1, Empty = 2 };

struct PendingFile {
  volatile std::sig_atomic_t action;
  int directory;   // Unlink: name is in this directory
  int descriptor;  // Empty: the file
  dev_t device;    // Unlink: the temporary's
  ino_t inode;
  char name[NAME_MAX + 1];
};
PendingFile pendingFiles[4];

// Enters a file in a free entry and returns its number; -1 when none is
// free, which the caller must treat as a failure.
int addPending(PendingAction action, int descriptor, int directory = -1,
               const std::string& name = std::string()) {
  assert(name.size() <= NAME_MAX);
  struct stat file = {};
  if (action == Unlink && ::fstat(descriptor, &file) != 0) return -1;
  for (int i = 0; i < int(sizeof pendingFiles / sizeof *pendingFiles); ++i) {
    PendingFile& entry = pendingFiles[i];
    if (entry.action != None) continue;
    entry.directory = directory;
    entry.descriptor = descriptor;
    entry.device = file.st_dev;
    entry.inode = file.st_ino;
    std::memcpy(entry.name, name.c_str(), name.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // all before action
    entry.action = action;
    return i;
  }
  return -1;
}

void dropPending(int& entry) {
  if (entry >= 0) pendingFiles[entry].action = None;
  entry = -1;
}

void cleanUpPending() {
  for (const PendingFile& entry : pendingFiles) {
    if (entry.action == Unlink) {
      const char* name = const_cast<const char*>(entry.name);
      struct stat file;
      if (::fstatat(entry.directory, name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
          file.st_dev == entry.device && file.st_ino == entry.inode)
        ::unlinkat(entry.directory, name, 0);
    } else if (entry.action == Empty) {
      if (::ftruncate(entry.descriptor, 0) != 0) {
        // nothing more can be done here
      }
    }
  }
}

bool isFault(int number) {
  return number == SIGSEGV || number == SIGBUS || number == SIGFPE ||
         number == SIGILL;
}

extern "C" void cleanUpAndEnd(int number, siginfo_t* info, void*) {
  cleanUpPending();
  ::sigaction(number, &previousActions[number], nullptr);
  // A fault of an instruction comes again when the handler returns, now
  // under the former action and where it happened.
  if (isFault(number) && info != nullptr && info->si_code > 0) return;
  // Blocked until the handler returns; then the former action (the
  // default: the program ends) takes it.
  ::raise(number);
}

// Holds back the terminating signals while it lives, so that a file enters
// the pending list (or leaves it) in the same step as it is made (or
// renamed), and so that klwrite's two renames are one step.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    forEachTerminatingSignal([&](int number) { sigaddset(&held, number); });
    sigprocmask(SIG_BLOCK, &held, &d_saved);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &d_saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t d_saved;
};

// The descriptors above 2 the program was started with, open for writing.
std::vector<int> inheritedDescriptors;

// A fresh name ".BASE.XXXXXX" beside base, BASE cut so that the name fits
// any file system's limit.
std::string temporaryName(const std::string& base) {
  static const char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 random(std::random_device{}() ^
                                (std::uint64_t(::getpid()) << 32));
  std::string name = "." + base.substr(0, NAME_MAX - 8) + ".";
  for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
  return name;
}

using filelookup::inDirectory;
using filelookup::isDescriptorOf;
using filelookup::Resolved;
using filelookup::sameFile;

// Whether base in directory is a mount point, onto which nothing can be
// renamed: a file bind-mounted on its own file system included.
bool isMountPoint(int directory, const std::string& base, dev_t device) {
  struct stat parent;
  if (::fstat(directory, &parent) == 0 && parent.st_dev != device) return true;
  struct statx entry;
  if (::statx(directory, base.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
              &entry) != 0)
    return false;
  return (entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
         (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

// Failures to make a file that say the directory takes none: the file is
// then written in place.
bool refusesNewFiles(int cause) {
  return cause == EACCES || cause == EPERM || cause == EROFS;
}

// Failures for want of resources: the write fails, and the old file stays.
bool lacksResources(int cause) {
  return cause == ENOSPC || cause == EDQUOT || cause == EMFILE ||
         cause == ENFILE || cause == ENOMEM;
}

// Failures of a rename that say the name cannot be renamed onto, though
// it can be written: a mount point, another file system, a sticky
// directory.
bool refusesRename(int cause) {
  return cause == EBUSY || cause == EXDEV || cause == EPERM;
}

// What the program has printed goes out before a device is opened, which
// may wait for a reader.
void flushStreams() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

bool writeAll(int descriptor, const char* p, std::size_t n, int& cause) {
  while (n > 0) {
    const ssize_t written = ::write(descriptor, p, n);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      cause = written < 0 ? errno : EIO;
      return false;
    }
    p += written;
    n -= std::size_t(written);
  }
  return true;
}

// Copies all of source into target (at its position), source read from
// its start.
bool copyContents(int source, int target, int& cause) {
  std::vector<char> buffer(BufferSize);
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(source, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      cause = errno;
      return false;
    }
    if (got == 0) return true;
    if (!writeAll(target, buffer.data(), std::size_t(got), cause))
      return false;
    at += got;
  }
}

// Whether descriptor closes without an error, as the file system sees a
// close (a network file system reports late write errors there); the
// descriptor itself stays open.
bool closesCleanly(int descriptor) {
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  return copy >= 0 && ::close(copy) == 0;
}

}  // namespace

// DescriptorBuffer

void DescriptorBuffer::attach(int descriptor, bool flushOnSync,
                              std::function<bool()> beforeFirstWrite,
                              bool seekable) {
  d_descriptor = descriptor;
  d_offset = seekable ? ::lseek(descriptor, 0, SEEK_CUR) : -1;
  d_error = 0;
  d_flushOnSync = flushOnSync;
  d_started = false;
  d_beforeFirstWrite = std::move(beforeFirstWrite);
  d_buffer.resize(BufferSize);
  setp(d_buffer.data(), d_buffer.data() + d_buffer.size());
}

void DescriptorBuffer::detach() {
  d_descriptor = -1;
  d_beforeFirstWrite = nullptr;
  setp(nullptr, nullptr);
}

bool DescriptorBuffer::flush() {
  const bool written = writeOut(pbase(), std::size_t(pptr() - pbase()));
  setp(pbase(), epptr());
  return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (d_descriptor < 0 || !flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
  if (d_descriptor < 0) return 0;
  if (n > epptr() - pptr()) {
    if (!flush()) return 0;
    // Too long for the buffer: straight out.
    if (n > epptr() - pptr()) return writeOut(s, std::size_t(n)) ? n : 0;
  }
  std::memcpy(pptr(), s, std::size_t(n));
  pbump(int(n));
  return n;
}

int DescriptorBuffer::sync() {
  if (!d_flushOnSync) return d_error == 0 ? 0 : -1;
  return flush() ? 0 : -1;
}

DescriptorBuffer::pos_type DescriptorBuffer::seekoff(
    off_type off, std::ios_base::seekdir way, std::ios_base::openmode) {
  const pos_type failed(off_type(-1));
  if (d_descriptor < 0 || d_error != 0) return failed;
  if (d_offset < 0) {
    d_error = ESPIPE;
    return failed;
  }
  if (off == 0 && way == std::ios_base::cur)
    return pos_type(d_offset + (pptr() - pbase()));
  if (!flush()) return failed;
  const int whence = way == std::ios_base::beg   ? SEEK_SET
                     : way == std::ios_base::cur ? SEEK_CUR
                                                 : SEEK_END;
  const off_t reached = ::lseek(d_descriptor, off, whence);
  if (reached < 0) {
    d_error = errno;
    return failed;
  }
  d_offset = reached;
  return pos_type(reached);
}

DescriptorBuffer::pos_type DescriptorBuffer::seekpos(
    pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool DescriptorBuffer::writeOut(const char* p, std::size_t n) {
  if (d_error != 0) return false;
  if (n == 0) return true;
  if (!d_started) {
    d_started = true;
    if (d_beforeFirstWrite && !d_beforeFirstWrite()) {
      d_error = errno != 0 ? errno : EIO;
      return false;
    }
  }
  if (!writeAll(d_descriptor, p, n, d_error)) return false;
  if (d_offset >= 0) d_offset += off_t(n);
  return true;
}

// ForwardingBuffer

ForwardingBuffer::int_type ForwardingBuffer::overflow(int_type c) {
  if (d_target == nullptr) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  return d_target->sputc(traits_type::to_char_type(c));
}

std::streamsize ForwardingBuffer::xsputn(const char* s, std::streamsize n) {
  return d_target != nullptr ? d_target->sputn(s, n) : 0;
}

int ForwardingBuffer::sync() {
  return d_target != nullptr ? d_target->pubsync() : -1;
}

ForwardingBuffer::pos_type ForwardingBuffer::seekoff(off_type,
                                                     std::ios_base::seekdir,
                                                     std::ios_base::openmode) {
  errno = ESPIPE;
  return pos_type(off_type(-1));
}

ForwardingBuffer::pos_type ForwardingBuffer::seekpos(pos_type,
                                                     std::ios_base::openmode) {
  errno = ESPIPE;
  return pos_type(off_type(-1));
}

// WriteGuard

WriteGuard::WriteGuard() : d_stream(&d_buffer) {}

WriteGuard::~WriteGuard() { discard(); }

bool WriteGuard::open(const std::string& name) {
  assert(d_kind == Closed);
  d_name = name;
  d_refusal.clear();
  Resolved found;
  const int cause = filelookup::resolve(name, found);
  if (cause != 0) return refuse(cause);
  if (found.object.get() < 0) return openNew(found);
  const struct stat& file = found.status;
  if (S_ISDIR(file.st_mode)) return refuse(EISDIR);
  if (S_ISREG(file.st_mode)) return openHeld(file) || openExisting(found);
  if (S_ISSOCK(file.st_mode)) return refuse(ENXIO);  // as ">" refuses it
  return openDirect(found);
}

bool WriteGuard::refuse(int cause) { return refuse(std::strerror(cause)); }

bool WriteGuard::refuse(const std::string& cause) {
  discard();
  d_refusal = cause;
  return false;
}

// A regular file that the program holds open for writing is written
// through what holds it: a second opening would write over what the
// session writes there, and a new file renamed over it would go unseen.
bool WriteGuard::openHeld(const struct stat& file) {
  const bool isOutput = isDescriptorOf(file, STDOUT_FILENO);
  if (isOutput || isDescriptorOf(file, STDERR_FILENO)) {
    d_standard = isOutput ? &std::cout : &std::cerr;
    d_forward.attach(d_standard->rdbuf());
    d_stream.rdbuf(&d_forward);
    d_kind = Standard;
    return true;
  }
  for (const int descriptor : inheritedDescriptors)
    if (isDescriptorOf(file, descriptor)) {
      d_descriptor = descriptor;
      // Never rewound over what the file held before.
      d_buffer.attach(descriptor, true, {}, false);
      d_kind = Inherited;
      return true;
    }
  return false;
}

// A regular file: replaced where the new file can be the same in all but
// its contents, else written in place.
bool WriteGuard::openExisting(Resolved& found) {
  std::string why;
  d_target = filelookup::openFound(found, O_WRONLY | O_NOCTTY, why);
  if (d_target < 0) return refuse(why);
  takeEntry(found);
  d_file = found.status;
  d_existed = true;
  if (!replaceable()) return openInPlace();
  fileidentity::Identity identity;
  int cause = fileidentity::read(identity, d_target);
  if (cause != 0) {
    if (lacksResources(cause)) failWith(cause);
    return openInPlace();
  }
  // Never more open than the file it replaces, not even at first.
  if (!createTemporary(0600, cause)) {
    if (refusesNewFiles(cause)) return openInPlace();
    failWith(cause);
  }
  switch (fileidentity::give(d_descriptor, identity, cause)) {
    case fileidentity::Outcome::Given:
      break;
    case fileidentity::Outcome::CannotBeGiven:
      return openInPlace();
    case fileidentity::Outcome::Failed:
      failWith(cause);
  }
  d_buffer.attach(d_descriptor, false);
  d_kind = Replace;
  return true;
}

// A name not yet taken: made through a temporary, as ">" would make it.
bool WriteGuard::openNew(Resolved& found) {
  takeEntry(found);
  if (fileidentity::keepsItsEntries(d_directory)) return openNewInPlace();
  int cause;
  if (!createTemporary(0666, cause)) {
    if (lacksResources(cause)) failWith(cause);
    return refuse(cause);
  }
  d_buffer.attach(d_descriptor, false);
  d_kind = Replace;
  return true;
}

// A new name in a directory that keeps every entry (append-only), where a
// temporary could be neither renamed nor removed: the file is made under
// its name, as ">" makes it, and written in place.
bool WriteGuard::openNewInPlace() {
  d_target = ::openat(d_directory, d_base.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY |
                          O_CLOEXEC,
                      0666);
  if (d_target < 0) {
    const int cause = errno;
    if (lacksResources(cause)) failWith(cause);
    return refuse(cause);
  }
  if (::fstat(d_target, &d_file) != 0) failWith(errno);
  d_existed = true;
  return openInPlace();
}

// Writes d_target where it is, leaving it as it is until the first byte
// is written (startInPlace).
bool WriteGuard::openInPlace() {
  removeTemporary();
  if (d_descriptor >= 0) ::close(d_descriptor);
  d_descriptor = d_target;
  d_target = -1;
  d_buffer.attach(d_descriptor, true, [this] { return startInPlace(); });
  d_kind = InPlace;
  return true;
}

// A FIFO, a terminal or a device. The opening of a FIFO waits for a
// reader, with no signal held back.
bool WriteGuard::openDirect(Resolved& found) {
  flushStreams();
  std::string why;
  d_descriptor = filelookup::openFound(found, O_WRONLY | O_NOCTTY, why);
  if (d_descriptor < 0) return refuse(why);
  d_buffer.attach(d_descriptor, true);
  d_kind = Direct;
  return true;
}

void WriteGuard::takeEntry(Resolved& found) {
  d_directory = found.directory.release();
  d_directoryName = found.directoryName;
  d_base = found.base;
}

// Whether the file can be replaced by a new one that is the same in all
// but its contents, as far as the file and its directory tell.
bool WriteGuard::replaceable() const {
  return d_directory >= 0 && d_file.st_nlink == 1 &&
         !isMountPoint(d_directory, d_base, d_file.st_dev) &&
         !fileidentity::keepsItsEntries(d_directory);
}

// Makes the temporary beside d_base with mode (less the umask), open for
// reading and writing. false, with the cause, when none can be made.
bool WriteGuard::createTemporary(mode_t mode, int& cause) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = temporaryName(d_base);
    const SignalsHeld held;
    const int descriptor =
        ::openat(d_directory, temporary.c_str(),
                 O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      cause = errno;
      return false;
    }
    d_pending = addPending(Unlink, descriptor, d_directory, temporary);
    if (d_pending < 0) {
      ::unlinkat(d_directory, temporary.c_str(), 0);
      ::close(descriptor);
      cause = EMFILE;
      return false;
    }
    d_descriptor = descriptor;
    d_temporary = temporary;
    return true;
  }
  cause = EEXIST;
  return false;
}

// Empties the file written in place, entered first in the list a signal
// cleans up, where it stays until the file is published.
bool WriteGuard::startInPlace() {
  d_pending = addPending(Empty, d_descriptor);
  if (d_pending < 0) {
    errno = EMFILE;
    return false;
  }
  d_begun = true;
  return ::ftruncate(d_descriptor, 0) == 0;
}

bool WriteGuard::writes(const std::string& name) const {
  if (d_kind != InPlace && d_kind != Replace) return false;
  Resolved found;
  if (filelookup::resolve(name, found) != 0) return false;
  if (found.object.get() >= 0)
    return d_existed && S_ISREG(found.status.st_mode) &&
           sameFile(found.status, d_file);
  struct stat directory, ours;
  return !d_existed && found.base == d_base &&
         ::fstat(found.directory.get(), &directory) == 0 &&
         ::fstat(d_directory, &ours) == 0 && sameFile(directory, ours);
}

void WriteGuard::finish() {
  assert(isOpen() && !d_finished);
  if (d_kind == Standard) {
    // Like any output of the session, checked by the command loop.
    if (!d_stream.flush()) d_standard->setstate(std::ios_base::badbit);
    d_finished = true;
    return;
  }
  if (!d_buffer.flush()) failWith(d_buffer.error());
  if (d_kind == Inherited) {
    d_finished = true;
    return;
  }
  // Nothing written: the file in place still becomes the empty file.
  if (d_kind == InPlace && !d_begun && !startInPlace()) failWith(errno);
  if (d_kind == Replace && d_existed) giveIdentityAtFinish();
  // Written data may still fail to reach the disk; such a file must not be
  // taken for written.
  if (d_kind != Direct && ::fsync(d_descriptor) != 0) failWith(errno);
  d_buffer.detach();
  if (d_kind == Direct) {
    const int descriptor = d_descriptor;
    d_descriptor = -1;
    if (::close(descriptor) != 0) failWith(errno);
  } else if (!closesCleanly(d_descriptor)) {
    // The descriptor itself stays open: the temporary is checked and
    // renamed through it, a file in place emptied through it if need be.
    failWith(errno);
  }
  d_finished = true;
}

// Writing cleared the set-id bits and capabilities, as it does for any
// writer without the privilege to keep them, and the file replaced may
// have changed since the start: the temporary gets the identity that file
// has now. Where that cannot be given, the file is copied in place.
void WriteGuard::giveIdentityAtFinish() {
  fileidentity::Identity identity;
  int cause = fileidentity::read(identity, d_target);
  if (cause != 0) failWith(cause);
  switch (fileidentity::give(d_descriptor, identity, cause)) {
    case fileidentity::Outcome::Given:
      return;
    case fileidentity::Outcome::CannotBeGiven:
      d_copyIntoPlace = true;
      return;
    case fileidentity::Outcome::Failed:
      failWith(cause);
  }
}

void WriteGuard::publish() {
  assert(isOpen() && d_finished);
  {
    const SignalsHeld held;  // renamed and off the pending list in one step
    place();
    release();
  }
  reset();
}

void WriteGuard::commit() {
  finish();
  publish();
}

// Whether the temporary's name in the directory is still the temporary.
bool WriteGuard::temporaryIsOurs() const {
  struct stat entry;
  return ::fstatat(d_directory, d_temporary.c_str(), &entry,
                   AT_SYMLINK_NOFOLLOW) == 0 &&
         isDescriptorOf(entry, d_descriptor);
}

// Fails the write unless the entry still holds what it held when opened
// (the file, or nothing) and the temporary is still the temporary.
void WriteGuard::check() {
  if (d_directory < 0 || (d_kind != InPlace && d_kind != Replace)) return;
  if (!d_temporary.empty() && !temporaryIsOurs()) {
    const std::string temporary = inDirectory(d_directoryName, d_temporary);
    d_temporary.clear();  // whatever the name now holds is not ours
    fail("the temporary file " + temporary + " was moved or replaced");
  }
  struct stat entry;
  const bool present = ::fstatat(d_directory, d_base.c_str(), &entry,
                                 AT_SYMLINK_NOFOLLOW) == 0;
  if (!present && errno != ENOENT) failWith(errno);
  if (d_existed && !(present && sameFile(entry, d_file)))
    fail("the file was moved or replaced while it was written");
  if (!d_existed && present)
    fail("the name was taken while the file was written");
}

// Renames the finished temporary onto its target; where the rename is
// refused but the target can be written, copies it in place instead.
void WriteGuard::place() {
  check();
  if (d_kind != Replace) return;
  const bool renamed =
      !d_copyIntoPlace && ::renameat(d_directory, d_temporary.c_str(),
                                     d_directory, d_base.c_str()) == 0;
  if (renamed) {
    d_temporary.clear();  // gone before it leaves the list
  } else {
    int cause = d_copyIntoPlace ? 0 : errno;
    const bool copyable =
        d_existed && (d_copyIntoPlace || refusesRename(cause));
    if (!copyable || !copyIntoPlace(cause)) failWith(cause);
    removeTemporary();
  }
  dropPending(d_pending);
}

// The file replaced, written in place with the temporary's contents
// through the descriptors opened at the start. A failure after the file
// was emptied leaves it empty.
bool WriteGuard::copyIntoPlace(int& cause) {
  d_copyBegun = true;
  cause = 0;
  const bool copied = ::ftruncate(d_target, 0) == 0 &&
                      copyContents(d_descriptor, d_target, cause) &&
                      ::fsync(d_target) == 0 && closesCleanly(d_target);
  if (!copied && cause == 0) cause = errno;
  return copied;
}

// Removes the temporary, if its name is still the temporary. Where that
// fails, the file left behind is reported.
void WriteGuard::removeTemporary() {
  if (d_temporary.empty()) return;
  if (temporaryIsOurs() &&
      ::unlinkat(d_directory, d_temporary.c_str(), 0) != 0 &&
      errno != ENOENT) {
    const int cause = errno;
    std::cerr << "cannot remove " << inDirectory(d_directoryName, d_temporary)
              << ": " << std::strerror(cause) << std::endl;
  }
  d_temporary.clear();
}

void WriteGuard::fail(const std::string& cause) {
  // errno still tells why the write failed when the buffer does not.
  const int error = d_buffer.error() != 0 ? d_buffer.error() : errno;
  const std::string why =
      !cause.empty() ? cause : error != 0 ? std::strerror(error)
                                          : "write failed";
  const std::string text = failureText(why);
  discard();
  throw std::runtime_error(text);
}

void WriteGuard::failWith(int cause) {
  fail(cause != 0 ? std::strerror(cause) : "");
}

std::string WriteGuard::failureText(const std::string& cause) const {
  std::string text = "cannot write " + d_name + ": " + cause;
  if (begunInPlace())
    text += "; the file, written in place, is left empty";
  return text;
}

// Drops what was written: a temporary is removed, a file begun in place
// is emptied through its descriptor, a device or a descriptor of the
// program is left alone.
void WriteGuard::discard() {
  // Unlinked before it leaves the pending list, so that a signal in
  // between finds at most a name that is gone.
  removeTemporary();
  if (begunInPlace()) {
    const int file = d_kind == InPlace ? d_descriptor : d_target;
    if (file >= 0 && ::ftruncate(file, 0) != 0) {
      // left as it is
    }
  }
  release();
  reset();
}

// Takes the guard's file off the list a signal cleans up and closes the
// guard's descriptors (not the program's own).
void WriteGuard::release() {
  dropPending(d_pending);
  d_buffer.detach();
  if (d_descriptor >= 0 && d_kind != Inherited) ::close(d_descriptor);
  if (d_target >= 0) ::close(d_target);
  d_descriptor = -1;
  d_target = -1;
}

void WriteGuard::reset() {
  assert(d_pending < 0 && d_descriptor < 0 && d_target < 0 &&
         d_temporary.empty());
  if (d_directory >= 0) ::close(d_directory);
  d_directory = -1;
  d_kind = Closed;
  d_standard = nullptr;
  d_forward.attach(nullptr);
  d_stream.rdbuf(&d_buffer);  // clears its state
  d_directoryName.clear();
  d_base.clear();
  d_file = {};
  d_existed = false;
  d_copyIntoPlace = false;
  d_copyBegun = false;
  d_begun = false;
  d_finished = false;
}

namespace {

// The file a name held, kept under a second name while the name's new file
// is not yet final: a hard link where the file system has them, else the
// file itself renamed aside. Terminating signals must be held back.
class KeptFile {
 public:
  // Throws std::runtime_error with the cause when the file cannot be kept.
  KeptFile(int directory, const std::string& base, bool existed)
      : d_directory(::fcntl(directory, F_DUPFD_CLOEXEC, 0)), d_base(base) {
    int cause = errno;
    if (d_directory >= 0 && !existed) return;
    for (int attempt = 0; d_directory >= 0 && attempt < 100; ++attempt) {
      d_name = temporaryName(base);
      if (::linkat(d_directory, base.c_str(), d_directory, d_name.c_str(),
                   0) == 0 ||
          (errno != EEXIST && ::renameat(d_directory, base.c_str(),
                                         d_directory, d_name.c_str()) == 0))
        return;
      cause = errno;
      if (cause != EEXIST) break;
    }
    d_name.clear();
    if (d_directory >= 0) ::close(d_directory);
    throw std::runtime_error(std::strerror(cause));
  }
  ~KeptFile() { ::close(d_directory); }
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Puts the kept file back under its name; where there was none, removes
  // what placed put there.
  void putBack(bool placed) {
    if (!d_name.empty()) {
      ::renameat(d_directory, d_name.c_str(), d_directory, d_base.c_str());
      // Still there when it was a second link of the file under the name.
      ::unlinkat(d_directory, d_name.c_str(), 0);
    } else if (placed) {
      ::unlinkat(d_directory, d_base.c_str(), 0);
    }
  }
  // The new file is final: the kept one goes.
  void drop() {
    if (!d_name.empty()) ::unlinkat(d_directory, d_name.c_str(), 0);
  }

 private:
  int d_directory;
  std::string d_base;
  std::string d_name;  // empty when the name held no file
};

}  // namespace

void publishTogether(WriteGuard& first, WriteGuard& second) {
  assert(first.d_finished && second.d_finished);
  const SignalsHeld held;
  try {
    // Both names still lead where they did, or neither changes.
    first.check();
    second.check();
    if (first.d_kind != WriteGuard::Replace) {
      // first is in place already; should second fail, first's guard
      // empties it.
      second.place();
    } else {
      std::unique_ptr<KeptFile> kept;
      try {
        kept.reset(new KeptFile(first.d_directory, first.d_base,
                                first.d_existed));
      } catch (const std::runtime_error& e) {
        first.fail(e.what());
      }
      try {
        first.place();
      } catch (...) {
        kept->putBack(false);
        throw;
      }
      try {
        second.place();
      } catch (...) {
        // A file copied in place cannot be put back; its guard empties it.
        if (first.d_copyBegun)
          kept->drop();
        else
          kept->putBack(true);
        throw;
      }
      kept->drop();
    }
  } catch (...) {
    // Neither is published: what is left of both goes.
    first.discard();
    second.discard();
    throw;
  }
  first.release();
  second.release();
  first.reset();
  second.reset();
}

void removeUnfinishedOnSignals() {
  forEachTerminatingSignal([](int number) {
    struct sigaction current;
    if (::sigaction(number, nullptr, &current) != 0 ||
        current.sa_handler == SIG_IGN ||
        ((current.sa_flags & SA_SIGINFO) != 0 &&
         current.sa_sigaction == cleanUpAndEnd))
      return;
    previousActions[number] = current;
    struct sigaction handler = {};
    handler.sa_sigaction = cleanUpAndEnd;
    handler.sa_flags = SA_SIGINFO;
    sigemptyset(&handler.sa_mask);
    ::sigaction(number, &handler, nullptr);
  });
}

void setUpDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // Opened in order, each takes the lowest free number: its own.
    const int opened =
        ::open("/dev/null", (descriptor == 0 ? O_WRONLY : O_RDONLY));
    if (opened >= 0 && opened != descriptor) {
      ::dup2(opened, descriptor);
      ::close(opened);
    }
  }
  inheritedDescriptors.clear();
  DIR* const open = ::opendir("/proc/self/fd");
  if (open == nullptr) return;
  while (const dirent* const entry = ::readdir(open)) {
    char* end;
    const long number = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || number <= 2 ||
        number == ::dirfd(open))
      continue;
    const int flags = ::fcntl(int(number), F_GETFL);
    if (flags >= 0 && (flags & O_PATH) == 0 &&
        (flags & O_ACCMODE) != O_RDONLY)
      inheritedDescriptors.push_back(int(number));
  }
  ::closedir(open);
}

}  // namespace filewrite
}  // namespace kalvor
