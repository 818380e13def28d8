// Nothing outside a drive is ever reached, even through symbolic links swapped in while
// the file system opens, lists and reads, on both ways of walking a path (the kernel's
// walk beneath a directory, and the walk one component at a time of kernels without
// it). A directory the user may not read is not entered.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/DosListing.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/HostBeneath.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedProgram.h"

namespace {

namespace fs = std::filesystem;

// Runs the body once for each way of walking a path.
template <typename Body>
void onBothWalks(Body body) {
  for (bool componentWalk : {false, true}) {
    SCOPED_TRACE(componentWalk ? "component walk" : "kernel walk");
    useComponentWalkOnly(componentWalk);
    body();
  }
  useComponentWalkOnly(false);
}

struct Drives {
  Drives() : files([this] { ++criticalErrors; }) {
    files.setDriveRoot('C', c.path().string());
    files.selectDrive('C');
  }
  TemporaryDirectory c;
  TemporaryDirectory outside;
  int criticalErrors = 0;
  DosFileSystem files;
};

struct LinkCase {
  std::string name;    // link in C:'s root
  std::string target;  // "@" stands for C:'s root, "#" for the outside directory
  std::string read;    // what opening the link gives
};

TEST(DosBeneath, LinksAreFollowedOnlyWhileTheyStayInsideTheDrive) {
  onBothWalks([] {
    Drives drives;
    drives.c.write("data/inner.vlx", "inner");
    drives.c.write("top.vlx", "top");
    drives.outside.write("secret.vlx", "secret");
    const std::vector<LinkCase> cases = {
        {"rel.vlx", "data/inner.vlx", "inner"},
        {"abs.vlx", "@/data/inner.vlx", "inner"},
        {"dots.vlx", "data/../top.vlx", "top"},
        {"chain.vlx", "rel.vlx", "inner"},
        {"out.vlx", "#/secret.vlx", "<error 2>"},
        {"climb.vlx", "../" + drives.outside.path().filename().string() + "/secret.vlx", "<error 2>"},
        {"loop.vlx", "loop.vlx", "<error 2>"},
        {"dangling.vlx", "missing.vlx", "<error 2>"},
    };
    auto expand = [&](std::string target) {
      if (target[0] == '@') return drives.c.path().string() + target.substr(1);
      if (target[0] == '#') return drives.outside.path().string() + target.substr(1);
      return target;
    };
    for (const LinkCase& link : cases) fs::create_symlink(expand(link.target), drives.c.path() / link.name);
    for (const LinkCase& link : cases) EXPECT_EQ(contentsOf(drives.files, link.name), link.read) << link.name;
    // Links to directories: entered while inside, refused outside.
    fs::create_directory_symlink(drives.c.path() / "data", drives.c.path() / "inside");
    fs::create_directory_symlink(drives.outside.path(), drives.c.path() / "away");
    EXPECT_EQ(drives.files.changeDirectory("AWAY"), DosError::PathNotFound);
    ASSERT_EQ(drives.files.changeDirectory("INSIDE"), DosError::None);
    EXPECT_EQ(contentsOf(drives.files, "INNER.VLX"), "inner");
    EXPECT_EQ(drives.criticalErrors, 0);
  });
}

// A thread swaps a name between a plain file of the drive and a link to a file outside
// it, as fast as it can, while the file system opens, reads and lists that name.
TEST(DosBeneath, ASwappedLinkNeverGivesAnOutsideByte) {
  onBothWalks([] {
    Drives drives;
    const fs::path secret = drives.outside.write("secret.vlx", "OUTSIDE");
    const fs::path base = drives.c.path() / "base.vlx";
    const fs::path plain = drives.c.write("plain.tmp", "inside");
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
      const fs::path link = drives.c.path() / "link.tmp";
      const fs::path copy = drives.c.path() / "copy.tmp";
      std::error_code ignored;
      while (!stop) {
        fs::remove(link, ignored);
        fs::create_symlink(secret, link, ignored);
        fs::rename(link, base, ignored);
        fs::copy_file(plain, copy, fs::copy_options::overwrite_existing, ignored);
        fs::rename(copy, base, ignored);
      }
    });
    // At least 3000 reads, and on until the plain file has been read once: on a loaded
    // machine the swapper may seldom leave it in place (a minute at most).
    int insideReads = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int i = 0; i < 3000 || (insideReads == 0 && std::chrono::steady_clock::now() < end); ++i) {
      const std::string read = contentsOf(drives.files, "BASE.VLX");
      ASSERT_NE(read, "OUTSIDE") << "after " << i << " reads";
      insideReads += read == "inside";
      listDirectory(drives.files, "*.VLX", DosAttribute::All);
    }
    stop = true;
    swapper.join();
    EXPECT_GT(insideReads, 0) << "the plain file was never read: the test proves nothing";
  });
}

// The same race on a directory: the listing never shows a name from outside.
TEST(DosBeneath, ASwappedDirectoryLinkNeverListsOutsideNames) {
  onBothWalks([] {
    Drives drives;
    drives.outside.write("SECRET.VLX", "x");
    drives.c.write("real/INSIDE.VLX", "x");
    const fs::path place = drives.c.path() / "DIR";
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
      const fs::path link = drives.c.path() / "link.tmp";
      const fs::path real = drives.c.path() / "real";
      std::error_code ignored;
      while (!stop) {
        fs::create_directory_symlink(drives.outside.path(), link, ignored);
        fs::rename(link, place, ignored);
        fs::create_directory_symlink(real, link, ignored);
        fs::rename(link, place, ignored);
      }
    });
    for (int i = 0; i < 2000; ++i) {
      if (drives.files.changeDirectory("C:\\DIR") == DosError::None) {
        for (const Listed& entry : listDirectory(drives.files, "*.*", DosAttribute::All))
          ASSERT_NE(entry.name, "SECRET.VLX") << "after " << i << " listings";
      }
      ASSERT_EQ(contentsOf(drives.files, "SECRET.VLX").substr(0, 6), "<error");
      drives.files.changeDirectory("C:\\");
    }
    stop = true;
    swapper.join();
  });
}

