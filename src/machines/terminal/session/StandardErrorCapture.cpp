#include "machines/terminal/session/StandardErrorCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// How long the terminal may keep refusing room before what is left goes to the file.
constexpr int PatienceMs = 200;

volatile sig_atomic_t held = 0;
int realStandardError = -1;
int terminalWithoutBlocking = -1;  // the same terminal, opened again without blocking
int heldBytes = -1;                // the memory file; standard error shares its offset
char keptPath[256] = {};           // where the bytes go that the terminal does not take
char keptNotice[400] = {};

// Writes without ever blocking: waits for room at most PatienceMs at a time. False when
// the terminal took less than all.
bool writeWithoutBlocking(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd room{fd, POLLOUT, 0};
      if (poll(&room, 1, PatienceMs) != 1) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool writeHeldBytesTo(int fd, bool withoutBlocking) {
  lseek(heldBytes, 0, SEEK_SET);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(heldBytes, buffer, sizeof buffer);
    if (n <= 0) return true;
    if (!writeWithoutBlocking(fd, buffer, static_cast<std::size_t>(n)) && withoutBlocking) return false;
  }
}

// The held bytes to the terminal; when it does not take them all, all of them to the
// file, whose name the terminal is told if it takes that line.
void writeHeldBytes() {
  const int terminal = terminalWithoutBlocking >= 0 ? terminalWithoutBlocking : STDERR_FILENO;
  // The shared description of standard error is made non-blocking only for this.
  const int flags = terminalWithoutBlocking >= 0 ? -1 : fcntl(STDERR_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
  if (!writeHeldBytesTo(terminal, true) && keptPath[0] != '\0') {
    const int kept = open(keptPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (kept >= 0) {
      writeHeldBytesTo(kept, false);
      close(kept);
      writeWithoutBlocking(terminal, keptNotice, std::strlen(keptNotice));
    }
  }
  if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags);
}

// The file for what the terminal does not take: in the user's runtime directory, which
// no one else can write in, or else in the temporary directory (created anew, never
// through a link).
void prepareKeptFile() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* directory = runtime != nullptr && runtime[0] == '/' ? runtime : "/tmp";
  const int length =
      std::snprintf(keptPath, sizeof keptPath, "%s/varilexe-erreurs-%ld.txt", directory, static_cast<long>(getpid()));
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof keptPath) {
    keptPath[0] = '\0';
    return;
  }
  std::snprintf(keptNotice, sizeof keptNotice,
                "varilexe\u00a0: le terminal ne prenait plus les messages, ils sont gardés dans %s\n", keptPath);
}

void openTerminalWithoutBlocking(int fd) {
  char name[256];
  if (ttyname_r(fd, name, sizeof name) == 0)
    terminalWithoutBlocking = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
  openTerminalWithoutBlocking(real);
  prepareKeptFile();
  held = 1;
}

void releaseStandardError() {
  if (!held) return;
  held = 0;
  dup2(realStandardError, STDERR_FILENO);
  writeHeldBytes();
  close(heldBytes);
  close(realStandardError);
  if (terminalWithoutBlocking >= 0) close(terminalWithoutBlocking);
  terminalWithoutBlocking = -1;
}
