#pragma once
// The sample word bases installed with the program, offered on drive C: wherever the
// program is started: the installed data directory appears in C:'s root as the
// subdirectory EXEMPLES.

#include <filesystem>
#include <optional>
#include <vector>

class DosFileSystem;

inline constexpr const char* SampleBasesDosName = "EXEMPLES";

// The first of the data directories (best first) that holds a word base (a regular
// file named *.VLX in any case), unless that directory is the drive's root itself,
// whose listing already shows the bases.
std::optional<std::filesystem::path> sampleBaseDirectory(const std::vector<std::filesystem::path>& dataDirectories,
                                                         const std::filesystem::path& driveRoot);

// Mounts that directory as EXEMPLES in the root of drive C:, rooted at driveRoot;
// mounts nothing when there is none. Whether it mounted.
bool mountSampleBases(DosFileSystem& files, const std::filesystem::path& driveRoot,
                      const std::vector<std::filesystem::path>& dataDirectories);
