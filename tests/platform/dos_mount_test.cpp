// A host directory mounted in a drive's root, as the installed sample bases are shown
// on C: as EXEMPLES: listed, entered, left, confined, and the choice of the directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "platform/DosListing.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/SampleBases.h"
#include "selector/BaseFileSelector.h"
#include "support/ScriptedProgram.h"
#include "ui/KeyReader.h"
#include "ui/WindowNames.h"

namespace {

namespace fs = std::filesystem;

constexpr int Dir = DosAttribute::Directory;
constexpr int File = DosAttribute::Archive;

// Both drives start as empty host directories, and the two bases sit in a third one outside them.
// Mounting is left to each test, so that it can first fill the drive or try arguments that must be
// refused.
class DosMountTest : public ::testing::Test {
 protected:
  DosMountTest() : files([this] { ++criticalErrors; }) {
    files.setDriveRoot('C', c.path().string());
    files.setDriveRoot('D', d.path().string());
    files.selectDrive('C');
    shared.write("LECON.VLX", "lesson");
    shared.write("ANIMAUX.VLX", "animals");
  }

  bool mount() { return files.mountDirectory('C', "EXEMPLES", shared.path().string()); }

  // The mask adds kinds to the plain files: with 0 only files come back, with Dir both files and
  // directories. Results are compared in order, so a test also checks sorting.
  std::vector<Listed> list(const std::string& pattern, uint8_t mask = DosAttribute::All) {
    return listDirectory(files, pattern, mask);
  }

  // The leading :: reaches the free helper; without it this member would hide that name and the
  // call would not compile.
  std::string contentsOf(const std::string& name) { return ::contentsOf(files, name); }

