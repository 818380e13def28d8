#include "machines/terminal/session/StandardErrorCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// How long the terminal may keep refusing room before what is left goes to the file.
constexpr int PatienceMs = 200;

volatile sig_atomic_t held = 0;
int realStandardError = -1;
int terminalWithoutBlocking = -1;  // the same terminal, opened again without blocking
int heldBytes = -1;                // the memory file; standard error shares its offset

// Where the bytes go that the terminal does not take: the first of these files that can
// be made anew. Each folder gives the plain name, then one that no one else can guess.
constexpr int KeptPlaces = 4;
char keptPaths[KeptPlaces][256] = {};

constexpr const char* KeptWhole = "varilexe\u00a0: le terminal ne prenait plus les messages, ils sont gardés dans ";
constexpr const char* KeptInPart =
    "varilexe\u00a0: le terminal ne prenait plus les messages\u00a0; une partie seulement a pu être gardée dans ";
constexpr const char* KeptNowhere =
    "varilexe\u00a0: le terminal ne prenait plus les messages et aucun fichier n'a pu les garder.\n";
constexpr const char* CutShort = "\nvarilexe\u00a0: la suite des messages n'a pas pu être gardée.\n";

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

void writeText(int fd, const char* text) { writeWithoutBlocking(fd, text, std::strlen(text)); }

// False when fd took less than all of them.
bool writeHeldBytesTo(int fd) {
  lseek(heldBytes, 0, SEEK_SET);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(heldBytes, buffer, sizeof buffer);
    if (n <= 0) return true;
    if (!writeWithoutBlocking(fd, buffer, static_cast<std::size_t>(n))) return false;
  }
}

// All the held bytes to the first file that can be made and takes them all; a file that
// takes only a part of them is kept, and says so at its end if it can. The terminal is
// then told where they are, or that they are lost.
void keepHeldBytes(int terminal) {
  for (const char* path : keptPaths) {
    if (path[0] == '\0') continue;
    const int kept = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (kept < 0) continue;  // taken by another, or a folder that is not there
    const bool whole = writeHeldBytesTo(kept);
    const bool empty = lseek(kept, 0, SEEK_END) <= 0;
    if (!whole && !empty) writeText(kept, CutShort);
    close(kept);
    if (!whole && empty) {
      unlink(path);  // made here, in a folder where no one else may take the name over
      continue;
    }
    writeText(terminal, whole ? KeptWhole : KeptInPart);
    writeText(terminal, path);
    writeText(terminal, "\n");
    return;
  }
  writeText(terminal, KeptNowhere);
}

// The held bytes to the terminal; when it does not take them all, all of them to a file.
void writeHeldBytes() {
  const int terminal = terminalWithoutBlocking >= 0 ? terminalWithoutBlocking : STDERR_FILENO;
  // The shared description of standard error is made non-blocking only for this.
  const int flags = terminalWithoutBlocking >= 0 ? -1 : fcntl(STDERR_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
  if (!writeHeldBytesTo(terminal)) keepHeldBytes(terminal);
  if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags);
}

// A folder named by an absolute path in a variable, or nullptr.
const char* folderIn(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

// The files for what the terminal does not take: in the user's runtime directory, which
// no one else can write in, then in the temporary directory (created anew, never through
// a link). Another user may have made the plain name there first, or the runtime
// directory may be gone: the next name, or the next folder, is taken then.
void prepareKeptFiles() {
  const char* runtime = folderIn("XDG_RUNTIME_DIR");
  const char* temporary = folderIn("TMPDIR");
  const char* folders[] = {runtime, temporary != nullptr ? temporary : "/tmp"};
  unsigned long long secret = 0;
  if (getrandom(&secret, sizeof secret, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof secret))
    secret = static_cast<unsigned long long>(getpid()) * 2654435761ULL ^ static_cast<unsigned long long>(time(nullptr));
  const long pid = static_cast<long>(getpid());
  int place = 0;
  for (const char* folder : folders) {
    if (folder == nullptr || (folder == folders[1] && runtime != nullptr && std::strcmp(folder, runtime) == 0))
      continue;
    const int plain =
        std::snprintf(keptPaths[place], sizeof keptPaths[place], "%s/varilexe-erreurs-%ld.txt", folder, pid);
    if (plain < 0 || static_cast<std::size_t>(plain) >= sizeof keptPaths[place]) keptPaths[place][0] = '\0';
    ++place;
    const int unguessed = std::snprintf(keptPaths[place], sizeof keptPaths[place],
                                        "%s/varilexe-erreurs-%ld-%016llx.txt", folder, pid, secret);
    if (unguessed < 0 || static_cast<std::size_t>(unguessed) >= sizeof keptPaths[place]) keptPaths[place][0] = '\0';
    ++place;
  }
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
  prepareKeptFiles();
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
