/*
 * Builds an ordered list of directories from the executable's place and the environment, then
 * reads a file from the first one that offers it. The list is worked out from the DataLocations
 * alone, without looking at the disk. A directory that does not exist is passed over only at the
 * read, when the file test fails there.
 */
#include "machines/terminal/TerminalDataFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* ProgramDirectory = "varilexe";
// Far more than any data file of the program; guards against reading a huge file.
constexpr std::uintmax_t LargestDataFile = 1 << 20;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void addXdgDirectory(std::vector<fs::path>& directories, const std::string& base) {
  const fs::path path(base);
  if (path.is_absolute()) directories.push_back(path / ProgramDirectory);
}

}  // namespace

std::vector<fs::path> dataDirectories(const DataLocations& locations) {
  std::vector<fs::path> directories;
  if (!locations.executableDirectory.empty())
    directories.push_back((locations.executableDirectory / ".." / VARILEXE_DATA_SUBDIR).lexically_normal());

  // A relative $XDG_DATA_HOME adds no directory, and the home directory is not tried in its place:
  // only an empty value leads there.
  if (!locations.xdgDataHome.empty())
    addXdgDirectory(directories, locations.xdgDataHome);
  else if (!locations.home.empty())
    addXdgDirectory(directories, locations.home + "/.local/share");

  const std::string systemDirectories =
      locations.xdgDataDirs.empty() ? std::string("/usr/local/share:/usr/share") : locations.xdgDataDirs;
  std::size_t start = 0;
  // With "/a:/b" (size 5) the first pass takes 0 to 2, the second 3 to 5, and start = 6 ends the
  // loop. An empty entry gives an empty path, which is dropped as not absolute.
  while (start <= systemDirectories.size()) {
    const std::size_t end = std::min(systemDirectories.find(':', start), systemDirectories.size());
    addXdgDirectory(directories, systemDirectories.substr(start, end - start));
    start = end + 1;
  }
  return directories;
}

DataLocations currentDataLocations() {
  DataLocations locations;
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) locations.executableDirectory = executable.parent_path();
  locations.xdgDataHome = environment("XDG_DATA_HOME");
  locations.xdgDataDirs = environment("XDG_DATA_DIRS");
  locations.home = environment("HOME");
  return locations;
}

bool readDataFile(const std::vector<fs::path>& directories, const std::string& name, std::string& contents) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
  for (const auto& directory : directories) {
    const fs::path path = directory / name;
    std::error_code error;
    // When file_size fails it returns the largest uintmax_t, so the size test already skips that
    // file.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > LargestDataFile || error) continue;
    std::ifstream file(path, std::ios::binary);
    if (!file) continue;
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.bad()) return true;
  }
  return false;
}
