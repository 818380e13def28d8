#pragma once
// The DOS names of one host directory, read once per listing: every host entry with
// its DOS name (its own or an alias), in DOS-name order, found again by DOS name.

#include <string>
#include <unordered_map>
#include <vector>

struct DosNameTableEntry {
  std::string dosName;
  std::string hostName;
  unsigned char hostType = 0;  // d_type as the directory gave it (DT_UNKNOWN when it does not say)
};

class DosNameTable {
 public:
  // Reads the directory open on directoryDescriptor (which stays open), known by its
  // host path hostDirectory. Returns 0, or the errno of the failing call (the table is
  // then empty).
  int read(int directoryDescriptor, const std::string& hostDirectory);

  const std::string& hostDirectory() const { return hostDirectory_; }
  const std::vector<DosNameTableEntry>& entries() const { return entries_; }
  // dosName in upper case; nullptr when the directory holds no such name.
  const DosNameTableEntry* find(const std::string& dosName) const;

 private:
  std::string hostDirectory_;
  std::vector<DosNameTableEntry> entries_;
  std::unordered_map<std::string, std::size_t> byDosName_;
};
