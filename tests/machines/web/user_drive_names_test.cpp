#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/web/UserDriveNames.h"
#include "support/TemporaryDirectory.h"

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
      // Names the in-browser file system's own objects use become DOS names like any other.
      {"hasOwnProperty.vlx", {}, "HASOWN~1.VLX"},
      {"__proto__.vlx", {}, "__PROT~1.VLX"},
      {"constructor.VLX", {}, "CONSTR~1.VLX"},
      {"valueOf.vlx", {}, "VALUEOF.VLX"},
      // Dots and the extension alone: the extension stays, the stem is empty.
      {".vlx", {}, "~1.VLX"},
      {"..VLX", {"~1.VLX"}, "~2.VLX"},
      {".x.vlx", {}, "X~1.VLX"},
      // No base's name can be made of these: they are left out.
      {"..", {}, ""},
      {"", {}, ""},
      {".", {}, ""},
      {"photo de classe.jpeg", {}, ""},
      {"VLX", {}, ""},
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

// What the page shows of a drive is what the program's own directory search lists there:
// the bases under their DOS names, not a file without the extension.
TEST(UserDriveNames, TheBasesListedAreThoseTheDirectorySearchFinds) {
  TemporaryDirectory drive;
  for (const char* name : {"CLASSE.VLX", "~1.VLX", "VLX~1", "NOTES.TXT", "ZED.VLX"}) drive.write(name, "bytes");
  EXPECT_EQ(basesListed('D', drive.path().string()), (std::vector<std::string>{"CLASSE.VLX", "ZED.VLX", "~1.VLX"}));
  EXPECT_TRUE(basesListed('C', (drive.path() / "missing").string()).empty());
}

}  // namespace