  TemporaryDirectory c;
  TemporaryDirectory d;
  TemporaryDirectory shared;  // the installed data directory, outside both drives
  // Declared before files, so the counter is set before the handler can run and outlives the
  // object that holds the handler.
  int criticalErrors = 0;
  DosFileSystem files;
};

TEST_F(DosMountTest, ListedInTheRootInNameOrderAndHidingAHostEntryOfItsName) {
  c.write("ALPHA/x", "");
  c.write("ZULU.VLX", "");
  // Upper-cased, this host directory has the same DOS name as the mount. The listing must show one
  // EXEMPLES, not two and not an alias beside it.
  c.write("exemples/HIDDEN.VLX", "host directory of the same DOS name");
  ASSERT_TRUE(mount());
  // The mount is sorted in among the host entries, between ALPHA and ZULU.VLX, rather than put
  // first or last.
  EXPECT_EQ(list("*.*"), (std::vector<Listed>{{"ALPHA", Dir}, {"EXEMPLES", Dir}, {"ZULU.VLX", File}}));
  EXPECT_EQ(list("ex*"), (std::vector<Listed>{{"EXEMPLES", Dir}}));
  EXPECT_EQ(list("*.*", 0), (std::vector<Listed>{{"ZULU.VLX", File}})) << "a directory needs its bit in the mask";
  EXPECT_EQ(list("*.VLX"), (std::vector<Listed>{{"ZULU.VLX", File}}));
  EXPECT_EQ(list("C:\\*.*", Dir).size(), 3u);
  // Only the root shows it; the other drive does not.
  ASSERT_EQ(files.changeDirectory("ALPHA"), DosError::None);
  // A subdirectory lists "." and "..", which the root does not, and the host file x reads as X.
  EXPECT_EQ(list("*.*", Dir), (std::vector<Listed>{{".", Dir}, {"..", Dir}, {"X", File}}));
  files.selectDrive('D');
  EXPECT_EQ(list("*.*"), std::vector<Listed>{});
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosMountTest, EnteredByAnyPathToItAndLeftBackToTheRoot) {
  shared.write("NIVEAU2/PLUS.VLX", "more");
  ASSERT_TRUE(mount());
  // Absolute, relative, rooted without a drive, and through a "..": each must give the same
  // upper-case current directory. The return to the root at the top of the loop matters for
  // "exemples", which would otherwise be looked up inside the mount.
  for (const std::string path : {"C:\\EXEMPLES", "exemples", "\\Exemples", "C:\\EXEMPLES\\NIVEAU2\\.."}) {
    ASSERT_EQ(files.changeDirectory("C:\\"), DosError::None);
    EXPECT_EQ(files.changeDirectory(path), DosError::None) << path;
    EXPECT_EQ(files.currentDirectory(), "C:\\EXEMPLES") << path;
  }
  EXPECT_EQ(
      list("*.*", Dir),
      (std::vector<Listed>{{".", Dir}, {"..", Dir}, {"ANIMAUX.VLX", File}, {"LECON.VLX", File}, {"NIVEAU2", Dir}}));
  EXPECT_EQ(contentsOf("lecon.vlx"), "lesson");
  EXPECT_EQ(files.hostPathOf("LECON.VLX"), (shared.path() / "LECON.VLX").string());
  EXPECT_EQ(list("C:\\EXEMPLES\\NIVEAU2\\*.VLX"), (std::vector<Listed>{{"PLUS.VLX", File}}));

  ASSERT_EQ(files.changeDirectory("NIVEAU2"), DosError::None);
  EXPECT_EQ(files.currentDirectory(), "C:\\EXEMPLES\\NIVEAU2");
  EXPECT_EQ(contentsOf("PLUS.VLX"), "more");
  // The first ".." goes from NIVEAU2 to the mount's top, the second to C:'s root. It must not go
  // to the parent that the shared directory has on the host.
  ASSERT_EQ(files.changeDirectory(".."), DosError::None);
  ASSERT_EQ(files.changeDirectory(".."), DosError::None);
  EXPECT_EQ(files.currentDirectory(), "C:\\");
  // The first ".." already reaches the root, so the second has nowhere to go. A refused change
  // leaves the current directory as it was.
  EXPECT_EQ(files.changeDirectory("C:\\EXEMPLES\\..\\.."), DosError::PathNotFound) << "nothing above C:'s root";
  EXPECT_EQ(files.currentDirectory(), "C:\\");
  EXPECT_EQ(contentsOf("EXEMPLES"), "<error 5>") << "a directory is no file";
  // The name leads to the shared directory itself, not to an EXEMPLES below the host directory of
  // C:.
  EXPECT_EQ(files.hostPathOf("EXEMPLES"), shared.path().string());
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosMountTest, LinksBelowItMayNotLeadOutOfIt) {
  c.write("SECRET.VLX", "drive C");
  ASSERT_TRUE(mount());
  // Two links lead out to drive C's directory and one stays inside. The first two are left out of
  // the listing and cannot be opened or entered, while SAME.VLX behaves as an ordinary file.
  fs::create_symlink(c.path() / "SECRET.VLX", shared.path() / "OUT.VLX");
  fs::create_directory_symlink(c.path(), shared.path() / "UP");
  fs::create_symlink(shared.path() / "LECON.VLX", shared.path() / "SAME.VLX");
  ASSERT_EQ(files.changeDirectory("C:\\EXEMPLES"), DosError::None);
  EXPECT_EQ(
      list("*.*", Dir),
      (std::vector<Listed>{{".", Dir}, {"..", Dir}, {"ANIMAUX.VLX", File}, {"LECON.VLX", File}, {"SAME.VLX", File}}));
  EXPECT_EQ(contentsOf("OUT.VLX"), "<error 2>");
  EXPECT_EQ(contentsOf("SAME.VLX"), "lesson");
  EXPECT_EQ(files.changeDirectory("UP"), DosError::PathNotFound);
  EXPECT_EQ(files.currentDirectory(), "C:\\EXEMPLES");
}

TEST_F(DosMountTest, RefusedForAMissingDriveOrAName) {
  // In turn: empty, eleven characters where eight fit, both separators, a space, the parent entry,
  // a wildcard, and a four-character extension.
  for (const std::string name : {"", "TROPLONGNOM", "A/B", "A\\B", "A B", "..", "A*", "X.ABCD"})
    EXPECT_FALSE(files.mountDirectory('C', name, shared.path().string())) << name;
  // The fixture gives roots to C: and D: only, so there is no E: or A: to mount on.
  EXPECT_FALSE(files.mountDirectory('E', "EXEMPLES", shared.path().string()));
  EXPECT_FALSE(files.mountDirectory('A', "EXEMPLES", shared.path().string()));
  EXPECT_FALSE(files.mountDirectory('C', "EXEMPLES", "relative/path"));
  EXPECT_FALSE(files.mountDirectory('C', "EXEMPLES", ""));
  // A refused mount leaves nothing behind, neither a listed entry nor a path that can be entered.
  EXPECT_EQ(list("*.*"), std::vector<Listed>{});
  EXPECT_EQ(files.changeDirectory("EXEMPLES"), DosError::PathNotFound);
  // A lower-case name is a DOS name once upper-cased.
  EXPECT_TRUE(files.mountDirectory('c', "exemples", shared.path().string() + "/"));
  EXPECT_EQ(list("*.*"), (std::vector<Listed>{{"EXEMPLES", Dir}}));
}

TEST_F(DosMountTest, SettingTheRootAgainKeepsIt) {
  ASSERT_TRUE(mount());
  // D:'s directory is empty, so the single entry listed afterwards can only be the mount, carried
  // over to the new root.
  files.setDriveRoot('C', d.path().string());
  EXPECT_EQ(list("*.*"), (std::vector<Listed>{{"EXEMPLES", Dir}}));
}

TEST_F(DosMountTest, AHostDirectoryThatWentAwayIsNeitherListedNorEntered) {
  ASSERT_TRUE(mount());
  // The directory goes away after a successful mount, so its presence has to be checked at each
  // use. Its absence is an ordinary path error and does not call the critical error handler.
  fs::remove_all(shared.path());
  EXPECT_EQ(list("*.*"), std::vector<Listed>{});
  EXPECT_EQ(files.changeDirectory("EXEMPLES"), DosError::PathNotFound);
  EXPECT_EQ(files.currentDirectory(), "C:\\");
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosMountTest, DeviceErrorsOnItReachTheHandler) {
  ASSERT_TRUE(mount());
  const std::string host = shared.path().string();
  // Only the mounted directory's own path fails, not C:'s root. Listing the root still fails,
  // because the search has to look at the mount too, and each failed operation calls the handler
  // once.
  files.setFaultInjector([host](const std::string& path) { return path == host; });
  DosDirectoryEntry entry;
  EXPECT_EQ(files.findFirst("*.*", Dir, entry), DosError::Failed);
  EXPECT_EQ(criticalErrors, 1);
  EXPECT_EQ(files.changeDirectory("EXEMPLES"), DosError::Failed);
  EXPECT_EQ(criticalErrors, 2);
  EXPECT_EQ(files.currentDirectory(), "C:\\");
  files.setFaultInjector(nullptr);
  // The failures did not undo the mount: once the fault is gone it can be entered again.
  EXPECT_EQ(files.changeDirectory("EXEMPLES"), DosError::None);
}

// --- which directory is mounted ---

class SampleBaseDirectoryTest : public ::testing::Test {
 protected:
  TemporaryDirectory tree;
  fs::path at(const std::string& relative) const { return tree.path() / relative; }
};

TEST_F(SampleBaseDirectoryTest, TheFirstDirectoryHoldingAWordBase) {
  tree.write("empty/README", "");
  // BASE.VLX is a directory here, so its parent does not count as holding a base.
  tree.write("dir-named-like-base/BASE.VLX/x", "");
  tree.write("lower/lecon.vlx", "");
  tree.write("upper/LECON.VLX", "");
  tree.write("start/NOTE.TXT", "");
  const fs::path start = at("start");
  struct Case {
    std::vector<std::string> directories;
    std::string expected;  // empty: none
  };
  // In the first case "missing" does not exist and the next two hold no base file, so "lower" wins
  // although "upper" would also do. The second case shows that the order given decides, not the
  // alphabet.
  const Case cases[] = {
      {{"missing", "empty", "dir-named-like-base", "lower", "upper"}, "lower"},
      {{"upper", "lower"}, "upper"},
      {{"missing", "empty"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::vector<fs::path> directories;
    for (const std::string& name : c.directories) directories.push_back(at(name));
    const auto found = sampleBaseDirectory(directories, start);
    EXPECT_EQ(found ? found->filename().string() : "", c.expected) << c.directories.size();
  }
}

TEST_F(SampleBaseDirectoryTest, NoneWhenItIsTheDriveRootItself) {
  tree.write("share/varilexe/LECON.VLX", "");
  fs::create_directory_symlink(at("share/varilexe"), at("link"));
  const std::vector<fs::path> data = {at("share/bin/../varilexe")};
  EXPECT_FALSE(sampleBaseDirectory(data, at("share/varilexe")));
  // A link to the same directory counts as that directory, so comparing the paths as text would
  // not be enough.
  EXPECT_FALSE(sampleBaseDirectory(data, at("link")));
  EXPECT_TRUE(sampleBaseDirectory({at("link")}, at("share")));

  DosFileSystem files([] {});
  files.setDriveRoot('C', at("share/varilexe").string());
  EXPECT_FALSE(mountSampleBases(files, at("share/varilexe"), data));
  // With the root one level up, the sample directory is no longer the root itself, and the same
  // mount is accepted.
  files.setDriveRoot('C', at("share").string());
  EXPECT_TRUE(mountSampleBases(files, at("share"), {at("link")}));
  ASSERT_EQ(files.changeDirectory("EXEMPLES"), DosError::None);
  DosDirectoryEntry entry;
  ASSERT_EQ(files.findFirst("*.VLX", 0, entry), DosError::None);
  EXPECT_EQ(entry.name, "LECON.VLX");
}

// --- as the user meets it in the base file selector ---

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(SampleBasesInTheSelector, EnteredFromCsRootLeftWithRetourAndABaseChosenInIt) {
  TemporaryDirectory installed;
  installed.write("LECON.VLX", "x");
  installed.write("ANIMAUX.VLX", "x");
  ScriptedProgram p;
  p.driveC.write("MIENNE.VLX", "x");
  ASSERT_TRUE(p.machine.files().mountDirectory('C', SampleBasesDosName, installed.path().string()));
  // Starts at a value other than the expected 0, so the final check proves that the selector
  // returned.
  int result = -1;
  std::string chosen;
  std::string directory;
  p.start([&](Program& program) {
    setFrameWindows(program);
    program.windowTable.windows[Windows::MessageLine].left = 15;
    installDiskErrorHandler(program);
    result = chooseBaseFile(program, "*.VLX", 5);
    chosen = program.baseFileName;
    directory = program.machine.files().currentDirectory();
  });
  // Reads eight cells, four to a row and twelve columns apart: k = 5 is at column 14, row 5. Blank
  // cells are dropped, so an index in the result is not a place on the screen.
  auto cells = [&p] {
    std::vector<std::string> out;
    for (int k = 0; k < 8; ++k)
      if (std::string cell = trimmed(p.utf8(2 + 12 * (k % 4), 4 + k / 4, 12)); !cell.empty()) out.push_back(cell);
    return out;
  };
  p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);  // drive C:
  EXPECT_EQ(cells(), (std::vector<std::string>{"»EXEMPLES", "[nouveau]", "MIENNE"}));
  EXPECT_EQ(p.utf8(2, 4, 10), "»EXEMPLES ");
  // The cursor starts on the first cell, so Enter opens EXEMPLES. Inside, « retour takes that
  // first place, and the next Enter leaves again.
  p.type(KeyBytes::Enter);
  EXPECT_EQ(cells(), (std::vector<std::string>{"« retour", "[nouveau]", "ANIMAUX", "LECON"}));
  EXPECT_NE(p.utf8(1, 23, 51).find("C:\\EXEMPLES"), std::string::npos) << p.utf8(1, 23, 51);
  p.type(KeyBytes::Enter);  // « retour
  EXPECT_EQ(cells(), (std::vector<std::string>{"»EXEMPLES", "[nouveau]", "MIENNE"}));
  EXPECT_NE(p.utf8(1, 23, 51).find("C:\\"), std::string::npos);
  p.type(KeyBytes::Enter);
  // From « retour, three steps right pass [nouveau] and ANIMAUX and stop on LECON.
  p.type(KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // LECON
  ASSERT_TRUE(p.ended());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chosen, "LECON.VLX");
  // The chosen name carries no path, so the current directory has to stay in the mount for the
  // base to be found.
  EXPECT_EQ(directory, "C:\\EXEMPLES");
}

}  // namespace
