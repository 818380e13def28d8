#include "machines/web/UserDriveNames.h"

#include "platform/CodePage437.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosName.h"

namespace {

// ".vlx" and "..VLX" would be hidden files whose name is "VLX": here the last dot starts
// the extension, before a stem that no DOS name keeps (a space).
std::string withExtensionAfterLeadingDots(std::string_view hostName) {
  const std::size_t start = hostName.find_first_not_of('.');
  if (start == 0 || start == std::string_view::npos || hostName.find('.', start) != std::string_view::npos)
    return std::string(hostName);
  return " ." + std::string(hostName.substr(start));
}

bool isBaseName(std::string_view dosName) { return dosName.size() > 4 && dosName.ends_with(".VLX"); }

}  // namespace

std::string dosNameOfHostName(std::string_view hostName) { return cp437ToUtf8(exactDosName(hostName)); }

std::string userDriveName(std::string_view hostName, const std::vector<std::string>& taken) {
  // The names already there are DOS names and keep themselves; the newcomer comes last,
  // so that a name it shares with one of them goes to the file that was there first.
  std::vector<std::string> names = taken;
  names.push_back(withExtensionAfterLeadingDots(hostName));
  const std::string name = assignDosNames(names).back();
  return isBaseName(name) ? cp437ToUtf8(name) : std::string();
}

std::vector<std::string> basesListed(char drive, const std::string& hostDirectory) {
  DosFileSystem files([] {});
  files.setDriveRoot(drive, hostDirectory);
  std::vector<std::string> names;
  DosDirectoryEntry entry;
  const std::string pattern = std::string(1, drive) + ":\\*.VLX";
  for (DosError found = files.findFirst(pattern, 0, entry); found == DosError::None; found = files.findNext(entry))
    names.push_back(cp437ToUtf8(entry.name));
  return names;
}
