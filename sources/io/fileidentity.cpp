#include "fileidentity.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kalvor {
namespace fileidentity {

namespace {

// The inode flags a replacement takes over. Immutable and append-only are
// not among them (such a file cannot be opened for writing), nor those the
// file system keeps itself (extents, inline data, encryption, verity).
constexpr unsigned CopiedFlags =
    FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
    FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL |
    FS_DIRSYNC_FL | FS_TOPDIR_FL | FS_NOCOW_FL | FS_DAX_FL |
    FS_PROJINHERIT_FL;

// Causes that say a part of the identity cannot be given here.
bool meansCannotBeGiven(int cause) {
  return cause == EPERM || cause == EACCES || cause == ENOTSUP ||
         cause == ERANGE || cause == E2BIG || cause == EINVAL ||
         cause == ENOTTY;
}

// Causes that say a file system keeps no flags or attributes at all.
bool meansNoneKept(int cause) {
  return cause == ENOTSUP || cause == ENOTTY || cause == EINVAL;
}

Outcome failedWith(int& cause) {
  cause = errno;
  return meansCannotBeGiven(cause) ? Outcome::CannotBeGiven : Outcome::Failed;
}

// What read gives, read(buffer, size) answering its size for (nullptr, 0)
// as the *xattr calls do; asked again when it grew in between. false, with
// errno, when read fails.
template <typename Read>
bool readSized(Read read, std::string& value) {
  for (;;) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return false;
    value.resize(std::size_t(size) + 1);
    const ssize_t got = read(&value[0], std::size_t(size));
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value.resize(std::size_t(got));
    return true;
  }
}

// The names of the extended attributes of the file at descriptor.
bool attributeNames(int descriptor, std::vector<std::string>& names) {
  names.clear();
  std::string list;
  if (!readSized(
          [&](char* buffer, std::size_t size) {
            return ::flistxattr(descriptor, buffer, size);
          },
          list))
    return meansNoneKept(errno);
  // Each name ends in NUL.
  for (std::size_t p = 0; p < list.size(); p += names.back().size() + 1)
    names.emplace_back(&list[p]);
  return true;
}

bool readFlags(int descriptor, unsigned& flags) {
  int value = 0;  // the ioctl takes an int, whatever its name says
  if (::ioctl(descriptor, FS_IOC_GETFLAGS, &value) != 0) return false;
  flags = unsigned(value);
  return true;
}

Outcome giveAttributes(int descriptor, const Identity& identity, int& cause) {
  std::vector<std::string> present;
  if (!attributeNames(descriptor, present)) return failedWith(cause);
  // Those the file got on creation (a default ACL's) go first.
  for (const std::string& name : present) {
    const bool wanted =
        std::any_of(identity.attributes.begin(), identity.attributes.end(),
                    [&](const auto& a) { return a.first == name; });
    if (!wanted && ::fremovexattr(descriptor, name.c_str()) != 0 &&
        errno != ENODATA)
      return failedWith(cause);
  }
  for (const auto& attribute : identity.attributes)
    if (::fsetxattr(descriptor, attribute.first.c_str(),
                    attribute.second.data(), attribute.second.size(), 0) != 0)
      return failedWith(cause);
  return Outcome::Given;
}

Outcome giveFlags(int descriptor, const Identity& identity, int& cause) {
  unsigned current = 0;
  if (!readFlags(descriptor, current)) {
    if (identity.flags == 0 && meansNoneKept(errno)) return Outcome::Given;
    return failedWith(cause);
  }
  const unsigned wanted = (current & ~CopiedFlags) | identity.flags;
  if (wanted == current) return Outcome::Given;
  int value = int(wanted);
  if (::ioctl(descriptor, FS_IOC_SETFLAGS, &value) != 0)
    return failedWith(cause);
  return Outcome::Given;
}

bool sameOwnerGroupMode(const struct stat& file, const Identity& identity) {
  return file.st_uid == identity.owner && file.st_gid == identity.group &&
         (file.st_mode & 07777) == identity.mode;
}

}  // namespace

int read(Identity& identity, int descriptor) {
  Identity read;
  struct stat file;
  if (::fstat(descriptor, &file) != 0) return errno;
  read.owner = file.st_uid;
  read.group = file.st_gid;
  read.mode = file.st_mode & 07777;
  std::vector<std::string> names;
  if (!attributeNames(descriptor, names)) return errno;
  for (const std::string& name : names) {
    std::string value;
    if (readSized(
            [&](char* buffer, std::size_t size) {
              return ::fgetxattr(descriptor, name.c_str(), buffer, size);
            },
            value))
      read.attributes.emplace_back(name, value);
    else if (errno != ENODATA)  // ENODATA: removed since it was listed
      return errno;
  }
  unsigned flags = 0;
  if (readFlags(descriptor, flags))
    read.flags = flags & CopiedFlags;
  else if (!meansNoneKept(errno))
    return errno;
  identity = std::move(read);
  return 0;
}

Outcome give(int descriptor, const Identity& identity, int& cause) {
  struct stat made;
  if (::fstat(descriptor, &made) != 0) return failedWith(cause);
  if ((made.st_uid != identity.owner || made.st_gid != identity.group) &&
      ::fchown(descriptor, identity.owner, identity.group) != 0)
    return failedWith(cause);
  if (::fchmod(descriptor, identity.mode) != 0) return failedWith(cause);
  Outcome outcome = giveAttributes(descriptor, identity, cause);
  if (outcome == Outcome::Given) outcome = giveFlags(descriptor, identity, cause);
  if (outcome != Outcome::Given) return outcome;
  if (::fstat(descriptor, &made) != 0) return failedWith(cause);
  // Setting an ACL may clear the set-group-id bit; the mode is given once
  // more. What the kernel then still drops cannot be given.
  if (!sameOwnerGroupMode(made, identity) &&
      (::fchmod(descriptor, identity.mode) != 0 ||
       ::fstat(descriptor, &made) != 0))
    return failedWith(cause);
  if (sameOwnerGroupMode(made, identity)) return Outcome::Given;
  cause = EPERM;
  return Outcome::CannotBeGiven;
}

bool keepsItsEntries(int directory) {
  const int readable =
      ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable < 0) return false;
  unsigned flags = 0;
  const bool known = readFlags(readable, flags);
  ::close(readable);
  return known && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

}  // namespace fileidentity
}  // namespace kalvor
