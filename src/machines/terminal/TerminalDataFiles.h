#pragma once
// Where the program's own data files (the logo screen) are looked for when the current
// directory lacks them: the data directory installed beside the executable, then the
// user's and the system's XDG data directories.

#include <filesystem>
#include <string>
#include <vector>

struct DataLocations {
  std::filesystem::path executableDirectory;  // empty when unknown
  std::string xdgDataHome;                    // the variables' values, empty when unset
  std::string xdgDataDirs;
  std::string home;
};

// The directories to look in, best first: <exe dir>/../share/varilexe, then
// $XDG_DATA_HOME/varilexe (default ~/.local/share), then each of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share) + /varilexe. Relative XDG entries are ignored,
// as the XDG rules ask.
std::vector<std::filesystem::path> dataDirectories(const DataLocations& locations);

// The locations of this process (its executable and environment).
DataLocations currentDataLocations();

// Reads the first regular file of that name in the directories. The name is a plain
// file name: one with a directory part is refused.
bool readDataFile(const std::vector<std::filesystem::path>& directories, const std::string& name,
                  std::string& contents);
