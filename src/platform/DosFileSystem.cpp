/*
 * Maps DOS-style drives, directories and file names onto host directories. The shared State holds
 * the current drive and a path below the root for each drive; hostDirectory joins root and path,
 * and both searching and opening start from it. findFirst gathers all matches at once and findNext
 * hands them out one by one. Files are opened read-only, and their handles are plain host
 * descriptors.
 */
#include "platform/DosFileSystem.h"

// First cut: drives rooted at host directories, current directory per drive, opens
// by exact name. Names, aliases and device errors are completed separately.

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

struct DosFileSystem::State {
  std::function<void()> criticalError;
  std::map<char, std::string> roots;
  // Kept with forward slashes so it can be appended to a host root directly; currentDirectory
  // turns them into backslashes.
  std::map<char, std::string> currentPath;  // DOS path below the root, "" for the root
  char drive = 'C';
  std::vector<DosDirectoryEntry> found;
  std::size_t nextFound = 0;
  std::function<bool(const std::string&)> injector;

  // A root "base" with the path "A/B" gives "base/A/B". A drive without a root gives an empty
  // string, which opendir rejects, so searches then report a missing path.
  std::string hostDirectory() const {
    auto root = roots.find(drive);
    if (root == roots.end()) return {};
    std::string path = root->second;
    auto current = currentPath.find(drive);
    if (current != currentPath.end() && !current->second.empty()) path += "/" + current->second;
    return path;
  }
};

DosFileSystem::DosFileSystem(std::function<void()> criticalError) : state_(std::make_unique<State>()) {
  state_->criticalError = std::move(criticalError);
}
DosFileSystem::~DosFileSystem() = default;

void DosFileSystem::setDriveRoot(char drive, const std::string& hostDirectory) {
  state_->roots[drive] = hostDirectory;
  // A new root also resets the drive's path, since the old one may not exist below it.
  state_->currentPath[drive] = "";
}

void DosFileSystem::selectDrive(char drive) {
  // A letter without a root leaves the current drive unchanged.
  if (state_->roots.count(drive)) state_->drive = drive;
}

char DosFileSystem::currentDrive() const { return state_->drive; }

DosError DosFileSystem::changeDirectory(const std::string& dosPath) {
  std::string path = dosPath;
  if (path.size() >= 2 && path[1] == ':') path = path.substr(2);
  std::string result;
  // A leading backslash starts from the root, with result empty; otherwise the path continues from
  // the current directory.
  if (!path.empty() && path[0] == '\\') path = path.substr(1);
  else result = state_->currentPath[state_->drive];
  std::size_t from = 0;
  // Works through the parts between backslashes. From "A/B", the path "..\C" first shortens result
  // to "A", then extends it to "A/C". Empty parts, as after a trailing backslash, change nothing.
  while (from <= path.size() && !path.empty()) {
    std::size_t to = path.find('\\', from);
    std::string part = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (part == "..") {
      auto slash = result.rfind('/');
      // At the root or one level below it there is no slash left, so ".." ends at the root and
      // cannot climb above it.
      result = slash == std::string::npos ? "" : result.substr(0, slash);
    } else if (!part.empty() && part != ".") {
      result = result.empty() ? part : result + "/" + part;
    }
    if (to == std::string::npos) break;
    from = to + 1;
  }
  struct stat info {};
  std::string host = state_->roots[state_->drive] + (result.empty() ? "" : "/" + result);
  // The directory is checked before the path is stored, so a failed change leaves the current
  // directory as it was.
  if (stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DosError::PathNotFound;
  state_->currentPath[state_->drive] = result;
  return DosError::None;
}

std::string DosFileSystem::currentDirectory() const {
  std::string path = std::string(1, state_->drive) + ":\\";
  auto current = state_->currentPath.find(state_->drive);
  if (current != state_->currentPath.end()) {
    std::string below = current->second;
    for (char& c : below)
      if (c == '/') c = '\\';
    path += below;
  }
  return path;
}

DosError DosFileSystem::findFirst(const std::string& pattern, uint8_t attributeMask, DosDirectoryEntry& entry) {
  // A new search discards the rest of the previous one, because both share this list.
  state_->found.clear();
  state_->nextFound = 0;
  DIR* dir = opendir(state_->hostDirectory().c_str());
  if (!dir) return DosError::PathNotFound;
  while (dirent* item = readdir(dir)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat info {};
    // Entries that cannot be examined, such as links to nothing, are skipped without failing the
    // search.
    if (stat((state_->hostDirectory() + "/" + name).c_str(), &info) != 0) continue;
    uint8_t attribute = S_ISDIR(info.st_mode) ? DosAttribute::Directory : DosAttribute::Archive;
    // Directories appear when the mask asks for them; files are listed whatever the mask says.
    if (S_ISDIR(info.st_mode) && !(attributeMask & DosAttribute::Directory)) continue;
    // Upper case comes after stat, which needs the name exactly as the host spells it.
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    state_->found.push_back({name, attribute});
  }
  closedir(dir);
  return findNext(entry);
}

DosError DosFileSystem::findNext(DosDirectoryEntry& entry) {
  // When the list is exhausted, entry keeps its former content.
  if (state_->nextFound >= state_->found.size()) return DosError::NoMoreFiles;
  entry = state_->found[state_->nextFound++];
  return DosError::None;
}

// Compares names without regard to case, so "varilogo" also finds "VARILOGO". If several names
// differ in case alone, the first in the host's directory order wins. An empty result means no
// match or an unreadable directory.
std::string DosFileSystem::hostPathOf(const std::string& dosName) {
  DIR* dir = opendir(state_->hostDirectory().c_str());
  if (!dir) return {};
  std::string result;
  while (dirent* item = readdir(dir)) {
    if (strcasecmp(item->d_name, dosName.c_str()) == 0) {
      result = state_->hostDirectory() + "/" + item->d_name;
      break;
    }
  }
  closedir(dir);
  return result;
}

DosError DosFileSystem::openFile(const std::string& name, int& handle) {
  std::string host = hostPathOf(name);
  if (host.empty()) return DosError::FileNotFound;
  handle = ::open(host.c_str(), O_RDONLY);
  // A file that exists but cannot be opened is reported as not found too.
  return handle < 0 ? DosError::FileNotFound : DosError::None;
}

// At the end of the file the call succeeds with bytesRead 0. On failure bytesRead is not written,
// so callers must set it beforehand.
DosError DosFileSystem::readFile(int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead) {
  ssize_t got = ::read(handle, buffer, length);
  if (got < 0) return DosError::Failed;
  bytesRead = static_cast<std::size_t>(got);
  return DosError::None;
}

// The host may give the same number to a later open, so a handle must not be used after this.
void DosFileSystem::closeFile(int handle) { ::close(handle); }

void DosFileSystem::setFaultInjector(std::function<bool(const std::string&)> injector) {
  state_->injector = std::move(injector);
}
