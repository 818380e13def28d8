#include "files/ToolFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include "files/SystemErrors.h"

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

std::string failure(const std::string& what, int error) { return what + " : " + systemErrorText(error); }

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "un dossier";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "un périphérique";
  if (S_ISFIFO(mode)) return "un tube nommé";
  if (S_ISSOCK(mode)) return "une prise réseau";
  return "un fichier spécial";
}

std::string notARegularFile(mode_t mode) {
  return std::string("ce n'est pas un fichier ordinaire mais ") + kindOfFile(mode);
}

// A name in a directory held open: every step of the output's writing goes through
// the descriptor, so that a directory renamed or swapped for a link meanwhile cannot
// send the base anywhere else.
struct PlaceInDirectory {
  int directory = -1;
  std::string name;

  PlaceInDirectory() = default;
  PlaceInDirectory(const PlaceInDirectory&) = delete;
  PlaceInDirectory& operator=(const PlaceInDirectory&) = delete;
  ~PlaceInDirectory() {
    if (directory >= 0) ::close(directory);
  }
};

// The rule by which the kernel protects links: in a folder that everyone may write and
// whose sticky bit keeps each user's entries to that user (/tmp), a link is followed
// only if it belongs to the user who follows it or to the folder's owner. Another
// user's link there could otherwise aim a program at any file. Applied here whatever
// the kernel's own setting.
bool mayFollowLink(int directory, const struct stat& link) {
  struct stat folder {};
  if (::fstat(directory, &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

constexpr int MostLinks = 40;  // as the kernel's own limit

// Why a walk stopped: errno's value, or LinkNotFollowed.
constexpr int LinkNotFollowed = -1;

int openDirectory(int from, const std::string& path, int& hops, int& why);

// Where a walk starts: the root for an absolute path, `from` for a relative one.
int openStart(int from, const std::string& path) {
  const bool absolute = path.starts_with('/');
  return ::openat(absolute ? AT_FDCWD : from, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The entry `component` of `current` itself, never what a link names: the walk decides
// whether to follow. Its descriptor and status, or -1 with the reason in `why`.
int openEntry(int current, const std::string& component, struct stat& status, int& why) {
  const int entry = ::openat(current, component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (entry >= 0 && ::fstat(entry, &status) == 0) return entry;
  why = errno;
  if (entry >= 0) ::close(entry);
  return -1;
}

// An entry of `current` that is not a directory, which it closes: the directory its link
// names, followed by the rule above, or -1 with the reason in `why`.
int followEntry(int current, int entry, const struct stat& status, int& hops, int& why) {
  char target[PATH_MAX];
  const ssize_t length = S_ISLNK(status.st_mode) ? ::readlinkat(entry, "", target, sizeof target - 1) : -1;
  ::close(entry);
  why = !S_ISLNK(status.st_mode)          ? ENOTDIR
        : ++hops > MostLinks              ? ELOOP
        : !mayFollowLink(current, status) ? LinkNotFollowed
        : length <= 0                     ? ENOENT
                                          : 0;
  return why == 0 ? openDirectory(current, std::string(target, static_cast<std::size_t>(length)), hops, why) : -1;
}

// One step of a walk, from `current`, which it closes: the directory `component` names
// there, or -1 with the reason in `why`.
int stepInto(int current, const std::string& component, int& hops, int& why) {
  struct stat status {};
  const int entry = openEntry(current, component, status, why);
  const int next = entry < 0 ? -1 : S_ISDIR(status.st_mode) ? entry : followEntry(current, entry, status, hops, why);
  ::close(current);
  return next;
}

// Opens a directory path one component at a time from `from`, each link on the way
// followed by the rule above, from the directory that holds it. hops counts the links
// of the whole walk. The descriptor, or -1 with the reason in `why`.
int openDirectory(int from, const std::string& path, int& hops, int& why) {
  int current = openStart(from, path);
  std::size_t start = 0;
  while (current >= 0 && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    start = end + 1;
    if (!component.empty() && component != ".") current = stepInto(current, component, hops, why);
  }
  if (current < 0 && why == 0) why = errno;
  return current;
}

// Opens the directory part of path (relative to `from`), following its links by the
// rule above, and keeps its last part. false with the reason in `why`.
bool enterDirectoryOf(int from, const std::string& path, PlaceInDirectory& place, int& hops, int& why) {
  const auto slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  why = 0;
  const int fd = openDirectory(from, directory, hops, why);
  if (fd < 0) return false;
  if (place.directory >= 0) ::close(place.directory);
  place.directory = fd;
  place.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (place.name.empty() || place.name == "." || place.name == "..") {
    why = EISDIR;
    return false;
  }
  return true;
}

constexpr const char* LinkRefused =
    "lien symbolique d'un autre utilisateur dans un dossier partagé : il n'est pas suivi, donnez le chemin du "
    "fichier lui-même";

std::string cannotCreate(int why) {
  return why == LinkNotFollowed ? LinkRefused : failure("impossible de créer le fichier", why);
}

// Follows the links that name the output, each from the directory that holds it; the
// last one may name a file that does not exist yet. status is that file's (st_mode 0
// when it does not exist). false with a message in error.
bool findOutput(const std::string& path, PlaceInDirectory& place, struct stat& status, std::string& error) {
  int hops = 0;
  int why = 0;
  if (!enterDirectoryOf(AT_FDCWD, path, place, hops, why)) {
    error = cannotCreate(why);
    return false;
  }
  for (;;) {
    status = {};
    if (::fstatat(place.directory, place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return true;
      error = failure("impossible d'écrire le fichier", errno);
      return false;
    }
    if (!S_ISLNK(status.st_mode)) return true;
    if (++hops > MostLinks) {
      error = failure("impossible d'écrire le fichier", ELOOP);
      return false;
    }
    if (!mayFollowLink(place.directory, status)) {
      error = LinkRefused;
      return false;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(place.directory, place.name.c_str(), target, sizeof target - 1);
    if (length <= 0) {
      error = failure("impossible de créer le fichier", length < 0 ? errno : ENOENT);
      return false;
    }
    if (!enterDirectoryOf(place.directory, std::string(target, static_cast<std::size_t>(length)), place, hops, why)) {
      error = cannotCreate(why);
      return false;
    }
  }
}

// The existing output may be replaced if the user may open it for writing, as the
// kernel decides (its permissions, and its protection of other users' files in shared
// folders), or owns it and gives --force for a read-only file. A file that nobody may
// write needs --force, root included.
bool mayReplace(const PlaceInDirectory& place, const struct stat& status, bool force, std::string& error) {
  // O_CREAT, on a file that exists, asks for the same permission as an ordinary open
  // and for the kernel's protection of files in shared folders.
  const int fd = ::openat(place.directory, place.name.c_str(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  const int openError = errno;
  if (fd >= 0) {
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == status.st_dev && opened.st_ino == status.st_ino;
    ::close(fd);
    if (!same) {
      error = "le fichier a été remplacé pendant l'écriture : rien n'est écrit";
      return false;
    }
  } else if (openError != EACCES && openError != EPERM) {
    error = failure("impossible d'écrire le fichier", openError);
    return false;
  } else if (status.st_uid != ::geteuid()) {
    error = "ce fichier appartient à un autre utilisateur, qui ne vous permet pas de l'écrire";
    return false;
  }
  if ((fd < 0 || (status.st_mode & 0222) == 0) && !force) {
    error = "fichier en lecture seule : ajoutez --force pour le remplacer quand même";
    return false;
  }
  return true;
}

// The temporary file being written, for the handler that removes it when the tool is
// interrupted: a descriptor, a plain array and a flag, since the handler may only read
// memory and call unlinkat. The flag is set only while the file exists under that name,
// so that a half-written name never names another file.
int temporaryDirectory = -1;
char temporaryName[NAME_MAX + 1];
volatile std::sig_atomic_t temporaryExists = 0;
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

extern "C" void removeTemporaryAndStop(int signal) {
  if (temporaryExists) ::unlinkat(temporaryDirectory, temporaryName, 0);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Runs step with the stop signals held back, so that the file and the flag change together.
template <typename Step>
int withStopSignalsHeld(Step step) {
  sigset_t held, previous;
  sigemptyset(&held);
  for (int signal : StopSignals) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &previous);
  const int result = step();
  const int error = errno;
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

// A new file beside the output, named after it and a random tail, for the owner alone.
int createTemporary(const PlaceInDirectory& place) {
  std::random_device random;
  const std::string stem = place.name.substr(0, NAME_MAX - 8) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + std::to_string(random() % 1000000);
    const int fd = withStopSignalsHeld([&] {
      std::snprintf(temporaryName, sizeof temporaryName, "%s", name.c_str());
      temporaryDirectory = place.directory;
      const int created =
          ::openat(place.directory, temporaryName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
      temporaryExists = created >= 0;
      return created;
    });
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int renameTemporary(const PlaceInDirectory& place) {
  return withStopSignalsHeld([&] {
    const int result = ::renameat(place.directory, temporaryName, place.directory, place.name.c_str());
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
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) ::sigaction(StopSignals[i], &action, &previous_[i]);
  }
  ~TemporaryFileGuard() {
    if (temporaryExists) ::unlinkat(temporaryDirectory, temporaryName, 0);
    temporaryExists = 0;
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) ::sigaction(StopSignals[i], &previous_[i], nullptr);
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  struct sigaction previous_[std::size(StopSignals)]{};
};

// Writes, flushes and renames the temporary file over the output. Returns 0 or an errno.
int replaceWith(int fd, const PlaceInDirectory& place, std::string_view bytes) {
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) return writeError;
  if (!closed) return errno;
  return renameTemporary(place) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error,
                                         FileKinds kinds) {
  // Without blocking, a FIFO or a terminal opens at once and is refused below.
  const int flags = kinds == FileKinds::RegularOnly ? O_NONBLOCK | O_NOCTTY : 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) {
    error = failure("impossible d'ouvrir le fichier", errno);
    return std::nullopt;
  }
  struct stat status {};
  if (kinds == FileKinds::RegularOnly && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    error = status.st_mode ? notARegularFile(status.st_mode) : failure("lecture impossible", errno);
    ::close(fd);
    errno = EINVAL;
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
  PlaceInDirectory place;
  struct stat existing {};
  if (!findOutput(path, place, existing, error)) return false;
  const bool exists = existing.st_mode != 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    error = notARegularFile(existing.st_mode) + " : donnez le nom d'un fichier à écrire";
    return false;
  }
  if (exists && !mayReplace(place, existing, force, error)) return false;
  const TemporaryFileGuard guard;
  const int fd = createTemporary(place);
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
    ::fchmod(fd, 0666 & ~mask);  // created for the owner alone
  }
  if (const int problem = replaceWith(fd, place, bytes)) {  // the guard removes the temporary file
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
