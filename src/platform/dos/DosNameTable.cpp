/*
 * Lists a host directory, gives its entries DOS names and keeps them sorted, with an index for
 * lookup by name. The host names are sorted first because the aliases depend on their order; the
 * result is then sorted again by DOS name. The index holds positions in that final order, so the
 * entries must not be moved without rebuilding it. Each reading replaces the whole table.
 */
#include "platform/dos/DosNameTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/dos/DosName.h"

namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

struct HostEntry {
  std::string name;
  unsigned char type;
};

// Every entry but "." and "..", sorted by name so that aliases come out the same at
// every reading. Returns 0 or the errno of the failing call.
int readHostEntries(int directoryDescriptor, std::vector<HostEntry>& entries) {
  // closedir also closes the descriptor under the stream, so the stream gets a duplicate and the
  // caller's stays open. The two share one read position.
  const int own = fcntl(directoryDescriptor, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return errno;
  std::unique_ptr<DIR, DirectoryCloser> directory(fdopendir(own));
  if (!directory) {
    // A failed fdopendir leaves the duplicate to be closed here; errno is saved first because
    // close may change it.
    const int error = errno;
    close(own);
    return error;
  }
  rewinddir(directory.get());  // the descriptor may have been read before
  for (;;) {
    // readdir returns null both at the end and on failure. Only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* item = readdir(directory.get());
    if (!item) break;
    const std::string name = item->d_name;
    if (name != "." && name != "..") entries.push_back({name, item->d_type});
  }
  if (errno != 0) return errno;
  std::sort(entries.begin(), entries.end(), [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
  return 0;
}

}  // namespace

int DosNameTable::read(int directoryDescriptor, const std::string& hostDirectory) {
  hostDirectory_ = hostDirectory;
  entries_.clear();
  byDosName_.clear();
  std::vector<HostEntry> host;
  if (int error = readHostEntries(directoryDescriptor, host)) return error;

  std::vector<std::string> hostNames;
  hostNames.reserve(host.size());
  for (const HostEntry& entry : host) hostNames.push_back(entry.name);
  std::vector<std::string> dosNames = assignDosNames(hostNames);

  entries_.reserve(host.size());
  // An entry for which no alias could be made is left out, so DOS callers don't see it.
  for (std::size_t i = 0; i < host.size(); ++i)
    if (!dosNames[i].empty()) entries_.push_back({std::move(dosNames[i]), std::move(host[i].name), host[i].type});
  std::sort(entries_.begin(), entries_.end(),
            [](const DosNameTableEntry& a, const DosNameTableEntry& b) { return a.dosName < b.dosName; });
  byDosName_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) byDosName_.emplace(entries_[i].dosName, i);
  return 0;
}

// The pointer goes into entries_, so it holds only until the next read or the end of the table.
const DosNameTableEntry* DosNameTable::find(const std::string& dosName) const {
  auto found = byDosName_.find(dosName);
  return found == byDosName_.end() ? nullptr : &entries_[found->second];
}
