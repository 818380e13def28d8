#include "machines/terminal/keys/KeyWaitLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

KeyWaitLog::KeyWaitLog() {
  const char* path = std::getenv("VARILEXE_KEY_WAIT_LOG");
  // Never blocks, never takes a terminal over, never creates a file.
  if (path != nullptr && path[0] != '\0') fd_ = open(path, O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

KeyWaitLog::~KeyWaitLog() {
  if (fd_ >= 0) close(fd_);
}

void KeyWaitLog::waitingForAKey(std::uint64_t bytesRead) const {
  if (fd_ < 0) return;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%llu\n", static_cast<unsigned long long>(bytesRead));
  // One write per line, so that a reader never sees two lines mixed. A log that takes
  // no more loses lines; the program carries on.
  [[maybe_unused]] const ssize_t written = write(fd_, line, static_cast<std::size_t>(length));
}
