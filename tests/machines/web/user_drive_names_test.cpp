#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/web/UserDriveNames.h"

namespace {

struct ArrivalCase {
  const char* hostName;
  std::vector<std::string> taken;  // the DOS names of the files that came before
  const char* expected;
};

TEST(UserDriveNames, ANewcomerTakesItsOwnNameOrTheFirstFreeAliasAndLeavesTheOthersTheirs) {
  const ArrivalCase cases[] = {
      {"CLASSE.VLX", {}, "CLASSE.VLX"},
      {"classe.vlx", {}, "CLASSE.VLX"},
      {"ma base.vlx", {}, "MABASE~1.VLX"},
      // The file that came first keeps ~1, whatever the order of the names.
      {"ma base 2.vlx", {"MABASE~1.VLX"}, "MABASE~2.VLX"},
      {"ma base 0.vlx", {"MABASE~2.VLX"}, "MABASE~1.VLX"},
      {"ma base.vlx",
       {"MABASE~1.VLX", "MABASE~2.VLX", "MABASE~3.VLX", "MABASE~4.VLX", "MABASE~5.VLX", "MABASE~6.VLX", "MABASE~7.VLX",
        "MABASE~8.VLX", "MABASE~9.VLX"},
       "MABAS~10.VLX"},
      // A DOS name held already: the newcomer gets an alias, the holder keeps its name.
      {"classe.vlx", {"CLASSE.VLX"}, "CLASSE~1.VLX"},
      // Accented letters by code page 437's capitals, or their plain capital.
      {"élève été.vlx", {}, "ÉLEVEÉ~1.VLX"},
      {"ça.vlx", {}, "ÇA.VLX"},
      {"A/B.VLX", {}, "AB~1.VLX"},
      {"photo de classe.jpeg", {}, "PHOTOD~1.JPE"},
  };
  for (const ArrivalCase& c : cases)
    EXPECT_EQ(userDriveName(c.hostName, c.taken), c.expected) << c.hostName << " after " << c.taken.size() << " files";
}

TEST(UserDriveNames, AHostNameReadsAsADosNameOnlyWhenItIsOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"mabase.vlx", "MABASE.VLX"},
      {"Ça.vlx", "ÇA.VLX"},
      {"ma base.vlx", ""},
      {"ÉLÈVE.VLX", ""},  // È is not in code page 437
      {"A/B.VLX", ""},
      {"toolongname.vlx", ""},
      {"MABASE~1.VLX", "MABASE~1.VLX"},
  };
  for (const auto& [hostName, expected] : cases) EXPECT_EQ(dosNameOfHostName(hostName), expected) << hostName;
}

}  // namespace
