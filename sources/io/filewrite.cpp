#include "filewrite.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalvor {
namespace filewrite {

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 16;

// open follows at most this many symbolic links in a row.
constexpr int MaxLinks = 40;

const int terminatingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT,
                                  SIGXCPU, SIGALRM, SIGUSR1,   SIGUSR2,
                                  SIGVTALRM, SIGPROF};

// The files being written that a terminating signal cleans up: a temporary
// is unlinked, a file begun in place is emptied. The handler only reads
// these fixed entries and calls unlinkat and ftruncate, both safe in a
// handler. At most two guards are open at once (klwrite), each with one
// entry.
enum PendingAction { None = 0, Unlink = 1, Empty = 2 };

struct PendingFile {
  volatile std::sig_atomic_t action;
  int directory;   // Unlink: name is in this directory
  int descriptor;  // Empty: the file
  char name[NAME_MAX + 1];
};
PendingFile pendingFiles[4];

// Enters a file in a free entry and returns its number; -1 when none is
// free, which the caller must treat as a failure.
int addPending(PendingAction action, int directory, int descriptor,
               const std::string& name = std::string()) {
  assert(name.size() <= NAME_MAX);
  for (int i = 0; i < int(sizeof pendingFiles / sizeof *pendingFiles); ++i) {
    PendingFile& entry = pendingFiles[i];
    if (entry.action != None) continue;
    entry.directory = directory;
    entry.descriptor = descriptor;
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

extern "C" void cleanUpAndEnd(int number) {
  for (const PendingFile& entry : pendingFiles) {
    if (entry.action == Unlink) {
      ::unlinkat(entry.directory, const_cast<const char*>(entry.name), 0);
    } else if (entry.action == Empty) {
      if (::ftruncate(entry.descriptor, 0) != 0) {
        // nothing more can be done here
      }
    }
  }
  // The signal is blocked until the handler returns; then its default
  // action ends the program.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

// Holds back the terminating signals while it lives, so that a file enters
// the pending list (or leaves it) in the same step as it is made (or
// renamed), and so that klwrite's two renames are one step.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int number : terminatingSignals) sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, &d_saved);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &d_saved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t d_saved;
};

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

// Where a name leads: a directory and the name of an entry in it.
struct Location {
  std::string directory;
  std::string base;
};

// The entry that name leads to, with the symbolic links of its last
// component followed as open follows them (also to an entry not yet
// made). false for more than MaxLinks links in a row, or for a name of no
// entry ("dir/").
bool locate(const std::string& name, Location& where) {
  namespace fs = std::filesystem;
  fs::path path(name);
  for (int followed = 0;; ++followed) {
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) break;
    if (followed == MaxLinks) return false;
    char text[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
    if (n <= 0 || n == ssize_t(sizeof text)) return false;
    const fs::path next(std::string(text, std::size_t(n)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  where.base = path.filename().string();
  if (where.base.empty() || where.base == "." || where.base == "..")
    return false;
  where.directory = path.has_parent_path() ? path.parent_path().string() : ".";
  return true;
}

int openDirectory(const std::string& path) {
  return ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDescriptorOf(const struct stat& file, int descriptor) {
  struct stat open;
  return ::fstat(descriptor, &open) == 0 && sameFile(file, open);
}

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

// Failures to make a file for want of resources: the write fails, and the
// old file stays.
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

// What read gives, read(buffer, size) answering its size for (nullptr, 0)
// as the *xattr calls do; asked again when it grew in between. false, with
// errno, when read fails.
template <typename Read>
bool readSized(Read read, std::vector<char>& value) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    value.resize(std::size_t(size) + 1);
    const ssize_t got = read(value.data(), std::size_t(size));
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value.resize(std::size_t(got));
    return true;
  }
}

// The names of an attribute list as listxattr gives it: each ends in NUL.
template <typename List>
bool attributeNames(List list, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> text;
  if (!readSized(list, text)) return errno == ENOTSUP;  // none on this fs
  for (std::size_t p = 0; p < text.size(); p += names.back().size() + 1)
    names.emplace_back(&text[p]);
  return true;
}

bool attributeValue(const std::string& file, const std::string& attribute,
                    std::vector<char>& value) {
  return readSized(
      [&](char* buffer, std::size_t size) {
        return ::getxattr(file.c_str(), attribute.c_str(), buffer, size);
      },
      value);
}

// Gives descriptor exactly the extended attributes of file (ACLs among
// them): those it got on creation are removed first.
bool copyAttributes(int descriptor, const std::string& file) {
  std::vector<std::string> wanted, present;
  if (!attributeNames(
          [&](char* list, std::size_t size) {
            return ::listxattr(file.c_str(), list, size);
          },
          wanted) ||
      !attributeNames(
          [&](char* list, std::size_t size) {
            return ::flistxattr(descriptor, list, size);
          },
          present))
    return false;
  for (const std::string& attribute : present)
    if (std::find(wanted.begin(), wanted.end(), attribute) == wanted.end() &&
        ::fremovexattr(descriptor, attribute.c_str()) != 0)
      return false;
  std::vector<char> value;
  for (const std::string& attribute : wanted)
    if (!attributeValue(file, attribute, value) ||
        ::fsetxattr(descriptor, attribute.c_str(), value.data(), value.size(),
                    0) != 0)
      return false;
  return true;
}

// Gives the new file at descriptor all that the file it replaces has
// besides its contents: owner and group, mode bits, extended attributes.
// false when any of it cannot be given (only root gives a file away).
bool copyIdentity(int descriptor, const struct stat& file,
                  const std::string& name) {
  struct stat made;
  if (::fstat(descriptor, &made) != 0) return false;
  if ((made.st_uid != file.st_uid || made.st_gid != file.st_gid) &&
      ::fchown(descriptor, file.st_uid, file.st_gid) != 0)
    return false;
  // After the owner: a change of owner clears the set-id bits.
  if (::fchmod(descriptor, file.st_mode & 07777) != 0 ||
      !copyAttributes(descriptor, name) || ::fstat(descriptor, &made) != 0)
    return false;
  // The kernel drops a set-group-id bit it does not allow, silently.
  return made.st_uid == file.st_uid && made.st_gid == file.st_gid &&
         (made.st_mode & 07777) == (file.st_mode & 07777);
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

// Copies all of source into target from their starts.
bool copyContents(int source, int target, int& cause) {
  std::vector<char> buffer(BufferSize);
  for (;;) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      cause = errno;
      return false;
    }
    if (got == 0) return true;
    if (!writeAll(target, buffer.data(), std::size_t(got), cause))
      return false;
  }
}

}  // namespace

// DescriptorBuffer

void DescriptorBuffer::attach(int descriptor, bool flushOnSync,
                              std::function<bool()> beforeFirstWrite) {
  d_descriptor = descriptor;
  d_offset = ::lseek(descriptor, 0, SEEK_CUR);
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
  struct stat file;
  if (::stat(name.c_str(), &file) != 0) return errno == ENOENT && openNew();
  const bool isOutput = isDescriptorOf(file, STDOUT_FILENO);
  if (isOutput || isDescriptorOf(file, STDERR_FILENO)) {
    d_standard = isOutput ? &std::cout : &std::cerr;
    d_forward.attach(d_standard->rdbuf());
    d_stream.rdbuf(&d_forward);
    d_kind = Standard;
    return true;
  }
  if (!S_ISREG(file.st_mode)) return openDirect();
  // The file's own permissions decide, as they would for writing in place.
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
    return false;
  return openExisting(file);
}

// A regular file: replaced where the new file can be the same in all but
// its contents, else written in place.
bool WriteGuard::openExisting(const struct stat& file) {
  d_existed = true;
  d_device = file.st_dev;
  d_inode = file.st_ino;
  Location where;
  struct stat entry;
  // Where the text of the links and stat disagree (/proc/self/fd/N of a
  // deleted file), stat holds: the name itself is written.
  if (!locate(d_name, where)) return openInPlace();
  d_directory = openDirectory(where.directory);
  if (d_directory < 0 ||
      ::fstatat(d_directory, where.base.c_str(), &entry,
                AT_SYMLINK_NOFOLLOW) != 0 ||
      !sameFile(entry, file) || file.st_nlink != 1 ||
      isMountPoint(d_directory, where.base, file.st_dev))
    return openInPlace();
  d_base = where.base;
  int cause;
  if (!createTemporary(cause)) {
    if (refusesNewFiles(cause)) return openInPlace();
    failWith(cause);
  }
  if (!copyIdentity(d_descriptor, file, d_name)) return openInPlace();
  d_old = file;
  d_buffer.attach(d_descriptor, false);
  d_kind = Replace;
  return true;
}

// A name not yet taken: made through a temporary, as ">" would make it.
bool WriteGuard::openNew() {
  Location where;
  if (!locate(d_name, where)) return false;
  d_directory = openDirectory(where.directory);
  struct stat directory;
  if (d_directory < 0 || ::fstat(d_directory, &directory) != 0) {
    discard();
    return false;
  }
  d_device = directory.st_dev;
  d_inode = directory.st_ino;
  d_base = where.base;
  int cause;
  if (!createTemporary(cause)) {
    if (lacksResources(cause)) failWith(cause);
    discard();
    return false;
  }
  d_buffer.attach(d_descriptor, false);
  d_kind = Replace;
  return true;
}

// Opens the name for writing where it is, leaving the file as it is until
// the first byte is written (startInPlace).
bool WriteGuard::openInPlace() {
  discard();  // a temporary made already, or the directory
  d_existed = true;
  const int descriptor =
      ::open(d_name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  d_descriptor = descriptor;
  d_buffer.attach(descriptor, true, [this] { return startInPlace(); });
  d_kind = InPlace;
  return true;
}

// A FIFO, a terminal, a device or a socket. The open of a FIFO waits for
// a reader, with no signal held back.
bool WriteGuard::openDirect() {
  flushStreams();
  int descriptor;
  do
    descriptor = ::open(d_name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  d_descriptor = descriptor;
  d_buffer.attach(descriptor, true);
  d_kind = Direct;
  return true;
}

// Makes the temporary beside d_base with the mode ">" would give it. false,
// with the cause, when none can be made.
bool WriteGuard::createTemporary(int& cause) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = temporaryName(d_base);
    const SignalsHeld held;
    const int descriptor =
        ::openat(d_directory, temporary.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      cause = errno;
      return false;
    }
    d_pending = addPending(Unlink, d_directory, -1, temporary);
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
// cleans up.
bool WriteGuard::startInPlace() {
  d_pending = addPending(Empty, -1, d_descriptor);
  if (d_pending < 0) {
    errno = EMFILE;
    return false;
  }
  d_begun = true;
  return ::ftruncate(d_descriptor, 0) == 0;
}

bool WriteGuard::writes(const std::string& name) const {
  if (d_kind != InPlace && d_kind != Replace) return false;
  struct stat file;
  if (::stat(name.c_str(), &file) == 0)
    return d_existed && S_ISREG(file.st_mode) && file.st_dev == d_device &&
           file.st_ino == d_inode;
  Location where;
  struct stat directory;
  return errno == ENOENT && !d_existed && locate(name, where) &&
         where.base == d_base &&
         ::stat(where.directory.c_str(), &directory) == 0 &&
         directory.st_dev == d_device && directory.st_ino == d_inode;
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
  // Nothing written: the file in place still becomes the empty file.
  if (d_kind == InPlace && !d_begun && !startInPlace())
    failWith(errno);
  // Writing cleared the set-id bits and capabilities, as it does for any
  // writer without the privilege to keep them: they are given again, and
  // where that fails the file is copied in place instead.
  if (d_kind == Replace && d_existed)
    d_copyIntoPlace = !copyIdentity(d_descriptor, d_old, d_name);
  // Written data may still fail to reach the disk; such a file must not be
  // taken for written.
  if ((d_kind == InPlace || d_kind == Replace) && ::fsync(d_descriptor) != 0)
    failWith(errno);
  const int descriptor = d_descriptor;
  d_buffer.detach();
  d_descriptor = -1;
  if (d_kind == InPlace) dropPending(d_pending);  // it names the descriptor
  if (::close(descriptor) != 0) failWith(errno);
  d_finished = true;
}

void WriteGuard::publish() {
  assert(isOpen() && d_finished);
  {
    const SignalsHeld held;  // renamed and off the pending list in one step
    place();
  }
  reset();
}

void WriteGuard::commit() {
  finish();
  publish();
}

// Renames the finished temporary onto its target; where the rename is
// refused but the target can be written, copies it in place instead.
void WriteGuard::place() {
  if (d_kind != Replace) return;
  const bool renamed =
      !d_copyIntoPlace && ::renameat(d_directory, d_temporary.c_str(),
                                     d_directory, d_base.c_str()) == 0;
  if (!renamed) {
    int cause = d_copyIntoPlace ? 0 : errno;
    const bool copyable = d_copyIntoPlace || refusesRename(cause);
    if (!copyable || !copyIntoPlace(cause)) failWith(cause);
    ::unlinkat(d_directory, d_temporary.c_str(), 0);
  }
  d_temporary.clear();  // gone before it leaves the list
  dropPending(d_pending);
}

// The target, written in place with the temporary's contents. A failure
// after the target was emptied leaves it empty.
bool WriteGuard::copyIntoPlace(int& cause) {
  const int source =
      ::openat(d_directory, d_temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) {
    cause = errno;
    return false;
  }
  const int target = ::openat(d_directory, d_base.c_str(),
                              O_WRONLY | O_NOCTTY | O_CLOEXEC |
                                  (d_existed ? 0 : O_CREAT),
                              0666);
  bool copied = target >= 0;
  if (!copied) cause = errno;
  if (copied) {
    d_kind = InPlace;  // from here a failure leaves the target empty
    d_begun = true;
    copied = ::ftruncate(target, 0) == 0 &&
             copyContents(source, target, cause) && ::fsync(target) == 0;
    if (!copied && cause == 0) cause = errno;
    if (!copied && ::ftruncate(target, 0) != 0) {
      // left as it is
    }
    if (::close(target) != 0 && copied) {
      copied = false;
      cause = errno;
    }
  }
  ::close(source);
  return copied;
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
// is emptied, a device or a standard stream is left alone.
void WriteGuard::discard() {
  if (!d_temporary.empty()) {
    // Unlinked before it leaves the pending list, so that a signal in
    // between finds at most a name that is gone.
    ::unlinkat(d_directory, d_temporary.c_str(), 0);
    d_temporary.clear();
  }
  if (begunInPlace()) {
    const int descriptor =
        d_descriptor >= 0
            ? d_descriptor
            : ::open(d_name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0 && ::ftruncate(descriptor, 0) != 0) {
      // left as it is
    }
    if (descriptor >= 0 && descriptor != d_descriptor) ::close(descriptor);
  }
  dropPending(d_pending);
  closeDescriptor();
  reset();
}

void WriteGuard::closeDescriptor() {
  d_buffer.detach();
  if (d_descriptor >= 0) ::close(d_descriptor);
  d_descriptor = -1;
}

void WriteGuard::reset() {
  assert(d_pending < 0 && d_descriptor < 0 && d_temporary.empty());
  if (d_directory >= 0) ::close(d_directory);
  d_directory = -1;
  d_kind = Closed;
  d_standard = nullptr;
  d_forward.attach(nullptr);
  d_stream.rdbuf(&d_buffer);  // clears its state
  d_base.clear();
  d_existed = false;
  d_copyIntoPlace = false;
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
      : d_directory(::dup(directory)), d_base(base) {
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
      if (first.d_kind == WriteGuard::Replace)
        kept->putBack(true);
      else
        kept->drop();
      throw;
    }
    kept->drop();
  }
  first.reset();
  second.reset();
}

void removeUnfinishedOnSignals() {
  for (const int number : terminatingSignals) {
    struct sigaction current;
    if (::sigaction(number, nullptr, &current) != 0 ||
        current.sa_handler == SIG_IGN)
      continue;
    struct sigaction handler = {};
    handler.sa_handler = cleanUpAndEnd;
    sigemptyset(&handler.sa_mask);
    ::sigaction(number, &handler, nullptr);
  }
}

}  // namespace filewrite
}  // namespace kalvor
