#include "machines/terminal/keys/KeyWaitLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A log of another user's, a link or a device would have the program write where the
// one who set the variable may not: only a file it creates or a regular file of the
// user's own is taken.
int openLog(const char* path) {
  // Never follows a link, never blocks, never takes a terminal over.
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) return fd;
  if (fd >= 0) close(fd);
  std::fprintf(stderr,
               "varilexe\u00a0: VARILEXE_KEY_WAIT_LOG (%s) n'est ni un nouveau fichier ni un fichier ordinaire à "
               "vous\u00a0; il est ignoré.\n",
               path);
  return -1;
}

}  // namespace

KeyWaitLog::KeyWaitLog() {
  const char* path = std::getenv("VARILEXE_KEY_WAIT_LOG");
  if (path != nullptr && path[0] != '\0') fd_ = openLog(path);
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
