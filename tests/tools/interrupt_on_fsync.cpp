// Preloaded into varilexe-base by its tests: the flush of the output file is where the
// user presses Ctrl+C, so that the test can see what an interrupted write leaves.

#include <csignal>

extern "C" int fsync(int) {
  std::raise(SIGINT);
  return 0;
}
