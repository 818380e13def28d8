#include "platform/dos/DosFileSystem.h"

// Every DOS call works on host paths built from host names that a directory reading
// gave, never from typed text, so a name cannot climb out of its directory; ".." is
// taken off the DOS path, never handed to the host. Symbolic links may lead anywhere
// on the host, so whatever is reached through them is checked to lie under the root.
// A mounted directory is a component of its own: it stands for its host directory
// wherever that lies, and what lies below it is checked against it instead.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/DosName.h"
#include "platform/dos/DosNamePattern.h"
#include "platform/dos/DosNameTable.h"

namespace {

constexpr std::size_t MaxPathLength = 79;  // "C:\" included

bool isDeviceErrno(int error) {
  switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EACCES:
    case EPERM:
      return true;
    default:
      return false;
  }
}

// Typed text may reach a host call only through a directory reading; these bytes
// could never be part of a DOS name in any case.
bool holdsPathOrControlBytes(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return true;
  }
  return false;
}

std::string joinHost(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

struct PathComponent {
  std::string dosName;
  std::string hostName;
  std::string mountedHost;  // for a mounted directory, the host directory it stands for
};
using DosPath = std::vector<PathComponent>;

struct Drive {
  std::string root;  // host directory
  DosPath current;   // below the root
  // Host directories shown in the root, by DOS name.
  std::map<std::string, std::string> mounts;
};

struct OpenFile {
  std::string hostPath;
};

struct SearchCandidate {
  DosNameTableEntry entry;
  std::string mountedHost;  // set for a mounted directory
};

struct Search {
  bool active = false;
  std::string hostDirectory;
  std::string confiningRoot;  // what links met in the listing must lead under
  uint8_t mask = 0;
  std::vector<SearchCandidate> candidates;  // pattern matched; type and attributes still to see
  std::size_t next = 0;
};

}  // namespace

struct DosFileSystem::State {
  std::function<void()> criticalError;
  std::function<bool(const std::string&)> injector;
  std::map<char, Drive> drives;
  char drive = 'C';
  std::map<int, OpenFile> files;
  Search search;
  DosNameTable table;  // the last directory read, for names looked up after a listing
  bool tableValid = false;
  bool deviceErrorMet = false;

  // --- errors ---

  // Ordinary failures keep their own code; device failures are told to the handler
  // once the call is over (see finish).
  DosError fail(int error, DosError ordinary) {
    if (!isDeviceErrno(error)) return ordinary;
    deviceErrorMet = true;
    return DosError::Failed;
  }

  bool injectedFault(const std::string& hostPath) {
    if (!injector || !injector(hostPath)) return false;
    deviceErrorMet = true;
    return true;
  }

  // Ends every public call: the handler hears of a device error once, after the call
  // has put its own state in order, since it may not come back (the program can end
  // while it waits for a key).
  DosError finish(DosError result) {
    if (!deviceErrorMet) return result;
    deviceErrorMet = false;
    if (criticalError) criticalError();
    return DosError::Failed;
  }

  // --- paths ---

  Drive* findDrive(char letter) {
    auto found = drives.find(letter);
    return found == drives.end() ? nullptr : &found->second;
  }

  static std::string hostPath(const Drive& drive, const DosPath& path) {
    std::string host = drive.root;
    for (const PathComponent& component : path)
      host = component.mountedHost.empty() ? joinHost(host, component.hostName) : component.mountedHost;
    return host;
  }

  // Below a mounted directory nothing outside it may be reached, as nothing outside
  // the drive may be elsewhere.
  static const std::string& confiningRoot(const Drive& drive, const DosPath& path) {
    return !path.empty() && !path.front().mountedHost.empty() ? path.front().mountedHost : drive.root;
  }

  static const std::string* mountedAt(const Drive& drive, const DosPath& path, const std::string& dosName) {
    if (!path.empty()) return nullptr;
    auto mount = drive.mounts.find(dosName);
    return mount == drive.mounts.end() ? nullptr : &mount->second;
  }

