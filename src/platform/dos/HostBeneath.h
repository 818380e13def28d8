#pragma once
// Host files and directories reached beneath a directory, never outside it, in one
// step: what is checked is what is used. A path is walked from a descriptor of the
// directory, held open since the drive was set, so a symbolic link swapped in while
// the program opens, lists or reads, or the directory itself moved, cannot lead it
// anywhere else. Links are followed while they stay beneath the directory: relative
// ones, and absolute ones that name a place under it (by its path when it was opened).

#include <string>
#include <string_view>

// A file descriptor that closes itself.
class HostDescriptor {
 public:
  HostDescriptor() = default;
  explicit HostDescriptor(int fd) : fd_(fd) {}
  HostDescriptor(HostDescriptor&& other) noexcept : fd_(other.release()) {}
  HostDescriptor& operator=(HostDescriptor&& other) noexcept;
  HostDescriptor(const HostDescriptor&) = delete;
  HostDescriptor& operator=(const HostDescriptor&) = delete;
  ~HostDescriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// A directory that paths are walked beneath, opened once: every walk starts from its
// descriptor, so that the directory renamed, or its path given to another directory or
// a link, later does not change what it stands for.
class HostRoot {
 public:
  explicit HostRoot(const std::string& path);

  // The path it was opened by, for fault injection and the program's own queries.
  const std::string& path() const { return path_; }
  // Its descriptor (O_PATH), or -errno when it could not be opened.
  int descriptor() const { return descriptor_.valid() ? descriptor_.get() : -error_; }
  // Its path with every link resolved when it was opened, which absolute links name.
  const std::string& resolved() const { return resolved_; }

 private:
  std::string path_;
  HostDescriptor descriptor_;
  int error_ = 0;
  std::string resolved_;
};

// Each returns a descriptor, or -errno; -EXDEV when the path leads outside `root`.
// `relative` is made of host names separated by "/" (empty for the directory itself).

// A descriptor that names the file (O_PATH): opening it has no effect on a device or
// a pipe, and fstat tells what it is.
int openPathBeneath(const HostRoot& root, std::string_view relative);
// A directory opened for reading its entries.
int openDirectoryBeneath(const HostRoot& root, std::string_view relative);
// The plain file a descriptor of openPathBeneath names, opened for reading.
int openForReading(int pathDescriptor);
// Whether the user may write the file a descriptor of openPathBeneath names.
bool writableByUser(int pathDescriptor);

// Tests: walk the path component by component, as on a kernel without openat2.
void useComponentWalkOnly(bool only);

std::string joinHostPath(const std::string& directory, std::string_view relative);
