/*
 * Runs a search in two stages. start opens the directory, reads its names and fixes the list of
 * candidates by name alone; next moves through that list and looks at type and attributes only
 * when it reaches an entry. Entries that have gone or that the mask excludes are passed over. Only
 * a start that succeeds makes the search active; the end of the list or a device error ends it,
 * and further calls to next give NoMoreFiles.
 */
#include "platform/dos/DosDirectorySearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/DosNamePattern.h"

DosError DosDirectorySearch::start(DosCallContext& context, const Drive& drive, const DosPath& path,
                                   const std::string& pattern, uint8_t mask) {
  *this = DosDirectorySearch();
  location_ = hostLocationOf(drive, path);
  const std::string host = location_.hostPath();
  if (context.injectedFault(host)) return DosError::Failed;
  directory_ = HostDescriptor(openDirectoryBeneath(*location_.confining, location_.relative));
  if (!directory_.valid()) return context.fail(-directory_.get(), DosError::PathNotFound);
  if (DosError error = context.readNames(directory_.get(), host); error != DosError::None) return error;

  const DosNamePattern wanted(pattern);
  active_ = true;
  mask_ = mask;
  // DOS gives a subdirectory its "." and ".." entries; a root has none.
  if (!path.empty() && (mask & DosAttribute::Directory))
    for (const char* dots : {".", ".."})
      if (wanted.matches(dots)) candidates_.push_back({{dots, {}, 0}, {}});
  // The dot entries found so far stay in front: sorting begins at this index, 2 when both matched
  // and 0 in a root.
  const std::size_t named = candidates_.size();
  // A host entry whose name a mount has taken is left out, or the root would list that name twice.
  for (const DosNameTableEntry& entry : context.names().entries())
    if (wanted.matches(entry.dosName) && !mountedAt(drive, path, entry.dosName)) candidates_.push_back({entry, {}});
  if (path.empty())
    for (const auto& [dosName, mounted] : drive.mounts)
      if (wanted.matches(dosName)) candidates_.push_back({{dosName, dosName, DT_DIR}, mounted});
  std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(named), candidates_.end(),
                   [](const Candidate& a, const Candidate& b) { return a.entry.dosName < b.entry.dosName; });
  return DosError::None;
}

DosError DosDirectorySearch::next(DosCallContext& context, DosDirectoryEntry& found) {
  while (active_ && next_ < candidates_.size()) {
    const Candidate& candidate = candidates_[next_++];
    // These need no mask test, since start adds them only when the mask has the directory bit.
    if (candidate.entry.hostName.empty()) {  // "." or ".."
      found = {candidate.entry.dosName, DosAttribute::Directory};
      return DosError::None;
    }
    uint8_t attribute = 0;
    DosError error = candidate.mounted ? mountAttribute(context, *candidate.mounted, attribute)
                                       : attributeOf(context, candidate.entry, attribute);
    if (error == DosError::Failed) active_ = false;
    if (error != DosError::None) return error;
    if (attribute == 0) continue;  // gone, or neither a file nor a directory
    const uint8_t special =
        DosAttribute::Hidden | DosAttribute::System | DosAttribute::Volume | DosAttribute::Directory;
    // Each special bit of the entry must be in the mask. With mask 0x10, a hidden directory (0x12)
    // leaves 0x02 and is skipped; the archive and read-only bits are not tested.
    if ((attribute & special & ~mask_) != 0) continue;
    found = {candidate.entry.dosName, attribute};
    return DosError::None;
  }
  active_ = false;
  directory_ = HostDescriptor();
  return DosError::NoMoreFiles;
}

// 0 when the entry is not to be listed: it went away, it is neither a file nor a
// directory, or it is a link to somewhere outside the drive.
DosError DosDirectorySearch::attributeOf(DosCallContext& context, const DosNameTableEntry& entry, uint8_t& attribute) {
  const HostLocation place = location_.child(entry.hostName);
  if (context.injectedFault(location_.hostPath()) || context.injectedFault(place.hostPath())) return DosError::Failed;
  struct stat info {};
  // Looks at a link itself, since following it here could lead outside the drive. An ordinary
  // failure returns None with attribute still 0, which makes next skip the entry.
  if (fstatat(directory_.get(), entry.hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return context.fail(errno, DosError::None);
  bool writable = faccessat(directory_.get(), entry.hostName.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
  if (S_ISLNK(info.st_mode)) {
    // What the link leads to, if it stays inside.
    HostDescriptor target(openPathBeneath(*place.confining, place.relative));
    // A link that leads outside, loops or has no target is skipped like a missing entry; other
    // errors go through fail, so a device error still ends the search.
    if (!target.valid()) {
      const int error = -target.get();
      return error == EXDEV || error == ELOOP || error == ENOENT ? DosError::None : context.fail(error, DosError::None);
    }
    if (fstat(target.get(), &info) != 0) return context.fail(errno, DosError::None);
    writable = writableByUser(target.get());
  }
  if (S_ISDIR(info.st_mode)) {
    attribute = DosAttribute::Directory;
  } else if (S_ISREG(info.st_mode)) {
    attribute = DosAttribute::Archive;
    if (!writable) attribute |= DosAttribute::ReadOnly;
  } else {
    return DosError::None;
  }
  // Tested on the host name, as the DOS name may be an alias. For a link, its own name counts and
  // not its target's.
  if (entry.hostName.front() == '.') attribute |= DosAttribute::Hidden;
  return DosError::None;
}

// A mounted directory is listed while the directory it was mounted from is there.
DosError DosDirectorySearch::mountAttribute(DosCallContext& context, const HostRoot& mounted, uint8_t& attribute) {
  if (context.injectedFault(mounted.path())) return DosError::Failed;
  if (mounted.descriptor() < 0) return DosError::None;
  struct stat info {};
  if (fstat(mounted.descriptor(), &info) != 0) return context.fail(errno, DosError::None);
  // A removed directory can still be examined through its open descriptor, but its link count is
  // then 0.
  if (S_ISDIR(info.st_mode) && info.st_nlink > 0) attribute = DosAttribute::Directory;
  return DosError::None;
}
