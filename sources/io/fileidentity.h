// What a file is besides its name and its contents: owner, group, mode
// bits, extended attributes (ACLs among them) and inode flags. A file that
// replaces another is given the other's identity; both are read and given
// through descriptors only, never through a name.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace kalvor {
namespace fileidentity {

struct Identity {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;  // the permission, set-id and sticky bits
  // Name and value, as the file lists them. A writer without privilege
  // sees no trusted.* attributes.
  std::vector<std::pair<std::string, std::string>> attributes;
  // The inode flags that a file can be given (lsattr's A, c, C, d, D, j,
  // m, P, s, S, t, T, u, x); 0 where the file system has none.
  unsigned flags = 0;
};

// identity := what the file open at descriptor is. 0, or the cause
// (errno) of the call that failed.
int read(Identity& identity, int descriptor);

enum class Outcome {
  Given,
  // The system refuses some of it for want of privilege or of support
  // (EPERM, EACCES, ENOTSUP, ERANGE, E2BIG, EINVAL, ENOTTY), or drops a
  // bit silently.
  CannotBeGiven,
  // Any other cause, a lack of room or memory among them.
  Failed,
};

// Gives the file open at descriptor the identity: owner and group first
// (a change of owner clears the set-id bits), then mode, attributes (those
// the file has besides are removed) and flags, then checks the owner,
// group and mode. cause is the errno of the failing call unless Given.
Outcome give(int descriptor, const Identity& identity, int& cause);

// Whether the directory at descriptor (an O_PATH descriptor will do) keeps
// every entry made in it: append-only or immutable. false where its flags
// cannot be read.
bool keepsItsEntries(int directory);

}  // namespace fileidentity
}  // namespace kalvor
