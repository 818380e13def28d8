/*
 * Checks the DOS view of host directories: drive selection, 8.3 names and their aliases,
 * attributes, path walking, handles and device errors. A fixture gives drives C: and D: a
 * temporary directory each and counts the calls to the critical-error handler. Tests put files on
 * the host side, act through the DOS calls, and compare listings, contents, error codes and that
 * count. The count separates an ordinary refusal, which leaves it alone, from a device error,
 * which adds one. Faults come from an injector that is given host paths, except for one real read
 * error taken from /proc.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/DosListing.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosName.h"
#include "support/ScriptedProgram.h"

namespace {

namespace fs = std::filesystem;

// The member order matters: files comes last, so the directories and the counter exist before it
// is built and outlive it. The handler captures this and writes to criticalErrors.
class DosFileSystemTest : public ::testing::Test {
 protected:
  DosFileSystemTest() : files([this] { ++criticalErrors; }) {
    files.setDriveRoot('C', c.path().string());
    files.setDriveRoot('D', d.path().string());
    files.selectDrive('C');
  }

  std::vector<Listed> list(const std::string& pattern, uint8_t mask) { return listDirectory(files, pattern, mask); }

  // The leading :: is needed: inside the class the plain name finds this one-argument member and
  // hides the helper that takes the file system.
  std::string contentsOf(const std::string& name) { return ::contentsOf(files, name); }

  void makeDirectory(const std::string& relative) { fs::create_directories(c.path() / relative); }

  TemporaryDirectory c;
  TemporaryDirectory d;
  int criticalErrors = 0;
  DosFileSystem files;
};

TEST_F(DosFileSystemTest, OnlyDrivesWithARootCanBeSelected) {
  EXPECT_EQ(files.currentDirectory(), "C:\\");
  // Selecting a drive without a root reports nothing and keeps the current drive, so the check
  // reads the drive back.
  for (char missing : {'A', 'B', 'E'}) {
    files.selectDrive(missing);
    EXPECT_EQ(files.currentDrive(), 'C') << missing;
  }
  files.selectDrive('d');
  EXPECT_EQ(files.currentDrive(), 'D');
  EXPECT_EQ(files.currentDirectory(), "D:\\");
  EXPECT_EQ(files.changeDirectory("A:\\"), DosError::InvalidDrive);

  // A root that the host does not have: the drive is there but its root cannot be reached.
  files.setDriveRoot('D', (c.path() / "gone").string());
  files.selectDrive('D');
  // D: is known here, so the answer is PathNotFound and not the InvalidDrive that A: gives above.
  EXPECT_EQ(files.changeDirectory("D:\\"), DosError::PathNotFound);
  DosDirectoryEntry entry;
  EXPECT_NE(files.findFirst("*.*", DosAttribute::All, entry), DosError::None);
  int handle = -1;
  EXPECT_NE(files.openFile("X.VLX", handle), DosError::None);
  // A missing root is an ordinary error, not a device error, so the handler stays silent.
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosFileSystemTest, ListsSortedDosNamesWithTheirAttributes) {
  c.write("lecon.vlx", "L");
  c.write("Long Lesson File.vlx", "F");
  c.write("README", "R");
  c.write("notes.txt", "N");
  c.write(".secret.vlx", "S");
  makeDirectory("data");
  makeDirectory("Old Stuff");
  makeDirectory(".cache");
  mkfifo((c.path() / "pipe.vlx").c_str(), 0644);
  const fs::path locked = c.write("locked.vlx", "K");
  fs::permissions(locked, fs::perms::owner_read);
  // Root may write whatever the mode says, so the expected attribute depends on who runs the test:
  // 0x20 (archive) when writing is allowed, 0x21 (archive and read-only) otherwise.
  const int lockedAttribute = access(locked.c_str(), W_OK) == 0 ? 0x20 : 0x21;

  // The Directory mask adds directories to the plain files but no hidden entries, so .secret.vlx
  // and .cache are absent. The pipe is neither a file nor a directory and appears under no mask.
  // "Old Stuff" loses its space, keeps six characters and becomes OLDSTU~1.
  EXPECT_EQ(list("*.*", DosAttribute::Directory), (std::vector<Listed>{{"DATA", 0x10},
                                                                       {"LECON.VLX", 0x20},
                                                                       {"LOCKED.VLX", lockedAttribute},
                                                                       {"LONGLE~1.VLX", 0x20},
                                                                       {"NOTES.TXT", 0x20},
                                                                       {"OLDSTU~1", 0x10},
                                                                       {"README", 0x20}}));
  // The leading dot makes the host file hidden: 0x22 is archive (0x20) plus hidden (0x02). The dot
  // cannot stay in a DOS name, hence the alias SECRET~1.VLX.
  EXPECT_EQ(list("*.vlx", DosAttribute::All),
            (std::vector<Listed>{
                {"LECON.VLX", 0x20}, {"LOCKED.VLX", lockedAttribute}, {"LONGLE~1.VLX", 0x20}, {"SECRET~1.VLX", 0x22}}));
  // Without a dot the pattern matches only names that have no extension. DATA and OLDSTU~1 have
  // none either, but mask 0 leaves directories out.
  EXPECT_EQ(list("*", 0), (std::vector<Listed>{{"README", 0x20}}));
  // Seven entries from the first listing plus two hidden ones; the root has no "." or "..", and
  // the pipe is not counted.
  EXPECT_EQ(list("*.*", DosAttribute::All).size(), 9u);  // with the hidden file and directory
  EXPECT_EQ(list("*.DOC", DosAttribute::All), std::vector<Listed>{});
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosFileSystemTest, SubdirectoriesListDotEntriesFirst) {
  c.write("data/b.vlx", "");
  c.write("data/a.vlx", "");
  makeDirectory("data/sub");
  ASSERT_EQ(files.changeDirectory("DATA"), DosError::None);
  EXPECT_EQ(list("*.*", DosAttribute::Directory),
            (std::vector<Listed>{{".", 0x10}, {"..", 0x10}, {"A.VLX", 0x20}, {"B.VLX", 0x20}, {"SUB", 0x10}}));
  // The dot entries must match the pattern like other names, so "*.VLX" drops them even under the
  // All mask.
  EXPECT_EQ(list("*.VLX", DosAttribute::All), (std::vector<Listed>{{"A.VLX", 0x20}, {"B.VLX", 0x20}}));
  // A pattern may name another directory; the current one stays.
  c.write("top.vlx", "");
  EXPECT_EQ(list("C:\\*.VLX", DosAttribute::All), (std::vector<Listed>{{"TOP.VLX", 0x20}}));
  // An empty subdirectory is not an empty listing: the two dot entries remain.
  EXPECT_EQ(list("\\DATA\\SUB\\*.*", DosAttribute::Directory), (std::vector<Listed>{{".", 0x10}, {"..", 0x10}}));
  EXPECT_EQ(files.currentDirectory(), "C:\\DATA");
}

TEST_F(DosFileSystemTest, NamesAndAliasesOpenTheirOwnHostFiles) {
  c.write("lecon.vlx", "plain");
  c.write("Long Lesson File.vlx", "long");
  c.write("Long Lesson Other.vlx", "other");
  c.write("\xC3\xA9t\xC3\xA9.vlx", "accents");
  c.write("na\xC3\xAFve\xE2\x82\xAC.vlx", "euro");
  c.write("\xC3\xA9l\xC3\xA8ve.vlx", "pupil");  // élève
  c.write("Old Stuff/inside.vlx", "deeper");
  // Host names are UTF-8 and DOS names use code page 437, in upper case. That page has É (0x90)
  // but neither È nor Ï, so è and ï become plain E and I. The euro sign has no place in it, so
  // that name needs an alias, NAIVE~1. Bytes sort as unsigned, which puts 0x90 after the ASCII
  // letters.
  ASSERT_EQ(list("*.VLX", DosAttribute::All), (std::vector<Listed>{{"LECON.VLX", 0x20},
                                                                   {"LONGLE~1.VLX", 0x20},
                                                                   {"LONGLE~2.VLX", 0x20},
                                                                   {"NAIVE~1.VLX", 0x20},
                                                                   {"\x90LEVE.VLX", 0x20},
                                                                   {"\x90T\x90.VLX", 0x20}}));
  // Names are folded before they are compared, so 0x82 (é) finds 0x90 (É). ELEVE.VLX fails because
  // É is a letter of its own, not an E. A long host name does not open its file; only the alias
  // does.
  const std::vector<std::pair<std::string, std::string>> opens = {
      {"LECON.VLX", "plain"},       {"lecon.vlx", "plain"},       {"LONGLE~1.VLX", "long"},
      {"longle~2.vlx", "other"},    {"\x90T\x90.VLX", "accents"}, {"\x82t\x82.vlx", "accents"},
      {"NAIVE~1.VLX", "euro"},      {"na\x8Bve~1.vlx", "euro"},   {"\x82l\x8Ave.vlx", "pupil"},
      {"\x90LEVE.VLX", "pupil"},    {"ELEVE.VLX", "<error 2>"},   {"Long Lesson File.vlx", "<error 2>"},
      {"MISSING.VLX", "<error 2>"}, {"LECON", "<error 2>"},
  };
  for (const auto& [name, contents] : opens) EXPECT_EQ(contentsOf(name), contents) << name;

  ASSERT_EQ(files.changeDirectory("oldstu~1"), DosError::None);
  EXPECT_EQ(files.currentDirectory(), "C:\\OLDSTU~1");
  EXPECT_EQ(contentsOf("INSIDE.VLX"), "deeper");
  // The host path carries the real spelling of the directory and file, not the alias or the case
  // that was typed.
  EXPECT_EQ(files.hostPathOf("inside.vlx"), (c.path() / "Old Stuff" / "inside.vlx").string());
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosFileSystemTest, HostNamesWithEveryByteValueGetDistinctNamesThatOpenThem) {
  // Zero and '/' cannot occur in a host file name, which leaves 255 - 1 = 254 names. Each file
  // holds the byte that its name ends in, so its contents tell which file was opened. Pairs such
  // as "fA" and "fa" are the same once in upper case and still need distinct DOS names.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == '/') continue;
    std::ofstream(c.path() / (std::string("f") + static_cast<char>(byte)), std::ios::binary) << static_cast<char>(byte);
  }
  const std::vector<Listed> listed = list("*.*", DosAttribute::All);
  ASSERT_EQ(listed.size(), 254u);
  std::set<std::string> contents;
  for (const Listed& entry : listed) {
    EXPECT_TRUE(isDosName(entry.name)) << entry;
    const std::string read = contentsOf(entry.name);
    // An error text such as "<error 2>" is longer than one byte, so this also catches a name that
    // does not open.
    ASSERT_EQ(read.size(), 1u) << entry;
    contents.insert(read);
  }
  EXPECT_EQ(contents.size(), 254u);  // every name opened its own file
}

struct ChangeCase {
  // Starting directory below C:'s root; a single backslash means the root itself.
  std::string from;
  std::string path;
  DosError error;
  // Current directory expected afterwards; after an error it is still the starting one.
  std::string after;
};

TEST_F(DosFileSystemTest, ChangeDirectoryStaysInsideTheDrive) {
  makeDirectory("data/sub/x");
  makeDirectory("Old Stuff");
  c.write("README", "");
  fs::create_directory_symlink("/", c.path() / "escape");
  fs::create_directory_symlink(c.path() / "data", c.path() / "inside");
  // Relative to data, the first ".." reaches the drive's root and the other two climb out of it.
  fs::create_directory_symlink("../../..", c.path() / "data" / "up");
  // Going above the root is an error, even when later components would come back down, as in
  // "..\..\DATA" from DATA. The string built with length 5 keeps its zero byte, so it must not
  // pass for "DATA".
  const std::vector<ChangeCase> cases = {
      {"\\", "DATA", DosError::None, "C:\\DATA"},
      {"\\", "C:\\DATA\\SUB", DosError::None, "C:\\DATA\\SUB"},
      {"\\", "data\\sub\\x", DosError::None, "C:\\DATA\\SUB\\X"},
      {"\\", "c:data\\", DosError::None, "C:\\DATA"},
      {"\\", "OLDSTU~1", DosError::None, "C:\\OLDSTU~1"},
      {"DATA\\SUB", "\\DATA", DosError::None, "C:\\DATA"},
      {"DATA\\SUB", "..", DosError::None, "C:\\DATA"},
      {"DATA\\SUB", "..\\..", DosError::None, "C:\\"},
      {"DATA\\SUB", "..\\SUB\\.\\X", DosError::None, "C:\\DATA\\SUB\\X"},
      {"DATA\\SUB", "C:\\", DosError::None, "C:\\"},
      {"\\", "..", DosError::PathNotFound, "C:\\"},
      {"DATA", "..\\..\\DATA", DosError::PathNotFound, "C:\\DATA"},
      {"DATA", "MISSING", DosError::PathNotFound, "C:\\DATA"},
      {"\\", "README", DosError::PathNotFound, "C:\\"},
      {"\\", "DATA/SUB", DosError::PathNotFound, "C:\\"},
      {"\\", "../..", DosError::PathNotFound, "C:\\"},
      {"\\", std::string("DATA\0", 5), DosError::PathNotFound, "C:\\"},
      {"\\", "DATA\\\\SUB", DosError::PathNotFound, "C:\\"},
      {"\\", "Old Stuff", DosError::PathNotFound, "C:\\"},
      {"\\", "ESCAPE", DosError::PathNotFound, "C:\\"},
      {"DATA", "UP", DosError::PathNotFound, "C:\\DATA"},
      {"\\", "INSIDE", DosError::None, "C:\\INSIDE"},
      {"INSIDE", "..", DosError::None, "C:\\"},  // ".." goes back the way it came
      {"\\", "E:\\", DosError::InvalidDrive, "C:\\"},
  };
  for (const ChangeCase& change : cases) {
    // Drops one leading backslash: "\" gives "C:\" and "DATA\SUB" gives "C:\DATA\SUB". An absolute
    // start keeps a case independent of where the one before it ended.
    const std::string start = "C:\\" + change.from.substr(change.from[0] == '\\');
    ASSERT_EQ(files.changeDirectory(start), DosError::None) << start;
    EXPECT_EQ(files.changeDirectory(change.path), change.error) << start << " then " << change.path;
    EXPECT_EQ(files.currentDirectory(), change.after) << start << " then " << change.path;
  }
  // The last case ends in the root, so this lists it: the link that stays inside shows as a
  // directory, and ESCAPE is missing altogether.
  EXPECT_EQ(list("*.*", DosAttribute::Directory),
            (std::vector<Listed>{{"DATA", 0x10}, {"INSIDE", 0x10}, {"OLDSTU~1", 0x10}, {"README", 0x20}}));
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosFileSystemTest, EachDriveKeepsItsOwnCurrentDirectory) {
  makeDirectory("data");
  fs::create_directories(d.path() / "work");
  ASSERT_EQ(files.changeDirectory("DATA"), DosError::None);
  ASSERT_EQ(files.changeDirectory("D:\\WORK"), DosError::None);
  // Changing D:'s directory by its full path does not select D:, so the current directory is still
  // C:'s.
  EXPECT_EQ(files.currentDirectory(), "C:\\DATA");
  files.selectDrive('D');
  EXPECT_EQ(files.currentDirectory(), "D:\\WORK");
}

TEST_F(DosFileSystemTest, TheParentPathLeadsBackToTheSameDirectoryWhenAliasesShift) {
  c.write("Long dir B/b.vlx", "");
  ASSERT_EQ(files.changeDirectory("LONGDI~1"), DosError::None);
  // A new name sorted before it takes its alias in a fresh reading.
  c.write("Long dir A/a.vlx", "");
  // "Long dir A" sorts first and takes LONGDI~1, which moves "Long dir B" to LONGDI~2 in this
  // listing.
  ASSERT_EQ(list("C:\\*.*", DosAttribute::Directory), (std::vector<Listed>{{"LONGDI~1", 0x10}, {"LONGDI~2", 0x10}}));
  ASSERT_EQ(files.changeDirectory("C:\\LONGDI~1"), DosError::None);
  // B.VLX proves that the path already entered still means "Long dir B"; by the new numbering it
  // would list A.VLX.
  EXPECT_EQ(list("*.VLX", DosAttribute::All), (std::vector<Listed>{{"B.VLX", 0x20}}));
}

TEST_F(DosFileSystemTest, CurrentPathsStayWithinSeventyNineCharacters) {
  std::string path;
  for (int depth = 1; depth <= 6; ++depth) {
    path += "/ABCDEFGH.IJ" + std::to_string(depth);
    // The leading slash must go: joining an absolute path would replace the temporary directory
    // instead of extending it.
    makeDirectory(path.substr(1));
  }
  for (int depth = 1; depth <= 5; ++depth)
    ASSERT_EQ(files.changeDirectory("ABCDEFGH.IJ" + std::to_string(depth)), DosError::None);
  // "C:\" is 3 characters, five names of 12 make 60, and 4 separators bring it to 67. A sixth name
  // would add 13 and give 80, one over the limit.
  EXPECT_EQ(files.currentDirectory().size(), 3u + 5 * 12 + 4);
  EXPECT_EQ(files.changeDirectory("ABCDEFGH.IJ6"), DosError::PathNotFound);
  EXPECT_EQ(files.currentDirectory().size(), 67u);
}

TEST_F(DosFileSystemTest, OpensOnlyPlainFilesOfTheCurrentDirectory) {
  c.write("data/inner.vlx", "inner");
  c.write("top.vlx", "top");
  makeDirectory("base.vlx");
  mkfifo((c.path() / "pipe.vlx").c_str(), 0644);
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (c.path() / "sock.vlx").string();
  // The strict comparison leaves room for the terminating zero, which the copy below does not
  // write; it comes from the zeroed address.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const fs::path outside = d.write("outside.vlx", "outside");
  fs::create_symlink(outside, c.path() / "link.vlx");
  fs::create_symlink(c.path() / "top.vlx", c.path() / "near.vlx");
  ASSERT_EQ(files.changeDirectory("DATA"), DosError::None);
  // TOP.VLX exists in the parent and INNER.VLX here, so these fail because of their form and not
  // for want of a file. The length 10 keeps the zero byte that a C string would lose.
  const std::vector<std::string> refused = {"..\\TOP.VLX",
                                            "../top.vlx",
                                            "\\TOP.VLX",
                                            "C:TOP.VLX",
                                            "C:\\TOP.VLX",
                                            "INNER.VLX\x01",
                                            std::string("INNER.VLX\0", 10),
                                            "*.VLX",
                                            ""};
  for (const std::string& name : refused) EXPECT_EQ(contentsOf(name), "<error 2>") << name;
  EXPECT_EQ(contentsOf("INNER.VLX"), "inner");

  ASSERT_EQ(files.changeDirectory(".."), DosError::None);
  EXPECT_EQ(contentsOf("NEAR.VLX"), "top");
  EXPECT_EQ(contentsOf("LINK.VLX"), "<error 2>");  // leads outside the drive
  // A directory or a pipe named like a base gives no base, and no disk error.
  EXPECT_EQ(contentsOf("BASE.VLX"), "<error 5>");
  // Opening a pipe for reading normally waits for a writer, and there is none here: the refusal
  // must come without blocking.
  EXPECT_EQ(contentsOf("PIPE.VLX"), "<error 5>");
  EXPECT_EQ(contentsOf("SOCK.VLX"), "<error 5>");
  close(socketFd);
  // The pipe, the socket and the link that leads outside are left out; the link that stays inside
  // lists as the plain file it leads to.
  EXPECT_EQ(list("*.VLX", DosAttribute::All),
            (std::vector<Listed>{{"BASE.VLX", 0x10}, {"NEAR.VLX", 0x20}, {"TOP.VLX", 0x20}}));
  EXPECT_EQ(criticalErrors, 0);
}

TEST_F(DosFileSystemTest, HandlesItDidNotGiveAreLeftAlone) {
  // A descriptor that is really open but did not come from openFile; closing or reading it by
  // number would touch something that belongs to others.
  const int other = dup(STDERR_FILENO);
  ASSERT_GE(other, 0);
  files.closeFile(other);
  EXPECT_NE(fcntl(other, F_GETFD), -1);
  uint8_t byte = 0;
  // Starts at 1 so that the check below shows the failed read setting it to 0.
  std::size_t got = 1;
  EXPECT_EQ(files.readFile(other, &byte, 1, got), DosError::InvalidHandle);
  EXPECT_EQ(got, 0u);
  close(other);

  c.write("a.vlx", "a");
  int handle = -1;
  ASSERT_EQ(files.openFile("A.VLX", handle), DosError::None);
  // The handle is a host descriptor, and it must not be inherited by a program started with exec.
  EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
  files.closeFile(handle);
  // Once closed, the number is no longer accepted, although the host may give it out again.
  EXPECT_EQ(files.readFile(handle, &byte, 1, got), DosError::InvalidHandle);
}

// Each call meets a device error on the path that the injector accepts.
struct FaultCase {
  std::string name;
  std::string faultyPath;  // relative to drive C:'s root, "" for the root
  // Takes the file system as an argument, so that the same call can run with the fault and again
  // without it.
  std::function<DosError(DosFileSystem&)> call;
};

TEST_F(DosFileSystemTest, DeviceErrorsTellTheHandlerOnceAndFail) {
  c.write("data/sub/a.vlx", "a");
  c.write("data/b.vlx", "b");
  c.write("lecon.vlx", "lecon");
  const auto findFirst = [](const std::string& pattern) {
    // The pattern is captured by value because the call runs long after the factory's argument is
    // gone.
    return [pattern](DosFileSystem& faulty) {
      DosDirectoryEntry entry;
      return faulty.findFirst(pattern, DosAttribute::All, entry);
    };
  };
  const auto changeTo = [](const std::string& path) {
    return [path](DosFileSystem& faulty) { return faulty.changeDirectory(path); };
  };
  const auto open = [](DosFileSystem& faulty) {
    int handle = -1;
    return faulty.openFile("LECON.VLX", handle);
  };
  const std::vector<FaultCase> cases = {
      {"search of the current directory", "", findFirst("*.*")},
      {"search meeting the faulty entry", "lecon.vlx", findFirst("*.VLX")},
      {"search of a named directory", "data", findFirst("\\DATA\\*.*")},
      {"change to the root", "", changeTo("C:\\")},
      {"change into a directory", "data", changeTo("DATA")},
      {"change through a faulty directory", "data", changeTo("DATA\\SUB")},
      {"change below a faulty directory", "data/sub", changeTo("\\DATA\\SUB")},
      {"open in a faulty directory", "", open},
      {"open of a faulty file", "lecon.vlx", open},
  };
  for (const FaultCase& fault : cases) {
    // Joining an empty path would add a trailing slash, and the injector's exact comparison would
    // then never match the root.
    const std::string faulty = fault.faultyPath.empty() ? c.path().string() : (c.path() / fault.faultyPath).string();
    files.setFaultInjector([faulty](const std::string& host) { return host == faulty; });
    criticalErrors = 0;
    EXPECT_EQ(fault.call(files), DosError::Failed) << fault.name;
    EXPECT_EQ(criticalErrors, 1) << fault.name;
    EXPECT_EQ(files.currentDirectory(), "C:\\") << fault.name;
    files.setFaultInjector(nullptr);
    // The same call now succeeds, which shows that the fault alone made it fail and that the
    // failure was not remembered.
    EXPECT_EQ(fault.call(files), DosError::None) << fault.name << ", once the device is back";
    EXPECT_EQ(criticalErrors, 1) << fault.name;
    // A successful change has moved into a subdirectory; the next case uses relative names and
    // expects to start in the root.
    ASSERT_EQ(files.changeDirectory("C:\\"), DosError::None);
  }
}

TEST_F(DosFileSystemTest, DeviceErrorsInTheMiddleOfAListingOrAReadFail) {
  c.write("a.vlx", "a");
  c.write("b.vlx", "b");
  c.write("c.vlx", "c");
  const std::string faultyEntry = (c.path() / "b.vlx").string();
  files.setFaultInjector([faultyEntry](const std::string& host) { return host == faultyEntry; });
  DosDirectoryEntry entry;
  // The first search succeeds although b.vlx is faulty: an entry's fault shows only when the
  // search reaches it.
  ASSERT_EQ(files.findFirst("*.VLX", DosAttribute::All, entry), DosError::None);
  EXPECT_EQ(entry.name, "A.VLX");
  EXPECT_EQ(files.findNext(entry), DosError::Failed);
  EXPECT_EQ(criticalErrors, 1);
  EXPECT_EQ(files.findNext(entry), DosError::NoMoreFiles);  // the search is over
  EXPECT_EQ(criticalErrors, 1);

  // The directory going away between two entries.
  files.setFaultInjector(nullptr);
  ASSERT_EQ(files.findFirst("*.VLX", DosAttribute::All, entry), DosError::None);
  const std::string directory = c.path().string();
  files.setFaultInjector([directory](const std::string& host) { return host == directory; });
  // The directory is checked again at each step, so a search that began well can still fail.
  EXPECT_EQ(files.findNext(entry), DosError::Failed);
  EXPECT_EQ(criticalErrors, 2);

  files.setFaultInjector(nullptr);
  int handle = -1;
  ASSERT_EQ(files.openFile("A.VLX", handle), DosError::None);
  files.setFaultInjector([](const std::string&) { return true; });
  uint8_t buffer[4];
  std::size_t got = 7;
  EXPECT_EQ(files.readFile(handle, buffer, sizeof buffer, got), DosError::Failed);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(criticalErrors, 3);
  files.closeFile(handle);
  // Every path failing at once still tells the handler only once per call.
  EXPECT_EQ(files.changeDirectory("\\"), DosError::Failed);
  // Three errors before, one for this call: closing the handle while every path was failing told
  // the handler nothing.
  EXPECT_EQ(criticalErrors, 4);
}

TEST_F(DosFileSystemTest, AHostReadErrorIsADeviceError) {
  // Reading a process's memory at address 0 fails with EIO.
  files.setDriveRoot('D', "/proc/self");
  files.selectDrive('D');
  ASSERT_EQ(files.changeDirectory("D:\\"), DosError::None);
  int handle = -1;
  // The open succeeds; the host's error comes only with the read and must be reported there like
  // an injected fault.
  ASSERT_EQ(files.openFile("MEM", handle), DosError::None);
  uint8_t byte = 0;
  std::size_t got = 0;
  EXPECT_EQ(files.readFile(handle, &byte, 1, got), DosError::Failed);
  EXPECT_EQ(criticalErrors, 1);
  files.closeFile(handle);
}

TEST_F(DosFileSystemTest, TenThousandFilesListWithDistinctNamesThatOpenThem) {
  constexpr int Count = 10000;
  for (int i = 0; i < Count; ++i) {
    const std::string number = std::to_string(i);
    // Padding to five digits makes host-name order the numeric order: 7 gives "00007". The
    // temporary stream closes at the end of the statement, so the file is written out and no
    // descriptors pile up.
    std::ofstream(c.path() / ("Lesson number " + std::string(5 - number.size(), '0') + number + ".vlx")) << number;
  }
  const std::vector<Listed> listed = list("*.VLX", DosAttribute::All);
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(Count));
  std::set<std::string> names;
  for (const Listed& entry : listed) {
    ASSERT_TRUE(isDosName(entry.name)) << entry;
    names.insert(entry.name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(Count));
  // Aliases are numbered in host-name order.
  EXPECT_EQ(contentsOf("LESSON~1.VLX"), "0");
  // File i gets number i + 1, so alias 10 holds "9". The stem gives up a letter for each further
  // digit to stay within eight characters, down to LE~10000.
  EXPECT_EQ(contentsOf("LESSO~10.VLX"), "9");
  EXPECT_EQ(contentsOf("LESS~100.VLX"), "99");
  EXPECT_EQ(contentsOf("LES~1000.VLX"), "999");
  EXPECT_EQ(contentsOf("LE~10000.VLX"), "9999");
}

}  // namespace
