#pragma once
// The DOS directory search: find first, then find next, over one reading of a host
// directory. The directory stays open for the whole search, so that every entry is
// looked at in the directory that was read, whatever is renamed meanwhile.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/DosCallContext.h"
#include "platform/dos/DosPaths.h"
#include "platform/dos/HostBeneath.h"

class DosDirectorySearch {
 public:
  // Reads the directory at path of drive and keeps the names that match pattern (a DOS
  // wildcard name, any case). Entries come sorted by DOS name; a subdirectory also
  // gives "." and ".." first.
  DosError start(DosCallContext& context, const Drive& drive, const DosPath& path, const std::string& pattern,
                 uint8_t mask);
  DosError next(DosCallContext& context, DosDirectoryEntry& found);

 private:
  struct Candidate {
    DosNameTableEntry entry;
    HostRootRef mounted;  // set for a mounted directory
  };

  DosError attributeOf(DosCallContext& context, const DosNameTableEntry& entry, uint8_t& attribute);
  DosError mountAttribute(DosCallContext& context, const HostRoot& mounted, uint8_t& attribute);

  bool active_ = false;
  HostLocation location_;
  HostDescriptor directory_;
  uint8_t mask_ = 0;
  std::vector<Candidate> candidates_;  // pattern matched; type and attributes still to see
  std::size_t next_ = 0;
};
