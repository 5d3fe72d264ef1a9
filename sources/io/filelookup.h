// Where a name given by the user leads. The name is resolved once,
// component by component, each opened (O_PATH) through the directory
// before it and each symbolic link followed as open(2) follows it, so that
// what is done afterwards goes through descriptors and never through a
// name that someone else may change in between.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kalvor {
namespace filelookup {

// An owned descriptor, closed when it goes. Not copied; moved by
// assignment.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : d_descriptor(descriptor) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }

  int get() const { return d_descriptor; }
  int release() {
    const int descriptor = d_descriptor;
    d_descriptor = -1;
    return descriptor;
  }
  void reset(int descriptor = -1) {
    if (d_descriptor >= 0) ::close(d_descriptor);
    d_descriptor = descriptor;
  }

 private:
  int d_descriptor;
};

// Where a name leads: the entry base in directory, and what it holds.
struct Resolved {
  Descriptor directory;       // O_PATH; none where a descriptor's link led
  std::string directoryName;  // as the name and its links spell it
  std::string base;
  Descriptor object;          // O_PATH, links followed; none: no such entry
  struct stat status = {};    // object's
};

// The resolution follows at most this many symbolic links, as the
// kernel's does.
constexpr int MaxLinks = 40;

// found := where name leads. A last component that names nothing (also
// through a dangling link) is a new entry: found then has no object. The
// links of /proc (/proc/self/fd/N, /proc/self/cwd) lead to what a process
// has open, which their text need not name: the kernel follows them, and
// an object reached by the last of them has no directory. 0, or the errno
// of the failing step (ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG, EACCES, ...).
int resolve(const std::string& name, Resolved& found);

// Opens what found leads to with flags (O_CLOEXEC added): through its
// directory with O_NOFOLLOW, or, where a descriptor's link led, through
// that link once more, and checks it is the file found. -1 when it cannot,
// with why: the errno's text, or that the entry now holds another file.
int openFound(const Resolved& found, int flags, std::string& why);

// Whether a and b are one file: the same device and inode.
bool sameFile(const struct stat& a, const struct stat& b);
// Whether descriptor is open on file.
bool isDescriptorOf(const struct stat& file, int descriptor);

// directory/entry, for messages; entry alone for an empty directory.
std::string inDirectory(const std::string& directory, const std::string& entry);

}  // namespace filelookup
}  // namespace kalvor
