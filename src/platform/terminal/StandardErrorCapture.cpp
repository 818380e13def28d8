/*
 * Sends a terminal's standard error into a memory file, and later restores it and replays the
 * bytes there. The saved descriptors count only while held is set, so repeated calls do nothing.
 */
#include "platform/terminal/StandardErrorCapture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace {

volatile sig_atomic_t held = 0;
int realStandardError = -1;
int heldBytes = -1;  // the memory file; standard error shares its offset

void writeWhole(int fd, const char* bytes, ssize_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, static_cast<std::size_t>(length));
    if (n <= 0) return;
    bytes += n;
    length -= n;
  }
}

}  // namespace

void holdBackStandardError() {
  if (held || !isatty(STDERR_FILENO)) return;
  const int memory = memfd_create("varilexe-standard-error", MFD_CLOEXEC);
  if (memory < 0) return;
  const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (real < 0 || dup2(memory, STDERR_FILENO) < 0) {
    if (real >= 0) close(real);
    close(memory);
    return;
  }
  realStandardError = real;
  heldBytes = memory;
  // Set last, so that a signal handler that releases finds both descriptors filled in.
  held = 1;
}

void releaseStandardError() {
  if (!held) return;
  held = 0;
  dup2(realStandardError, STDERR_FILENO);
  // Writes through standard error left the shared offset at the end, so reading must start over.
  lseek(heldBytes, 0, SEEK_SET);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(heldBytes, buffer, sizeof buffer);
    if (n <= 0) break;
    writeWhole(STDERR_FILENO, buffer, n);
  }
  close(heldBytes);
  close(realStandardError);
}
