/*
 * Opens host files for DOS callers and reads them through handles that are the host descriptors
 * themselves. The map from handle to host path is also the record of what is open: open adds an
 * entry, read and close accept only handles found there, and the destructor closes those left.
 * Faults injected through the context are looked at before the host is touched.
 */
#include "platform/dos/DosOpenFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/HostBeneath.h"

namespace {

DosError openErrorOf(int error) {
  switch (error) {
    case EISDIR:
      return DosError::AccessDenied;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    default:
      return DosError::FileNotFound;
  }
}

}  // namespace

DosOpenFiles::~DosOpenFiles() {
  for (const auto& file : hostPaths_) ::close(file.first);
}

DosError DosOpenFiles::open(DosCallContext& context, const HostLocation& directory, const std::string& hostName,
                            int& handle) {
  const HostLocation place = directory.child(hostName);
  const std::string host = place.hostPath();
  if (context.injectedFault(host)) return DosError::Failed;
  HostDescriptor path(openPathBeneath(*place.confining, place.relative));
  if (!path.valid()) {
    // An invalid descriptor holds the negative errno of the failed call, hence the change of sign.
    const int error = -path.get();
    if (error == EXDEV || error == ELOOP) return DosError::FileNotFound;  // leads outside the drive
    return context.fail(error, openErrorOf(error));
  }
  struct stat info {};
  if (fstat(path.get(), &info) != 0) return context.fail(errno, DosError::AccessDenied);
  // Only plain files: a device or a pipe is no word base, and opening a socket would
  // fail as a missing device does.
  if (!S_ISREG(info.st_mode)) return DosError::AccessDenied;
  // This is a second, readable descriptor of the file just checked; the first is closed on return,
  // while this one stays open under its map entry.
  const int fd = openForReading(path.get());
  if (fd < 0) return context.fail(-fd, openErrorOf(-fd));
  hostPaths_[fd] = host;
  handle = fd;
  return DosError::None;
}

DosError DosOpenFiles::read(DosCallContext& context, int handle, uint8_t* buffer, std::size_t length,
                            std::size_t& bytesRead) {
  auto file = hostPaths_.find(handle);
  if (file == hostPaths_.end()) return DosError::InvalidHandle;
  if (context.injectedFault(file->second)) return DosError::Failed;
  ssize_t got = 0;
  // A signal may interrupt the read before any byte arrives, which is no error, so it is tried
  // again.
  do got = ::read(handle, buffer, length);
  while (got < 0 && errno == EINTR);
  if (got < 0) return context.fail(errno, DosError::AccessDenied);
  // Zero bytes with no error means the end of the file. On failure bytesRead keeps its old value.
  bytesRead = static_cast<std::size_t>(got);
  return DosError::None;
}

void DosOpenFiles::close(int handle) {
  auto file = hostPaths_.find(handle);
  if (file == hostPaths_.end()) return;
  ::close(handle);
  hostPaths_.erase(file);
}
