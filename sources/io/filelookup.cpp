#include "filelookup.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace kalvor {
namespace filelookup {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDescriptorOf(const struct stat& file, int descriptor) {
  struct stat open;
  return ::fstat(descriptor, &open) == 0 && sameFile(file, open);
}

std::string inDirectory(const std::string& directory,
                        const std::string& entry) {
  if (directory.empty()) return entry;
  return directory.back() == '/' ? directory + entry : directory + "/" + entry;
}

namespace {

// Pushes the components of path (empty ones dropped) onto rest, which
// holds the components still to walk, the next at its back.
void pushComponents(std::vector<std::string>& rest, const std::string& path) {
  std::vector<std::string> components;
  for (std::size_t p = 0; p < path.size();) {
    const std::size_t end = std::min(path.find('/', p), path.size());
    if (end > p) components.push_back(path.substr(p, end - p));
    p = end + 1;
  }
  rest.insert(rest.end(), components.rbegin(), components.rend());
}

int openDirectory(const char* path) {
  return ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether the links of the directory at descriptor are those of /proc,
// which the kernel follows.
bool isOnProcfs(int descriptor) {
  struct statfs system;
  return ::fstatfs(descriptor, &system) == 0 &&
         system.f_type == PROC_SUPER_MAGIC;
}

bool readLink(int link, std::string& text) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlinkat(link, "", buffer, sizeof buffer);
  if (n < 0) return false;
  if (n == ssize_t(sizeof buffer)) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.assign(buffer, std::size_t(n));
  return true;
}

// A resolution under way: the directory reached and what is left of the
// name.
struct Walk {
  Descriptor current;
  std::string currentName;        // as the name and its links spell it
  std::vector<std::string> rest;  // the components to come, the next last
  bool mustBeDirectory = false;   // the name or its last link ends in '/'
  int links = 0;

  // Goes on in the directory entry leads to, named component.
  int descend(Descriptor& entry, const struct stat& status,
              const std::string& component) {
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    current = std::move(entry);
    currentName = inDirectory(currentName, component);
    return 0;
  }

  // Puts the text of the link in place of it, from the root for an
  // absolute text.
  int splice(int link, bool last) {
    std::string text;
    if (!readLink(link, text)) return errno;
    if (last && !text.empty() && text.back() == '/') mustBeDirectory = true;
    pushComponents(rest, text);
    if (text.empty() || text[0] != '/') return 0;
    current.reset(openDirectory("/"));
    currentName = "/";
    return current.get() < 0 ? errno : 0;
  }
};

}  // namespace

int resolve(const std::string& name, Resolved& found) {
  if (name.empty()) return ENOENT;
  if (name.size() >= PATH_MAX) return ENAMETOOLONG;
  const bool absolute = name[0] == '/';
  Walk walk;
  walk.current.reset(openDirectory(absolute ? "/" : "."));
  if (walk.current.get() < 0) return errno;
  walk.currentName = absolute ? "/" : "";
  walk.mustBeDirectory = name.back() == '/';
  pushComponents(walk.rest, name);
  while (!walk.rest.empty()) {
    const std::string component = std::move(walk.rest.back());
    walk.rest.pop_back();
    const bool last = walk.rest.empty();
    const bool wanted = last && !walk.mustBeDirectory;
    Descriptor entry(::openat(walk.current.get(), component.c_str(),
                              O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.get() < 0) {
      if (errno != ENOENT || !wanted) return errno;
      found.directory = std::move(walk.current);
      found.directoryName = walk.currentName;
      found.base = component;
      return 0;
    }
    struct stat status;
    if (::fstat(entry.get(), &status) != 0) return errno;
    bool throughDescriptor = false;  // no entry of its own in current
    if (S_ISLNK(status.st_mode)) {
      if (++walk.links > MaxLinks) return ELOOP;
      if (!isOnProcfs(walk.current.get())) {
        if (const int cause = walk.splice(entry.get(), last)) return cause;
        continue;
      }
      entry.reset(::openat(walk.current.get(), component.c_str(),
                           O_PATH | O_CLOEXEC));
      if (entry.get() < 0 || ::fstat(entry.get(), &status) != 0) return errno;
      throughDescriptor = true;
    }
    if (wanted) {
      if (!throughDescriptor) {
        found.directory = std::move(walk.current);
        found.directoryName = walk.currentName;
        found.base = component;
      }
      found.object = std::move(entry);
      found.status = status;
      return 0;
    }
    if (const int cause = walk.descend(entry, status, component)) return cause;
  }
  // The name ends in a directory ("/", "dir/", a link to "/").
  if (::fstat(walk.current.get(), &found.status) != 0) return errno;
  found.object = std::move(walk.current);
  return 0;
}

int openFound(const Resolved& found, int flags, std::string& why) {
  int descriptor;
  do {
    if (found.directory.get() >= 0) {
      descriptor = ::openat(found.directory.get(), found.base.c_str(),
                            flags | O_NOFOLLOW | O_CLOEXEC);
    } else {
      const std::string link =
          "/proc/self/fd/" + std::to_string(found.object.get());
      descriptor = ::open(link.c_str(), flags | O_CLOEXEC);
    }
  } while (descriptor < 0 && errno == EINTR);  // a FIFO waiting for a reader
  if (descriptor < 0) {
    why = std::strerror(errno);
    return -1;
  }
  if (!isDescriptorOf(found.status, descriptor)) {
    ::close(descriptor);
    why = "the file was replaced as it was opened";
    return -1;
  }
  return descriptor;
}

}  // namespace filelookup
}  // namespace kalvor
