#include "platform/dos/DosFileSystem.h"

#include <climits>

// The drives and the calls the program makes on them. The work is done by the path
// resolution (DosPathResolution), the directory search (DosDirectorySearch) and the
// open files (DosOpenFiles); every host call goes through a descriptor of a directory
// already reached (HostBeneath), so nothing above a drive's root is ever touched, even
// through a link swapped in meanwhile. Host paths are built only from host names that a
// directory reading gave, never from typed text.

#include "platform/dos/DosCallContext.h"
#include "platform/dos/DosDirectorySearch.h"
#include "platform/dos/DosName.h"
#include "platform/dos/DosOpenFiles.h"
#include "platform/dos/DosPathResolution.h"
#include "platform/dos/DosPaths.h"

namespace {

constexpr std::size_t MaxPathLength = 79;  // "C:\" included

// Typed text may reach a host call only through a directory reading; these bytes
// could never be part of a DOS name in any case.
bool holdsPathOrControlBytes(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') return true;
  }
  return false;
}

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

char driveLetter(char drive) { return dosUpperCase(std::string(1, drive))[0]; }

}  // namespace

struct DosFileSystem::State {
  explicit State(std::function<void()> criticalError) : context(std::move(criticalError)) {}

  DosCallContext context;
  std::map<char, Drive> drives;
  char drive = 'C';
  DosDirectorySearch search;
  DosOpenFiles files;

  Drive* findDrive(char letter) {
    auto found = drives.find(letter);
    return found == drives.end() ? nullptr : &found->second;
  }

  DosError resolve(char letter, const std::string& text, DosPath& result) {
    const Drive* target = findDrive(letter);
    if (!target) return DosError::InvalidDrive;
    return resolveDirectory(context, *target, text, result);
  }

  // "C:\DATA\*.VLX": the drive and directory a pattern may name, then its name.
  DosError startSearch(const std::string& pattern, uint8_t mask) {
    char letter = drive;
    std::string_view rest(pattern);
    if (rest.size() >= 2 && rest[1] == ':') {
      letter = driveLetter(rest[0]);
      rest.remove_prefix(2);
    }
    std::string directory;
    std::string name(rest);
    if (const std::size_t cut = rest.rfind('\\'); cut != std::string_view::npos) {
      directory = rest.substr(0, cut == 0 ? 1 : cut);
      name = rest.substr(cut + 1);
    }
    search = DosDirectorySearch();
    DosPath path;
    if (DosError error = resolve(letter, directory, path); error != DosError::None) return error;
    return search.start(context, *findDrive(letter), path, name, mask);
  }

  DosError open(const std::string& name, int& handle) {
    if (name.empty() || holdsPathOrControlBytes(name)) return DosError::FileNotFound;
    const Drive* current = findDrive(drive);
    if (!current) return DosError::InvalidDrive;
    if (mountedAt(*current, current->current, dosUpperCase(name))) return DosError::AccessDenied;  // a directory
    const HostLocation directory = hostLocationOf(*current, current->current);
    DosNameTableEntry entry;
    if (DosError error = context.lookUp(directory, name, entry); error != DosError::None) return error;
    return files.open(context, directory, entry.hostName, handle);
  }
};

DosFileSystem::DosFileSystem(std::function<void()> criticalError)
    : state_(std::make_unique<State>(std::move(criticalError))) {}

DosFileSystem::~DosFileSystem() = default;

void DosFileSystem::setDriveRoot(char drive, const std::string& hostDirectory) {
  state_->context.forgetNames();
  // The host cannot open a directory by a path this long: the drive is not there.
  if (hostDirectory.size() >= PATH_MAX) {
    state_->drives.erase(driveLetter(drive));
    return;
  }
  Drive& target = state_->drives[driveLetter(drive)];
  target.root = std::make_shared<const HostRoot>(withoutTrailingSlashes(hostDirectory));
  target.current.clear();
}

bool DosFileSystem::mountDirectory(char drive, const std::string& dosName, const std::string& hostDirectory) {
  Drive* target = state_->findDrive(driveLetter(drive));
  const std::string name = dosUpperCase(dosName);
  if (!target || !isDosName(name) || hostDirectory.empty() || hostDirectory.front() != '/') return false;
  target->mounts[name] = std::make_shared<const HostRoot>(withoutTrailingSlashes(hostDirectory));
  return true;
}

void DosFileSystem::selectDrive(char drive) {
  const char letter = driveLetter(drive);
  if (state_->findDrive(letter)) state_->drive = letter;
}

char DosFileSystem::currentDrive() const { return state_->drive; }

DosError DosFileSystem::changeDirectory(const std::string& dosPath) {
  char letter = state_->drive;
  std::string rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = driveLetter(rest[0]);
    rest = rest.substr(2);
  }
  DosPath path;
  DosError error = state_->resolve(letter, rest, path);
  if (error == DosError::None && dosPathText(letter, path).size() > MaxPathLength) error = DosError::PathNotFound;
  if (error == DosError::None) state_->findDrive(letter)->current = std::move(path);
  return state_->context.finish(error);
}

std::string DosFileSystem::currentDirectory() const {
  const Drive* drive = state_->findDrive(state_->drive);
  return dosPathText(state_->drive, drive ? drive->current : DosPath());
}

DosError DosFileSystem::findFirst(const std::string& pattern, uint8_t attributeMask, DosDirectoryEntry& entry) {
  DosError error = state_->startSearch(pattern, attributeMask);
  if (error == DosError::None) error = state_->search.next(state_->context, entry);
  return state_->context.finish(error);
}

DosError DosFileSystem::findNext(DosDirectoryEntry& entry) {
  return state_->context.finish(state_->search.next(state_->context, entry));
}

DosError DosFileSystem::openFile(const std::string& name, int& handle) {
  handle = -1;
  return state_->context.finish(state_->open(name, handle));
}

DosError DosFileSystem::readFile(int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead) {
  bytesRead = 0;
  return state_->context.finish(state_->files.read(state_->context, handle, buffer, length, bytesRead));
}

void DosFileSystem::closeFile(int handle) { state_->files.close(handle); }

std::string DosFileSystem::hostPathOf(const std::string& dosName) {
  // A query of the program's own, not a DOS call: failures give an empty path and
  // are not reported to the handler.
  std::string result;
  const Drive* drive = state_->findDrive(state_->drive);
  DosNameTableEntry entry;
  if (drive && !dosName.empty() && !holdsPathOrControlBytes(dosName)) {
    if (const HostRootRef* mounted = mountedAt(*drive, drive->current, dosUpperCase(dosName)))
      return (*mounted)->path();
    const HostLocation directory = hostLocationOf(*drive, drive->current);
    if (state_->context.lookUp(directory, dosName, entry) == DosError::None)
      result = directory.child(entry.hostName).hostPath();
  }
  state_->context.forgetDeviceError();
  return result;
}

void DosFileSystem::setFaultInjector(std::function<bool(const std::string&)> injector) {
  state_->context.setFaultInjector(std::move(injector));
}