  static std::string dosPathText(char letter, const DosPath& path) {
    std::string text = std::string(1, letter) + ":\\";
    for (std::size_t i = 0; i < path.size(); ++i) text += (i ? "\\" : "") + path[i].dosName;
    return text;
  }

  // Whether hostPath, its links followed, lies at or under rootPath.
  DosError checkInsideRoot(const std::string& rootPath, const std::string& hostPath, DosError ordinary) {
    char resolvedRoot[PATH_MAX];
    char resolved[PATH_MAX];
    if (!realpath(rootPath.c_str(), resolvedRoot)) return fail(errno, ordinary);
    if (!realpath(hostPath.c_str(), resolved)) return fail(errno, ordinary);
    const std::string root = resolvedRoot;
    const std::string target = resolved;
    if (target == root) return DosError::None;
    const std::string prefix = root == "/" ? root : root + "/";
    return target.compare(0, prefix.size(), prefix) == 0 ? DosError::None : ordinary;
  }

  // --- names ---

  DosError readTable(const std::string& hostDirectory) {
    tableValid = false;
    if (injectedFault(hostDirectory)) return DosError::Failed;
    if (int error = table.read(hostDirectory)) return fail(error, DosError::PathNotFound);
    tableValid = true;
    return DosError::None;
  }

  // The host entry of a DOS name in hostDirectory. The last listing's names are tried
  // first, so that an alias opens the file the user saw listed under it; a name it
  // does not hold is looked for in a fresh reading.
  DosError lookUp(const std::string& hostDirectory, const std::string& name, DosNameTableEntry& entry) {
    if (injectedFault(hostDirectory)) return DosError::Failed;
    const std::string dosName = dosUpperCase(name);
    const DosNameTableEntry* found =
        tableValid && table.hostDirectory() == hostDirectory ? table.find(dosName) : nullptr;
    if (!found) {
      if (DosError error = readTable(hostDirectory); error != DosError::None) return error;
      found = table.find(dosName);
    }
    if (!found) return DosError::FileNotFound;
    entry = *found;
    return DosError::None;
  }

  // --- directories ---

  // The DOS path that text leads to from the drive's current directory. Components of
  // the current path are taken again as they are, so that the path the selector cuts
  // from currentDirectory leads back to the same host directories.
  DosError resolve(char letter, const std::string& text, DosPath& result) {
    Drive* drive = findDrive(letter);
    if (!drive) return DosError::InvalidDrive;
    for (char c : text)
      if (static_cast<uint8_t>(c) < 0x20 || c == '/' || c == ':') return DosError::PathNotFound;
    std::string_view rest(text);
    result = drive->current;
    if (!rest.empty() && rest.front() == '\\') {
      result.clear();
      rest.remove_prefix(1);
    }
    while (!rest.empty()) {
      const std::size_t cut = rest.find('\\');
      const std::string component(rest.substr(0, cut));
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
      if (DosError error = step(*drive, component, result); error != DosError::None) return error;
    }
    return checkDirectory(*drive, result);
  }

  DosError step(const Drive& drive, const std::string& component, DosPath& path) {
    if (component.empty()) return DosError::PathNotFound;  // "\\" inside a path
    if (component == ".") return DosError::None;
    if (component == "..") {
      if (path.empty()) return DosError::PathNotFound;  // nothing above the root
      path.pop_back();
      return DosError::None;
    }
    const std::string dosName = dosUpperCase(component);
    if (const std::string* mounted = mountedAt(drive, path, dosName)) {
      path.push_back({dosName, dosName, *mounted});
      return DosError::None;
    }
    if (followsCurrent(drive, path) && path.size() < drive.current.size() &&
        drive.current[path.size()].dosName == dosName) {
      path.push_back(drive.current[path.size()]);
      return DosError::None;
    }
    DosNameTableEntry entry;
    DosError error = lookUp(hostPath(drive, path), dosName, entry);
    if (error == DosError::FileNotFound) return DosError::PathNotFound;
    if (error != DosError::None) return error;
    path.push_back({entry.dosName, entry.hostName, {}});
    return DosError::None;
  }

