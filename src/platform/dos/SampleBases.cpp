/*
 * Finds the installed word bases and mounts their directory on drive C. Candidates are tried in
 * order, and only a directory's own entries are looked at, not its subdirectories; one that cannot
 * be opened counts as holding none.
 */
#include "platform/dos/SampleBases.h"

#include <system_error>

#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosName.h"

namespace {

namespace fs = std::filesystem;

bool isWordBase(const fs::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && dosUpperCase(entry.path().extension().string()) == ".VLX";
}

bool holdsWordBase(const fs::path& directory) {
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) return false;
  for (const fs::directory_entry& entry : entries)
    if (isWordBase(entry)) return true;
  return false;
}

bool sameDirectory(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Compares the directories themselves, not their spelling, so a link to the drive's root matches
  // it.
  return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::optional<fs::path> sampleBaseDirectory(const std::vector<fs::path>& dataDirectories, const fs::path& driveRoot) {
  for (const fs::path& directory : dataDirectories) {
    if (!holdsWordBase(directory)) continue;
    // Ends the search instead of trying the next: when the first directory with a base is the
    // root, later ones stay unmounted.
    if (sameDirectory(directory, driveRoot)) return std::nullopt;
    return directory;
  }
  return std::nullopt;
}

bool mountSampleBases(DosFileSystem& files, const fs::path& driveRoot, const std::vector<fs::path>& dataDirectories) {
  const std::optional<fs::path> directory = sampleBaseDirectory(dataDirectories, driveRoot);
  if (!directory) return false;
  std::error_code error;
  const fs::path absolute = fs::absolute(*directory, error);
  return !error && files.mountDirectory('C', SampleBasesDosName, absolute.lexically_normal().string());
}
