#include "platform/dos/HostBeneath.h"

#include <fcntl.h>
#if __has_include(<linux/openat2.h>)  // not in the browser's C library
#include <linux/openat2.h>
#endif
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <vector>

namespace {

constexpr int MaxLinksFollowed = 40;  // as the kernel's own limit
bool componentWalkOnly = false;

int failure() { return -errno; }

std::deque<std::string> componentsOf(std::string_view path) {
  std::deque<std::string> components;
  while (!path.empty()) {
    const std::size_t cut = path.find('/');
    components.emplace_back(path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return components;
}

// The kernel's own walk: RESOLVE_BENEATH refuses ".." above the directory and every
// absolute link with EXDEV, which the component walk then settles.
int openat2Beneath(int directory, std::string_view relative) {
#ifdef SYS_openat2
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const std::string path = relative.empty() ? std::string(".") : std::string(relative);
  const long fd = syscall(SYS_openat2, directory, path.c_str(), &how, sizeof how);
  return fd >= 0 ? static_cast<int>(fd) : failure();
#else
  (void)directory;
  (void)relative;
  return -ENOSYS;
#endif
}

bool readLink(int directory, const std::string& name, std::string& target) {
  std::vector<char> buffer(PATH_MAX);
  const ssize_t length = readlinkat(directory, name.c_str(), buffer.data(), buffer.size());
  if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return false;
  target.assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

// An absolute link target as a path below the root, if it names a place there.
bool belowRoot(const HostRoot& root, const std::string& target, std::string& below) {
  const std::string& resolved = root.resolved();
  if (resolved.empty()) return false;
  const std::string normal = std::filesystem::path(target).lexically_normal().string();
  if (normal == resolved || normal == resolved + "/") {
    below.clear();
    return true;
  }
  const std::string prefix = resolved == "/" ? resolved : resolved + "/";
  if (normal.compare(0, prefix.size(), prefix) != 0) return false;
  below = normal.substr(prefix.size());
  return true;
}

// One component at a time, none of them followed by the kernel: each link is read and
// its target walked in turn from the descriptors already checked.
class ComponentWalk {
 public:
  ComponentWalk(const HostRoot& root, std::string_view relative) : root_(root), pending_(componentsOf(relative)) {}
  // A descriptor of the place the path names, or -errno.
  int run();

 private:
  int current() const { return below_.empty() ? root_.descriptor() : below_.back().get(); }
  // Each returns 0 once its part of the path is walked, or -errno.
  int step(const std::string& name);
  int stepUp();
  int queueLinkTarget(int parent, const std::string& name);
  int openEnd();

  const HostRoot& root_;
  std::vector<HostDescriptor> below_;  // the directories walked down into
  std::deque<std::string> pending_;    // the components still to walk
  HostDescriptor last_;                // a file at the end of the path
  int links_ = 0;
};

int ComponentWalk::run() {
  if (root_.descriptor() < 0) return root_.descriptor();
  while (!pending_.empty()) {
    const std::string name = std::move(pending_.front());
    pending_.pop_front();
    if (const int error = step(name); error != 0) return error;
  }
  return openEnd();
}

int ComponentWalk::step(const std::string& name) {
  if (name.empty() || name == ".") return 0;
  if (last_.valid()) return -ENOTDIR;
  if (name == "..") return stepUp();
  const int parent = current();
  HostDescriptor next(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!next.valid()) return failure();
  struct stat info {};
  if (fstat(next.get(), &info) != 0) return failure();
  if (S_ISLNK(info.st_mode)) return queueLinkTarget(parent, name);
  if (S_ISDIR(info.st_mode))
    below_.push_back(std::move(next));
  else
    last_ = std::move(next);
  return 0;
}

int ComponentWalk::stepUp() {
  if (below_.empty()) return -EXDEV;
  below_.pop_back();
  return 0;
}

// The link's target takes its place in the path still to walk; an absolute target
// starts again from the root, if it names a place below it.
int ComponentWalk::queueLinkTarget(int parent, const std::string& name) {
  if (++links_ > MaxLinksFollowed) return -ELOOP;
  std::string target;
  if (!readLink(parent, name, target)) return -ELOOP;
  if (!target.empty() && target.front() == '/') {
    std::string rest;
    if (!belowRoot(root_, target, rest)) return -EXDEV;
    below_.clear();
    target = rest;
  }
  std::deque<std::string> linked = componentsOf(target);
  pending_.insert(pending_.begin(), linked.begin(), linked.end());
  return 0;
}

int ComponentWalk::openEnd() {
  if (last_.valid()) return last_.release();
  const int fd = openat(current(), ".", O_PATH | O_CLOEXEC);
  return fd >= 0 ? fd : failure();
}

}  // namespace

HostDescriptor& HostDescriptor::operator=(HostDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

HostDescriptor::~HostDescriptor() {
  if (fd_ >= 0) close(fd_);
}

int HostDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

HostRoot::HostRoot(const std::string& path) : path_(path) {
  descriptor_ = HostDescriptor(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  error_ = descriptor_.valid() ? 0 : errno;
  if (char* resolved = descriptor_.valid() ? realpath(path.c_str(), nullptr) : nullptr) {
    resolved_ = resolved;
    free(resolved);
  }
}

int openPathBeneath(const HostRoot& root, std::string_view relative) {
  if (root.descriptor() < 0) return root.descriptor();
  if (!componentWalkOnly) {
    const int fd = openat2Beneath(root.descriptor(), relative);
    // EXDEV and ELOOP may be absolute links that stay inside; the others are final.
    if (fd >= 0 || (fd != -EXDEV && fd != -ELOOP && fd != -ENOSYS && fd != -EPERM && fd != -E2BIG)) return fd;
  }
  return ComponentWalk(root, relative).run();
}

int openDirectoryBeneath(const HostRoot& root, std::string_view relative) {
  HostDescriptor path(openPathBeneath(root, relative));
  if (!path.valid()) return path.get();
  const int fd = openat(path.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd >= 0 ? fd : failure();
}

int openForReading(int pathDescriptor) {
#ifdef __EMSCRIPTEN__
  // The browser's in-memory file system opens O_PATH descriptors for reading already.
  const int fd = dup(pathDescriptor);
#else
  // The descriptor's own entry in /proc opens the very file it names. Without /proc
  // nothing else opens it without walking its path again, so the call fails.
  const std::string self = "/proc/self/fd/" + std::to_string(pathDescriptor);
  const int fd = open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
#endif
  return fd >= 0 ? fd : failure();
}

bool writableByUser(int pathDescriptor) {
#ifdef __EMSCRIPTEN__
  struct stat info {};
  return fstat(pathDescriptor, &info) == 0 && (info.st_mode & 0222) != 0;
#else
  // As for reading: the descriptor's entry in /proc is the very file.
  const std::string self = "/proc/self/fd/" + std::to_string(pathDescriptor);
  return faccessat(AT_FDCWD, self.c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

void useComponentWalkOnly(bool only) { componentWalkOnly = only; }

std::string joinHostPath(const std::string& directory, std::string_view relative) {
  if (relative.empty()) return directory;
  return directory == "/" ? "/" + std::string(relative) : directory + "/" + std::string(relative);
}