  static bool followsCurrent(const Drive& drive, const DosPath& path) {
    if (path.size() > drive.current.size()) return false;
    for (std::size_t i = 0; i < path.size(); ++i)
      if (path[i].hostName != drive.current[i].hostName || path[i].mountedHost != drive.current[i].mountedHost)
        return false;
    return true;
  }

  DosError checkDirectory(const Drive& drive, const DosPath& path) {
    const std::string host = hostPath(drive, path);
    if (injectedFault(host)) return DosError::Failed;
    struct stat info {};
    if (stat(host.c_str(), &info) != 0) return fail(errno, DosError::PathNotFound);
    if (!S_ISDIR(info.st_mode)) return DosError::PathNotFound;
    return checkInsideRoot(confiningRoot(drive, path), host, DosError::PathNotFound);
  }

  // --- directory search ---

  DosError startSearch(const std::string& pattern, uint8_t mask) {
    search = Search();
    char letter = drive;
    std::string_view rest(pattern);
    if (rest.size() >= 2 && rest[1] == ':') {
      letter = dosUpperCase(rest.substr(0, 1))[0];
      rest.remove_prefix(2);
    }
    // A pattern may name its directory, as in "\\DATA\\*.VLX".
    std::string directory;
    std::string name(rest);
    if (const std::size_t cut = rest.rfind('\\'); cut != std::string_view::npos) {
      directory = rest.substr(0, cut == 0 ? 1 : cut);
      name = rest.substr(cut + 1);
    }
    DosPath path;
    if (DosError error = resolve(letter, directory, path); error != DosError::None) return error;
    const Drive& searched = *findDrive(letter);
    const std::string host = hostPath(searched, path);
    if (DosError error = readTable(host); error != DosError::None) return error;

    const DosNamePattern wanted(name);
    search.active = true;
    search.hostDirectory = host;
    search.confiningRoot = confiningRoot(searched, path);
    search.mask = mask;
    // DOS gives a subdirectory its "." and ".." entries; a root has none.
    if (!path.empty() && (mask & DosAttribute::Directory))
      for (const char* dots : {".", ".."})
        if (wanted.matches(dots)) search.candidates.push_back({{dots, {}, 0}, {}});
    const std::size_t named = search.candidates.size();
    for (const DosNameTableEntry& entry : table.entries())
      if (wanted.matches(entry.dosName) && !mountedAt(searched, path, entry.dosName))
        search.candidates.push_back({entry, {}});
    if (path.empty())
      for (const auto& [dosName, mountedHost] : searched.mounts)
        if (wanted.matches(dosName)) search.candidates.push_back({{dosName, dosName, DT_DIR}, mountedHost});
    std::stable_sort(
        search.candidates.begin() + named, search.candidates.end(),
        [](const SearchCandidate& a, const SearchCandidate& b) { return a.entry.dosName < b.entry.dosName; });
    return DosError::None;
  }

  DosError nextFound(DosDirectoryEntry& found) {
    while (search.active && search.next < search.candidates.size()) {
      const SearchCandidate& candidate = search.candidates[search.next++];
      if (candidate.entry.hostName.empty()) {  // "." or ".."
        found = {candidate.entry.dosName, DosAttribute::Directory};
        return DosError::None;
      }
      uint8_t attribute = 0;
      DosError error = candidate.mountedHost.empty() ? attributeOf(candidate.entry, attribute)
                                                     : mountAttribute(candidate.mountedHost, attribute);
      if (error == DosError::Failed) search.active = false;
      if (error != DosError::None) return error;
      if (attribute == 0) continue;  // gone, or neither a file nor a directory
      const uint8_t special =
          DosAttribute::Hidden | DosAttribute::System | DosAttribute::Volume | DosAttribute::Directory;
      if ((attribute & special & ~search.mask) != 0) continue;
      found = {candidate.entry.dosName, attribute};
      return DosError::None;
    }
    search.active = false;
    return DosError::NoMoreFiles;
  }

