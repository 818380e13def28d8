#pragma once
// DOS paths of a drive and the host places they stand for.
// A DOS path is the list of components below a drive's root, each with the host name
// it was found under. A mounted directory is a component of its own that stands for its
// host directory wherever that lies; what lies below it is confined to it, as what lies
// below the drive's root is confined to the root.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/HostBeneath.h"

// A host directory that confines a drive, opened once and shared by every path in it.
using HostRootRef = std::shared_ptr<const HostRoot>;

struct PathComponent {
  std::string dosName;
  std::string hostName;
  HostRootRef mounted;  // for a mounted directory, the host directory it stands for
};
using DosPath = std::vector<PathComponent>;

struct Drive {
  HostRootRef root;  // host directory
  DosPath current;   // below the root
  // Host directories shown in the root, by DOS name.
  std::map<std::string, HostRootRef> mounts;
};

// Where a DOS path leads on the host: a path of host names below the directory that
// confines it (the drive's root, or a mounted directory).
struct HostLocation {
  HostRootRef confining;
  std::string relative;  // host names joined by "/", empty for the directory itself

  std::string hostPath() const;
  HostLocation child(const std::string& hostName) const;
};

HostLocation hostLocationOf(const Drive& drive, const DosPath& path);

// The directory mounted in the drive's root under dosName, if path is the root.
const HostRootRef* mountedAt(const Drive& drive, const DosPath& path, const std::string& dosName);

// "C:\DATA\OLD"
std::string dosPathText(char letter, const DosPath& path);
