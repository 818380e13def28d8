#pragma once
// What DOS file-system tests read back: a directory listing as (name, attribute) pairs
// and the whole contents of a file opened by its DOS name.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dos/DosFileSystem.h"

struct Listed {
  std::string name;
  int attribute;
  bool operator==(const Listed&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Listed& entry) {
  return out << "{\"" << entry.name << "\", 0x" << std::hex << entry.attribute << std::dec << "}";
}

inline std::vector<Listed> listDirectory(DosFileSystem& files, const std::string& pattern, uint8_t mask) {
  std::vector<Listed> found;
  DosDirectoryEntry entry;
  for (DosError error = files.findFirst(pattern, mask, entry); error == DosError::None; error = files.findNext(entry))
    found.push_back({entry.name, entry.attribute});
  return found;
}

// The file's bytes, or "<error N>" when it cannot be opened.
inline std::string contentsOf(DosFileSystem& files, const std::string& name) {
  int handle = -1;
  if (DosError error = files.openFile(name, handle); error != DosError::None)
    return "<error " + std::to_string(static_cast<int>(error)) + ">";
  std::string contents;
  uint8_t buffer[64];
  std::size_t got = 0;
  while (files.readFile(handle, buffer, sizeof buffer, got) == DosError::None && got > 0)
    contents.append(reinterpret_cast<char*>(buffer), got);
  files.closeFile(handle);
  return contents;
}