  // 0 when the entry is not to be listed: it went away, it is neither a file nor a
  // directory, or it is a link to somewhere outside the drive.
  DosError attributeOf(const DosNameTableEntry& entry, uint8_t& attribute) {
    const std::string host = joinHost(search.hostDirectory, entry.hostName);
    if (injectedFault(search.hostDirectory) || injectedFault(host)) return DosError::Failed;
    struct stat info {};
    if (stat(host.c_str(), &info) != 0) return fail(errno, DosError::None);
    if (isLink(entry, host)) {
      const DosError inside = checkInsideRoot(search.confiningRoot, host, DosError::FileNotFound);
      if (inside == DosError::Failed) return inside;
      if (inside != DosError::None) return DosError::None;
    }
    if (S_ISDIR(info.st_mode)) {
      attribute = DosAttribute::Directory;
    } else if (S_ISREG(info.st_mode)) {
      attribute = DosAttribute::Archive;
      if (faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0) attribute |= DosAttribute::ReadOnly;
    } else {
      return DosError::None;
    }
    if (entry.hostName.front() == '.') attribute |= DosAttribute::Hidden;
    return DosError::None;
  }

  // A mounted directory is listed while its host directory is one.
  DosError mountAttribute(const std::string& mountedHost, uint8_t& attribute) {
    if (injectedFault(mountedHost)) return DosError::Failed;
    struct stat info {};
    if (stat(mountedHost.c_str(), &info) != 0) return fail(errno, DosError::None);
    if (S_ISDIR(info.st_mode)) attribute = DosAttribute::Directory;
    return DosError::None;
  }

  static bool isLink(const DosNameTableEntry& entry, const std::string& host) {
    if (entry.hostType != DT_UNKNOWN) return entry.hostType == DT_LNK;
    struct stat info {};
    return lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }

  // --- files ---

  DosError open(const std::string& name, int& handle) {
    if (name.empty() || holdsPathOrControlBytes(name)) return DosError::FileNotFound;
    const Drive* current = findDrive(drive);
    if (!current) return DosError::InvalidDrive;
    if (mountedAt(*current, current->current, dosUpperCase(name))) return DosError::AccessDenied;  // a directory
    DosNameTableEntry entry;
    const std::string directory = hostPath(*current, current->current);
    if (DosError error = lookUp(directory, name, entry); error != DosError::None) return error;
    const std::string host = joinHost(directory, entry.hostName);
    if (injectedFault(host)) return DosError::Failed;
    if (DosError error = checkInsideRoot(confiningRoot(*current, current->current), host, DosError::FileNotFound);
        error != DosError::None)
      return error;
    // Only plain files are opened: opening a socket fails as a missing device would,
    // and a device or a pipe is no word base. Non-blocking, so that a pipe put in the
    // file's place meanwhile cannot hold the program.
    struct stat before {};
    if (stat(host.c_str(), &before) != 0) return fail(errno, openErrorOf(errno));
    if (!S_ISREG(before.st_mode)) return DosError::AccessDenied;
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail(errno, openErrorOf(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0) {
      const int error = errno;
      ::close(fd);
      return fail(error, DosError::AccessDenied);
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd);
      return DosError::AccessDenied;
    }
    files[fd] = {host};
    handle = fd;
    return DosError::None;
  }

  static DosError openErrorOf(int error) {
    switch (error) {
      case EISDIR:
        return DosError::AccessDenied;
      case EMFILE:
      case ENFILE:
        return DosError::TooManyOpenFiles;
      default:
        return DosError::FileNotFound;
    }
  }

  DosError read(int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead) {
    auto file = files.find(handle);
    if (file == files.end()) return DosError::InvalidHandle;
    if (injectedFault(file->second.hostPath)) return DosError::Failed;
    ssize_t got;
    do got = ::read(handle, buffer, length);
    while (got < 0 && errno == EINTR);
    if (got < 0) return fail(errno, DosError::AccessDenied);
    bytesRead = static_cast<std::size_t>(got);
    return DosError::None;
  }
};

