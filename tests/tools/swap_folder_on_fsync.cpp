// Preloaded into varilexe-base by its tests: while the output is flushed, the folder
// that holds it (SWAP_FOLDER) is renamed aside and a link to another folder (SWAP_TO)
// takes its place, as someone who would redirect the write between its checks and its
// end does.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int fsync(int) {
  const char* folder = std::getenv("SWAP_FOLDER");
  const char* other = std::getenv("SWAP_TO");
  if (folder && other) {
    const std::string aside = std::string(folder) + ".old";
    if (std::rename(folder, aside.c_str()) == 0) (void)::symlink(other, folder);
  }
  return 0;
}
