// The whole program on the scripted machine under file-system faults: a base that goes
// away or turns unreadable between the listing and the choice, an unreadable
// directory, a drive whose root does not exist, host names of every byte value, a
// directory of 10,000 files and a base file of several megabytes. Tests run as root,
// so unreadable files and directories come from the file system's fault injector.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/dos/DosFileSystem.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedProgram.h"

namespace {

const std::string ChooseFile = "Choisissez le fichier sur lequel vous souhaitez travailler";
const std::string DiskError = "L'accés à ce disque est impossible (ENTREE)";
const std::string Incomplete = "Fichier incomplet, production de texte impossible (ENTREE)";
const std::string ModeChoice = "Choix du mode de production :";
const std::string ChooseBase = "Choisissez la base de mots sur laquelle vous souhaitez travailler";

std::string sampleBase(const std::string& name) {
  std::ifstream in(std::filesystem::path(VARILEXE_TEST_SOURCE_DIR) / "data" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole program, past its logo and with drive C: chosen.
struct WholeProgram {
  void start() {
    p.start();
    p.type("x");
    p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
    ASSERT_TRUE(p.screen().find(ChooseFile) != std::string::npos) << p.screen();
  }
  // Entry k of the listing grid (19 rows of 4), as its label.
  std::string entry(int k) const { return p.utf8(2 + 12 * (k % 4), 4 + k / 4, 12); }
  int entriesShown() const {
    int shown = 0;
    for (int k = 0; k < 19 * 4; ++k) shown += entry(k) != std::string(12, ' ');
    return shown;
  }
  bool shows(const std::string& text) const { return p.screen().find(text) != std::string::npos; }
  // Moves the bar k entries on from the first and opens that entry.
  void open(int k) {
    for (int i = 0; i < k; ++i) p.type(KeyBytes::Right);
    p.type(KeyBytes::Enter);
  }
  std::string messageArea() const { return p.utf8(15, 25, 66); }

  ScriptedProgram p;
};

TEST(FileSystemFaults, BaseRemovedBetweenListingAndChoiceIsAnIncompleteBase) {
  WholeProgram w;
  w.p.driveC.write("LECON.VLX", sampleBase("LECON.VLX"));
  w.start();
  ASSERT_EQ(w.entry(1).substr(0, 5), "LECON");
  std::filesystem::remove(w.p.driveC.path() / "LECON.VLX");
  w.open(1);
  EXPECT_TRUE(w.shows(Incomplete)) << w.p.screen();
  EXPECT_EQ(w.p.program->wordBase.groupCount, 0);
  w.p.type(KeyBytes::Enter);
  EXPECT_EQ(w.messageArea().substr(0, ChooseBase.size() - 1), ChooseBase.substr(0, ChooseBase.size() - 1))
      << w.p.screen();
  EXPECT_FALSE(w.p.ended());
}

TEST(FileSystemFaults, BaseTurnedUnreadableBetweenListingAndChoiceIsADiskErrorThenNoBase) {
  WholeProgram w;
  w.p.driveC.write("LECON.VLX", sampleBase("LECON.VLX"));
  w.start();
  w.p.machine.files().setFaultInjector([](const std::string& path) { return path.ends_with("LECON.VLX"); });
  w.open(1);
  EXPECT_TRUE(w.shows(DiskError)) << w.p.screen();
  w.p.type(KeyBytes::Enter);
  EXPECT_TRUE(w.shows(Incomplete)) << w.p.screen();
  EXPECT_EQ(w.p.program->wordBase.groupCount, 0) << "nothing of the unreadable file is used";
  w.p.type(KeyBytes::Enter);
  // Readable again: the same base is chosen and used whole.
  w.p.machine.files().setFaultInjector(nullptr);
  w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  w.open(1);
  EXPECT_TRUE(w.shows(ModeChoice)) << w.p.screen();
  EXPECT_EQ(w.p.program->wordBase.byteCount, sampleBase("LECON.VLX").size());
}

// The injector fails every call on the directory, its entry in the parent's listing
// included: the listing that follows the failed change meets the fault too and leaves
// the directory out.
TEST(FileSystemFaults, UnreadableDirectoryKeepsTheListingWhereItWas) {
  WholeProgram w;
  w.p.driveC.write("LECONS/ANIMAUX.VLX", sampleBase("ANIMAUX.VLX"));
  w.p.driveC.write("LECON.VLX", sampleBase("LECON.VLX"));
  w.start();
  ASSERT_EQ(w.entry(0), "»LECONS     ");
  w.p.machine.files().setFaultInjector(
      [](const std::string& path) { return path.find("LECONS") != std::string::npos; });
  w.open(0);
  EXPECT_TRUE(w.shows(DiskError)) << w.p.screen();
  w.p.type(KeyBytes::Enter);
  if (w.shows(DiskError)) w.p.type(KeyBytes::Enter);
  EXPECT_FALSE(w.shows(DiskError)) << "the fault is told at most twice\n" << w.p.screen();
  EXPECT_EQ(w.p.machine.files().currentDirectory(), "C:\\");
  EXPECT_EQ(w.entry(0), "[nouveau]   ") << w.p.screen();
  ASSERT_EQ(w.entry(1), "LECON       ") << w.p.screen();
  // The rest of the directory still works.
  w.open(1);
  EXPECT_TRUE(w.shows(ModeChoice)) << w.p.screen();
}

// As an ordinary user (the tests run as root, who reads anything, so the program runs
// in a child that has given up its privileges): a directory the user may not read is
// not entered. One disk error is told, and the listing stays where it was.
TEST(FileSystemFaults, DirectoryTheUserMayNotReadGivesOneDiskErrorAndTheListingStays) {
  expectAsOrdinaryUser([] {
    bool ok = true;
    auto check = [&ok](bool condition, const std::string& what, const std::string& screen) {
      if (!condition) std::cerr << "failed: " << what << "\n" << screen << "\n";
      ok &= condition;
    };
    WholeProgram w;
    w.p.driveC.write("LECONS/ANIMAUX.VLX", "x");
    w.p.driveC.write("LECON.VLX", sampleBase("LECON.VLX"));
    chmod((w.p.driveC.path() / "LECONS").c_str(), 0);
    w.p.start();
    w.p.type("x");
    w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
    check(w.entry(0) == "»LECONS     ", "the directory is listed", w.p.screen());
    w.open(0);
    check(w.shows(DiskError), "the disk error is told", w.p.screen());
    w.p.type(KeyBytes::Enter);
    check(!w.shows(DiskError), "one Enter answers it: it is told once", w.p.screen());
    check(w.p.machine.files().currentDirectory() == "C:\\", "the current directory stays", w.p.screen());
    check(w.entry(0) == "»LECONS     " && w.entry(2) == "LECON       ", "the root is listed again", w.p.screen());
    chmod((w.p.driveC.path() / "LECONS").c_str(), 0755);
    return ok;
  });
}

// A start directory whose path is too long for the host to open: drive C: is not
// there, and choosing it says so as for any invalid drive.
TEST(FileSystemFaults, DriveWhoseRootPathIsTooLongIsAnInvalidDrive) {
  WholeProgram w;
  w.p.machine.files().setDriveRoot('C', "/" + std::string(5000, 'a'));
  w.p.start();
  w.p.type("x");
  w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  EXPECT_TRUE(w.shows("unité de disque non valide (ENTREE)")) << w.p.screen();
  w.p.type(KeyBytes::Enter);
  EXPECT_FALSE(w.shows("unité de disque non valide")) << w.p.screen();
  // The menu starts again on drive A, and drive D: still works.
  w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  EXPECT_TRUE(w.shows("[nouveau]")) << w.p.screen();
  EXPECT_EQ(w.p.machine.files().currentDirectory(), "D:\\");
}

// Its root missing, the drive's change to the root fails and the drive menu comes back
// as it is after any failed change to a root, on drive A.
TEST(FileSystemFaults, DriveWhoseRootDoesNotExistLeadsBackToTheDriveMenu) {
  WholeProgram w;
  w.p.machine.files().setDriveRoot('D', (w.p.driveD.path() / "gone").string());
  w.p.start();
  w.p.type("x");
  w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  EXPECT_FALSE(w.shows("[nouveau]")) << "a listing of a drive without a root\n" << w.p.screen();
  EXPECT_FALSE(w.shows(DiskError)) << w.p.screen();
  EXPECT_EQ(w.p.attribute(20, 9), 0x0F) << "lecteur A highlighted\n" << w.p.screen();
  // Drive C: still works.
  w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  EXPECT_TRUE(w.shows("[nouveau]")) << w.p.screen();
  EXPECT_EQ(w.p.machine.files().currentDirectory(), "C:\\");
}

TEST(FileSystemFaults, HostNamesOfEveryByteValueAreListedAndChosenSafely) {
  WholeProgram w;
  // One base per byte value a host name can hold ('/' and 0 cannot), its name on either
  // side of the byte; each holds a complete base whose first group names the byte.
  const std::string lesson = sampleBase("ANIMAUX.VLX");
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == '/') continue;
    const std::string name = "b" + std::string(1, static_cast<char>(byte)) + "x.vlx";
    std::ofstream(w.p.driveC.path() / name, std::ios::binary) << lesson;
  }
  w.start();
  // The grid shows the file search's first 70 entries and no more.
  EXPECT_EQ(w.entriesShown(), 71) << w.p.screen();  // "[nouveau]" and 70 bases
  // Every listed entry opens its own host file: the base loads whole.
  for (int k : {1, 2, 35, 70}) {
    SCOPED_TRACE("entry " + std::to_string(k));
    w.open(k);
    ASSERT_TRUE(w.shows(ModeChoice)) << w.p.screen();
    EXPECT_EQ(w.p.program->wordBase.byteCount, lesson.size());
    w.p.type(KeyBytes::Escape);
    w.p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  }
  EXPECT_FALSE(w.p.ended());
}

// The listing of a directory of 10,000 bases keeps its limits and takes a time that
// grows about with the directory (compared with a directory of 1,000; a listing that
// grows with the square of the directory would take about a hundred times as long).
TEST(FileSystemFaults, TenThousandFilesListWithinTheLimitsAndFast) {
  WholeProgram w;
  auto fill = [&](const std::string& directory, int count) {
    std::filesystem::create_directories(w.p.driveC.path() / directory);
    for (int i = 0; i < count; ++i)
      std::ofstream(w.p.driveC.path() / directory / ("Base numero " + std::to_string(i) + ".vlx")) << "x";
  };
  fill("MILLE", 1000);
  fill("DIXMILLE", 10000);
  w.start();
  ASSERT_EQ(w.entry(0), "»DIXMILLE   ");
  auto listingTime = [&](int entry) {
    const auto start = std::chrono::steady_clock::now();
    w.open(entry);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(w.entry(0), "« retour    ");
    EXPECT_EQ(w.entriesShown(), 71) << "« retour, [nouveau] and bases up to 71 entries\n" << w.p.screen();
    w.open(0);  // back up
    return std::chrono::duration<double>(elapsed).count();
  };
  const double thousand = std::max(listingTime(1), 1e-3);
  const double tenThousand = listingTime(0);
  EXPECT_LT(tenThousand, 8.0) << "seconds to list 10,000 files";
  EXPECT_LT(tenThousand / thousand, 40.0) << thousand << " s for 1,000 files, " << tenThousand << " s for 10,000";
}

TEST(FileSystemFaults, BaseOfSeveralMegabytesIsReadToItsFirst32000Bytes) {
  WholeProgram w;
  std::string huge = sampleBase("LECON.VLX");
  while (huge.size() < 5'000'000) huge += huge;
  w.p.driveC.write("ENORME.VLX", huge);
  w.start();
  w.open(1);
  ASSERT_TRUE(w.shows(ModeChoice)) << w.p.screen();
  const WordBase& base = w.p.program->wordBase;
  EXPECT_EQ(base.byteCount, MaxBaseBytes);
  EXPECT_EQ(base.groupCount, MaxGroups);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(base.buffer.data()), MaxBaseBytes), huge.substr(0, MaxBaseBytes));
  EXPECT_EQ(w.p.utf8(10, 25, 4), " 761") << "the group count in the base-name field";
}

}  // namespace