DosFileSystem::DosFileSystem(std::function<void()> criticalError) : state_(std::make_unique<State>()) {
  state_->criticalError = std::move(criticalError);
}

DosFileSystem::~DosFileSystem() {
  for (const auto& file : state_->files) ::close(file.first);
}

void DosFileSystem::setDriveRoot(char drive, const std::string& hostDirectory) {
  const char letter = dosUpperCase(std::string(1, drive))[0];
  Drive& target = state_->drives[letter];
  target.root = withoutTrailingSlashes(hostDirectory);
  target.current.clear();
  state_->tableValid = false;
}

bool DosFileSystem::mountDirectory(char drive, const std::string& dosName, const std::string& hostDirectory) {
  Drive* target = state_->findDrive(dosUpperCase(std::string(1, drive))[0]);
  const std::string name = dosUpperCase(dosName);
  if (!target || !isDosName(name) || hostDirectory.empty() || hostDirectory.front() != '/') return false;
  target->mounts[name] = withoutTrailingSlashes(hostDirectory);
  return true;
}

void DosFileSystem::selectDrive(char drive) {
  const char letter = dosUpperCase(std::string(1, drive))[0];
  if (state_->findDrive(letter)) state_->drive = letter;
}

char DosFileSystem::currentDrive() const { return state_->drive; }

DosError DosFileSystem::changeDirectory(const std::string& dosPath) {
  char letter = state_->drive;
  std::string rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = dosUpperCase(rest.substr(0, 1))[0];
    rest = rest.substr(2);
  }
  DosPath path;
  DosError error = state_->resolve(letter, rest, path);
  if (error == DosError::None && State::dosPathText(letter, path).size() > MaxPathLength)
    error = DosError::PathNotFound;
  if (error == DosError::None) state_->findDrive(letter)->current = std::move(path);
  return state_->finish(error);
}

std::string DosFileSystem::currentDirectory() const {
  const Drive* drive = state_->findDrive(state_->drive);
  return State::dosPathText(state_->drive, drive ? drive->current : DosPath());
}

DosError DosFileSystem::findFirst(const std::string& pattern, uint8_t attributeMask, DosDirectoryEntry& entry) {
  DosError error = state_->startSearch(pattern, attributeMask);
  if (error == DosError::None) error = state_->nextFound(entry);
  return state_->finish(error);
}

DosError DosFileSystem::findNext(DosDirectoryEntry& entry) { return state_->finish(state_->nextFound(entry)); }

DosError DosFileSystem::openFile(const std::string& name, int& handle) {
  handle = -1;
  return state_->finish(state_->open(name, handle));
}

DosError DosFileSystem::readFile(int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead) {
  bytesRead = 0;
  return state_->finish(state_->read(handle, buffer, length, bytesRead));
}

void DosFileSystem::closeFile(int handle) {
  // Only handles this file system gave out: any other number may be the terminal's.
  auto file = state_->files.find(handle);
  if (file == state_->files.end()) return;
  ::close(handle);
  state_->files.erase(file);
}

std::string DosFileSystem::hostPathOf(const std::string& dosName) {
  // A query of the program's own, not a DOS call: failures give an empty path and
  // are not reported to the handler.
  std::string result;
  const Drive* drive = state_->findDrive(state_->drive);
  DosNameTableEntry entry;
  if (drive && !dosName.empty() && !holdsPathOrControlBytes(dosName)) {
    if (const std::string* mounted = State::mountedAt(*drive, drive->current, dosUpperCase(dosName))) return *mounted;
    const std::string directory = State::hostPath(*drive, drive->current);
    if (state_->lookUp(directory, dosName, entry) == DosError::None) result = joinHost(directory, entry.hostName);
  }
  state_->deviceErrorMet = false;
  return result;
}

void DosFileSystem::setFaultInjector(std::function<bool(const std::string&)> injector) {
  state_->injector = std::move(injector);
}
