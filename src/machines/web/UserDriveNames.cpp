#include "machines/web/UserDriveNames.h"

#include "platform/CodePage437.h"
#include "platform/dos/DosName.h"

std::string dosNameOfHostName(std::string_view hostName) { return cp437ToUtf8(exactDosName(hostName)); }

std::string userDriveName(std::string_view hostName, const std::vector<std::string>& taken) {
  // The names already there are DOS names and keep themselves; the newcomer comes last,
  // so that a name it shares with one of them goes to the file that was there first.
  std::vector<std::string> names = taken;
  names.emplace_back(hostName);
  return cp437ToUtf8(assignDosNames(names).back());
}
