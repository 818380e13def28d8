#pragma once
// What the terminal tests put where the program starts, its drive C:: the lesson base
// and the logo, from the source tree.

#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.h"
#include "terminal/TmuxPane.h"

namespace tmux_test {

inline std::string sourceFile(const std::string& relative) {
  return readWholeFile(std::filesystem::path(VARILEXE_TEST_SOURCE_DIR) / relative);
}

inline void writeSampleDriveC(const TemporaryDirectory& dir) {
  dir.write("LECON.VLX", sourceFile("data/LECON.VLX"));
  dir.write("varilogo", sourceFile("data/varilogo"));
}

}  // namespace tmux_test
