#pragma once
// Files opened read-only by DOS name, and their handles.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/dos/DosCallContext.h"
#include "platform/dos/DosPaths.h"

class DosOpenFiles {
 public:
  DosOpenFiles() = default;
  DosOpenFiles(const DosOpenFiles&) = delete;
  DosOpenFiles& operator=(const DosOpenFiles&) = delete;
  ~DosOpenFiles();

  // Opens the plain file hostName of directory. The file is found and checked through
  // one descriptor, which is the one read: a directory, pipe, socket or device gives
  // AccessDenied without being opened, a link leading outside FileNotFound.
  DosError open(DosCallContext& context, const HostLocation& directory, const std::string& hostName, int& handle);
  DosError read(DosCallContext& context, int handle, uint8_t* buffer, std::size_t length, std::size_t& bytesRead);
  // Handles not given out here are left alone: any other number may be the terminal's.
  void close(int handle);

 private:
  std::map<int, std::string> hostPaths_;  // by handle, for the faults tests inject
};
