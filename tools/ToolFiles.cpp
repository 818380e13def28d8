#include "ToolFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "SystemErrors.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed; the last one may name a
// file that does not exist yet. Empty, with errno set, for a loop of links.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    const std::string named(target, static_cast<std::size_t>(length));
    path = named.starts_with("/") ? named : directoryOf(path) + "/" + named;
  }
  errno = ELOOP;
  return {};
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "un dossier";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "un périphérique";
  if (S_ISFIFO(mode)) return "un tube nommé";
  if (S_ISSOCK(mode)) return "une prise réseau";
  return "un fichier spécial";
}

// The temporary file being written, for the handler that removes it when the tool is
// interrupted: a plain array and a flag, since the handler may only read memory and
// call unlink. The flag is set only while the file exists under that name, so that a
// half-written name never names another file.
char temporaryPath[PATH_MAX + 8];
volatile std::sig_atomic_t temporaryExists = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

extern "C" void removeTemporaryAndStop(int signal) {
  if (temporaryExists) ::unlink(temporaryPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Runs step with the stop signals held back, so that the file and the flag change together.
template <typename Step>
int withStopSignalsHeld(Step step) {
  sigset_t held, previous;
  sigemptyset(&held);
  for (int signal : kStopSignals) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &previous);
  const int result = step();
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

int createTemporary() {
  return withStopSignalsHeld([] {
    const int fd = ::mkstemp(temporaryPath);
    temporaryExists = fd >= 0;
    return fd;
  });
}

int renameTemporary(const std::string& target) {
  return withStopSignalsHeld([&] {
    const int result = std::rename(temporaryPath, target.c_str());
    if (result == 0) temporaryExists = 0;
    return result;
  });
}

class TemporaryFileGuard {
 public:
  TemporaryFileGuard() {
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndStop;
    sigfillset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &action, &previous_[i]);
  }
  ~TemporaryFileGuard() {
    if (temporaryExists) ::unlink(temporaryPath);
    temporaryExists = 0;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  struct sigaction previous_[std::size(kStopSignals)]{};
};

std::string failure(const std::string& what, int error) { return what + " : " + systemErrorText(error); }

// Writes, flushes and renames the temporary file over target. Returns 0 or an errno.
int replaceWith(int fd, const std::string& target, std::string_view bytes) {
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) return writeError;
  if (!closed) return errno;
  return renameTemporary(target) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = failure("impossible d'ouvrir le fichier", errno);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = failure("lecture impossible", errno);
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > maxBytes) {
      error = "fichier trop grand (plus de " + std::to_string(maxBytes) + " octets)";
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

bool writeOutputFile(const std::string& path, std::string_view bytes, bool force, std::string& error) {
  const std::string target = followLinks(path);
  if (target.empty()) {
    error = failure("impossible d'écrire le fichier", errno);
    return false;
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) {
    error = failure("impossible d'écrire le fichier", errno);
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    error = std::string("ce n'est pas un fichier ordinaire mais ") + kindOfFile(existing.st_mode) +
            " : donnez le nom d'un fichier à écrire";
    return false;
  }
  // No write permission for anyone, or none for this user: the owner protected it.
  if (exists && !force && ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    error = "fichier en lecture seule : ajoutez --force pour le remplacer quand même";
    return false;
  }
  if (target.size() + 8 > sizeof temporaryPath) {
    error = failure("impossible d'écrire le fichier", ENAMETOOLONG);
    return false;
  }
  const TemporaryFileGuard guard;
  std::snprintf(temporaryPath, sizeof temporaryPath, "%s.XXXXXX", target.c_str());
  const int fd = createTemporary();
  if (fd < 0) {
    error = failure("impossible de créer le fichier", errno);
    return false;
  }
  if (exists) {
    // The owner too, where the user may give it (root may): the file stays as it was.
    [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
    ::fchmod(fd, existing.st_mode & 0777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);  // mkstemp made it for the owner alone
  }
  if (const int problem = replaceWith(fd, target, bytes)) {  // the guard removes the temporary file
    error = failure("écriture impossible", problem);
    return false;
  }
  return true;
}

bool sameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::vector<std::string> namesBeside(const std::string& path) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(directoryOf(path).c_str());
  if (!directory) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

std::string lastPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withExtension(const std::string& path, const std::string& extension) {
  const std::string name = lastPart(path);
  const auto dot = name.find_last_of('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  return path.substr(0, path.size() - name.size()) + stem + extension;
}
