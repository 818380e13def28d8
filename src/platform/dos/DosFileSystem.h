#pragma once
// DOS drives, directories and files over the Linux file system.
// Drive C: is rooted at one host directory, drive D: at another; A: and B: are
// diskette drives this machine does not have. Names are DOS 8.3 names: the directory
// search gives upper-case names (with short aliases for host names that do not fit),
// patterns and opens ignore case, and nothing above a drive's root can be reached.
// Device errors (EIO, ENXIO, ENODEV, ENOMEDIUM, refused access) go through the
// machine's critical-error handler and the call fails with DosError::Failed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DosAttribute {
constexpr uint8_t ReadOnly = 0x01;
constexpr uint8_t Hidden = 0x02;
constexpr uint8_t System = 0x04;
constexpr uint8_t Volume = 0x08;
constexpr uint8_t Directory = 0x10;
constexpr uint8_t Archive = 0x20;
constexpr uint8_t All = 0x3F;
}  // namespace DosAttribute

enum class DosError : uint8_t {
  None = 0,
  Failed = 1,  // the critical-error handler was told and the call fails
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,  // e.g. opening a directory or a device as a file
  InvalidHandle = 6,
  NoMoreFiles = 18,
  InvalidDrive = 15,
};

struct DosDirectoryEntry {
  std::string name;  // 8.3 DOS name, upper case
  uint8_t attribute = 0;
};

class DosFileSystem {
 public:
  // criticalError is called on a device error, before the failing call returns.
  explicit DosFileSystem(std::function<void()> criticalError);
  ~DosFileSystem();

  // Roots drive 'C' or 'D' at a host directory, opened here once: the drive stays that
  // directory, even if it is renamed or another directory or a link takes its path
  // later. Drives without a root do not exist, nor does a drive whose root's path is
  // too long for the host to open it; a root that cannot be opened now is a drive
  // whose every call fails.
  void setDriveRoot(char drive, const std::string& hostDirectory);

  // Shows hostDirectory as the subdirectory dosName (an 8.3 name) of the drive's root,
  // wherever it lies on the host (opened here once, as a root): it is listed in the root with the directory
  // attribute, hiding a host entry of the same DOS name, and entered by changeDirectory
  // ("C:\EXEMPLES"). Its own directory is the limit of what can be reached below it;
  // ".." from it leads back to the drive's root. Needs the drive's root to be set;
  // setDriveRoot keeps the drive's mounts. false, and nothing mounted, for a drive
  // without a root or a name that is not a DOS name.
  bool mountDirectory(char drive, const std::string& dosName, const std::string& hostDirectory);

  // Selecting a drive that does not exist leaves the current drive unchanged.
  void selectDrive(char drive);
  char currentDrive() const;

  // path: "C:\", "\DATA", "DATA", "..", "C:\DATA\OLD", relative to the current drive
  // and directory.
  // Each component is found by its DOS name (or alias), in any case. Fails with
  // PathNotFound (InvalidDrive for a drive without a root), leaving the current
  // directory as it was, for a missing directory, ".." at the root, a component holding
  // "/" or a control byte, a link leading outside the drive, or a path longer than 79.
  // The components of the current path keep standing for the host directories they
  // were chosen for, even if a later reading would alias them differently.
  DosError changeDirectory(const std::string& dosPath);
  // Full path of the current directory of the current drive, e.g. "C:\DATA".
  std::string currentDirectory() const;

  // pattern: DOS wildcards ("*.*", "*.VLX"), any case, optionally after a drive and a
  // directory ("C:\DATA\*.VLX"). Entries come sorted by DOS name; a subdirectory also
  // gives "." and ".." first. Plain files always match; directories (0x10) and hidden
  // entries (0x02: host names starting with ".") only with their bits in the mask.
  // Attributes: 0x10 for a directory, 0x20 for a file, plus 0x01 when the user cannot
  // write it. Host entries that are neither, and links leading outside the drive, are
  // not listed. No match: NoMoreFiles.
  DosError findFirst(const std::string& pattern, uint8_t attributeMask, DosDirectoryEntry& entry);
  DosError findNext(DosDirectoryEntry& entry);

  // Files are opened read-only by DOS name in the current directory.
  // A name holding "/", "\", ":" or a control byte is not looked for (FileNotFound);
  // a directory, pipe or device gives AccessDenied. handle is -1 after a failure.
  DosError openFile(const std::string& name, int& handle);
  DosError readFile(int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead);
  // Handles this file system did not give out are left alone.
  void closeFile(int handle);

  // The host path a DOS name in the current directory stands for (empty if none).
  // Not a DOS call: its failures do not reach the critical-error handler.
  std::string hostPathOf(const std::string& dosName);

  // Tests make calls fail as a device would: while set, every call whose host path
  // the predicate accepts reports a device error.
  void setFaultInjector(std::function<bool(const std::string& hostPath)> injector);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
