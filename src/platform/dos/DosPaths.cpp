/*
 * Turns DOS paths into host places and into display text, working on strings and shared roots
 * without touching the host.
 */
#include "platform/dos/DosPaths.h"

#include "platform/dos/HostBeneath.h"

std::string HostLocation::hostPath() const { return joinHostPath(confining->path(), relative); }

HostLocation HostLocation::child(const std::string& hostName) const {
  return {confining, relative.empty() ? hostName : relative + "/" + hostName};
}

// Each component extends the place reached so far, but a mounted one replaces it, root and all:
// what came before no longer counts.
HostLocation hostLocationOf(const Drive& drive, const DosPath& path) {
  HostLocation location{drive.root, {}};
  for (const PathComponent& component : path)
    location = component.mounted ? HostLocation{component.mounted, {}} : location.child(component.hostName);
  return location;
}

// The pointer goes into drive.mounts and lasts as long as that entry.
const HostRootRef* mountedAt(const Drive& drive, const DosPath& path, const std::string& dosName) {
  if (!path.empty()) return nullptr;
  auto mount = drive.mounts.find(dosName);
  return mount == drive.mounts.end() ? nullptr : &mount->second;
}

std::string dosPathText(char letter, const DosPath& path) {
  std::string text = std::string(1, letter) + ":\\";
  // Separators go only between components, so the root gives "C:\" with its single backslash.
  for (std::size_t i = 0; i < path.size(); ++i) text += (i ? "\\" : "") + path[i].dosName;
  return text;
}