// Renames a directory aside and puts a link to another in its place, as someone who
// would move a drive does; undone at the end, so that the directories are removed.
class SwappedDirectory {
 public:
  SwappedDirectory(const fs::path& place, const fs::path& other) : place_(place), aside_(place.string() + ".old") {
    fs::rename(place_, aside_);
    fs::create_directory_symlink(other, place_);
  }
  ~SwappedDirectory() {
    std::error_code ignored;
    fs::remove(place_, ignored);
    fs::rename(aside_, place_, ignored);
  }
  SwappedDirectory(const SwappedDirectory&) = delete;
  SwappedDirectory& operator=(const SwappedDirectory&) = delete;

 private:
  fs::path place_;
  fs::path aside_;
};

// A drive's root and a mounted directory are the directories they were set to: renamed,
// and their paths given to links to another directory, they still list and read the
// originals, an absolute link that names a place by the original path included.
TEST(DosBeneath, ADriveWhoseDirectoryIsSwappedKeepsTheOriginal) {
  onBothWalks([] {
    Drives drives;
    TemporaryDirectory shared;
    drives.c.write("LECON.VLX", "lesson");
    drives.c.write("SUB/INSIDE.VLX", "inside");
    fs::create_symlink(drives.c.path() / "LECON.VLX", drives.c.path() / "ABS.VLX");
    shared.write("ANIMAUX.VLX", "animals");
    drives.outside.write("SECRET.VLX", "secret");
    drives.outside.write("SUB/OTHER.VLX", "other");
    ASSERT_TRUE(drives.files.mountDirectory('C', "EXEMPLES", shared.path().string()));
    const SwappedDirectory root(drives.c.path(), drives.outside.path());
    const SwappedDirectory mounted(shared.path(), drives.outside.path());
    EXPECT_EQ(listDirectory(drives.files, "*.*", DosAttribute::All),
              (std::vector<Listed>{{"ABS.VLX", DosAttribute::Archive},
                                   {"EXEMPLES", DosAttribute::Directory},
                                   {"LECON.VLX", DosAttribute::Archive},
                                   {"SUB", DosAttribute::Directory}}));
    EXPECT_EQ(contentsOf(drives.files, "LECON.VLX"), "lesson");
    EXPECT_EQ(contentsOf(drives.files, "ABS.VLX"), "lesson");
    EXPECT_EQ(contentsOf(drives.files, "SECRET.VLX"), "<error 2>");
    ASSERT_EQ(drives.files.changeDirectory("C:\\SUB"), DosError::None);
    EXPECT_EQ(contentsOf(drives.files, "INSIDE.VLX"), "inside");
    ASSERT_EQ(drives.files.changeDirectory("C:\\EXEMPLES"), DosError::None);
    EXPECT_EQ(listDirectory(drives.files, "*.*", 0), (std::vector<Listed>{{"ANIMAUX.VLX", DosAttribute::Archive}}));
    EXPECT_EQ(contentsOf(drives.files, "ANIMAUX.VLX"), "animals");
    EXPECT_EQ(drives.criticalErrors, 0);
  });
}

// The same swap while the whole program shows its logo: drive C: lists the bases of the
// directory it started in, never those of the directory the link names.
TEST(DosBeneath, ADriveSwappedAtTheLogoListsTheDirectoryItStartedIn) {
  ScriptedProgram p;
  TemporaryDirectory other;
  p.driveC.write("LECON.VLX", std::string(42, 'a'));
  other.write("SECRET.VLX", std::string(42, 'b'));
  p.start();
  const SwappedDirectory swapped(p.driveC.path(), other.path());
  p.type("x");
  p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  ASSERT_NE(p.screen().find("Choisissez le fichier"), std::string::npos) << p.screen();
  EXPECT_NE(p.screen().find("LECON"), std::string::npos) << p.screen();
  EXPECT_EQ(p.screen().find("SECRET"), std::string::npos) << p.screen();
}

// Reports in the child of an ordinary user's test: the parent sees the exit status.
bool check(bool condition, const std::string& what) {
  if (!condition) std::cerr << "failed: " << what << "\n";
  return condition;
}

TEST(DosBeneath, ADirectoryTheUserMayNotReadIsNotEntered) {
  expectAsOrdinaryUser([] {
    bool ok = true;
    Drives drives;
    drives.c.write("LOCKED/BASE.VLX", "x");
    drives.c.write("TOP.VLX", "top");
    chmod((drives.c.path() / "LOCKED").c_str(), 0);
    ok &= check(drives.files.changeDirectory("LOCKED") == DosError::Failed, "the change fails as a disk error");
    ok &= check(drives.criticalErrors == 1, "the disk error is told once");
    ok &= check(drives.files.currentDirectory() == "C:\\", "the current directory stays");
    ok &= check(listDirectory(drives.files, "*.*", DosAttribute::Directory) ==
                    std::vector<Listed>{{"LOCKED", 0x10}, {"TOP.VLX", 0x20}},
                "the root is still listed");
    ok &= check(drives.criticalErrors == 1, "listing the root tells nothing more");
    chmod((drives.c.path() / "LOCKED").c_str(), 0755);
    return ok;
  });
}

}  // namespace
