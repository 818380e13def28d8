/*
 * Walks the text of a DOS path component by component, starting from the drive's current path or,
 * after a leading backslash, from its root. Each step adds a component to the result or takes one
 * off, and looks at mounts, then the current path, then the host directory. Only the place finally
 * reached is opened and checked. The result is changed along the way, so it means something only
 * when no error is returned.
 */
#include "platform/dos/DosPathResolution.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/dos/DosName.h"
#include "platform/dos/HostBeneath.h"

namespace {

// True when path is a leading part of the current path, the empty path included. Host names are
// compared, not DOS names, and a mount must be the very same shared root.
bool followsCurrent(const Drive& drive, const DosPath& path) {
  if (path.size() > drive.current.size()) return false;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i].hostName != drive.current[i].hostName || path[i].mounted != drive.current[i].mounted) return false;
  return true;
}

DosError step(DosCallContext& context, const Drive& drive, const std::string& component, DosPath& path) {
  if (component.empty()) return DosError::PathNotFound;  // "\\" inside a path
  if (component == ".") return DosError::None;
  if (component == "..") {
    if (path.empty()) return DosError::PathNotFound;  // nothing above the root
    path.pop_back();
    return DosError::None;
  }
  const std::string dosName = dosUpperCase(component);
  // Mounts come first, so in the root a mounted name hides a host entry with the same DOS name.
  if (const HostRootRef* mounted = mountedAt(drive, path, dosName)) {
    path.push_back({dosName, dosName, *mounted});
    return DosError::None;
  }
  // With DATA\OLD current and path holding DATA, the component "old" matches current[1], which is
  // copied with its host name. No lookup is made, so an alias that has since gone to another host
  // entry doesn't lead elsewhere.
  if (followsCurrent(drive, path) && path.size() < drive.current.size() &&
      drive.current[path.size()].dosName == dosName) {
    path.push_back(drive.current[path.size()]);
    return DosError::None;
  }
  DosNameTableEntry entry;
  DosError error = context.lookUp(hostLocationOf(drive, path), dosName, entry);
  // A missing component makes the path wrong, whatever the lookup calls it.
  if (error == DosError::FileNotFound) return DosError::PathNotFound;
  if (error != DosError::None) return error;
  path.push_back({entry.dosName, entry.hostName, {}});
  return DosError::None;
}

// A directory is entered only if it can be read: opening it and looking into it is the
// check, so that a directory the user may not read fails here, once, and not in every
// search that would follow.
DosError checkDirectory(DosCallContext& context, const Drive& drive, const DosPath& path) {
  const HostLocation location = hostLocationOf(drive, path);
  if (context.injectedFault(location.hostPath())) return DosError::Failed;
  HostDescriptor directory(openDirectoryBeneath(*location.confining, location.relative));
  if (!directory.valid()) {
    const int error = -directory.get();
    return error == ENOTDIR ? DosError::PathNotFound : context.fail(error, DosError::PathNotFound);
  }
  struct stat info {};
  // Opening needs read permission, but looking up "." needs search permission too, without which
  // no entry could be reached.
  if (fstatat(directory.get(), ".", &info, 0) != 0) return context.fail(errno, DosError::PathNotFound);
  if (info.st_nlink == 0) return DosError::PathNotFound;  // removed while it was held open
  return DosError::None;
}

}  // namespace

DosError resolveDirectory(DosCallContext& context, const Drive& drive, const std::string& text, DosPath& result) {
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
  // where char is signed.
  for (char c : text)
    if (static_cast<uint8_t>(c) < 0x20 || c == '/' || c == ':') return DosError::PathNotFound;
  std::string_view rest(text);
  result = drive.current;
  if (!rest.empty() && rest.front() == '\\') {
    result.clear();
    rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string component(rest.substr(0, cut));
    // One trailing backslash is accepted: "DATA\" leaves nothing after DATA and the loop ends.
    // "A\\B" yields an empty component, which step refuses.
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (DosError error = step(context, drive, component, result); error != DosError::None) return error;
  }
  return checkDirectory(context, drive, result);
}
