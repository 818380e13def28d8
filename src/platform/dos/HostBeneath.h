#pragma once
// Host files and directories reached beneath a directory, never outside it, in one
// step: what is checked is what is used. A path is walked from a descriptor of the
// directory, so a symbolic link swapped in while the program opens, lists or reads
// cannot lead it anywhere else. Links are followed while they stay beneath the
// directory: relative ones, and absolute ones that name a place under it.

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

// Each returns a descriptor, or -errno; -EXDEV when the path leads outside
// `directory`. `relative` is made of host names separated by "/" (empty for the
// directory itself).

// A descriptor that names the file (O_PATH): opening it has no effect on a device or
// a pipe, and fstat tells what it is.
int openPathBeneath(const std::string& directory, std::string_view relative);
// A directory opened for reading its entries.
int openDirectoryBeneath(const std::string& directory, std::string_view relative);
// The plain file a descriptor of openPathBeneath names, opened for reading.
int openForReading(int pathDescriptor);

// Tests: walk the path component by component, as on a kernel without openat2.
void useComponentWalkOnly(bool only);

std::string joinHostPath(const std::string& directory, std::string_view relative);
