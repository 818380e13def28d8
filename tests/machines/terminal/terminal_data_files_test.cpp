/*
 * Checks where data files are looked for and which copy is read: dataDirectories turns the
 * executable's directory and the XDG settings into an ordered list, and readDataFile takes the
 * file from the first directory of such a list that has it.
 */
#include <gtest/gtest.h>

#include "machines/terminal/TerminalDataFiles.h"
#include "support/ScriptedProgram.h"

namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(TerminalDataFiles, DirectoriesBesideTheExecutableThenXdg) {
  // The entry without a leading slash is dropped, and the home directory goes unused because a
  // data directory is given.
  const Paths found = dataDirectories({"/opt/vx/bin", "/home/ann/data", "/srv/share:relative:/usr/share", "/home/ann"});
  const Paths expected = {"/opt/vx/share/varilexe", "/home/ann/data/varilexe", "/srv/share/varilexe",
                          "/usr/share/varilexe"};
  EXPECT_EQ(found, expected);
}

TEST(TerminalDataFiles, XdgDefaultsWhenUnset) {
  const Paths found = dataDirectories({"", "", "", "/home/ann"});
  const Paths expected = {"/home/ann/.local/share/varilexe", "/usr/local/share/varilexe", "/usr/share/varilexe"};
  EXPECT_EQ(found, expected);
}

TEST(TerminalDataFiles, FirstDirectoryHoldingTheFileWins) {
  TemporaryDirectory root;
  root.write("first/other", "x");
  root.write("second/varilogo", "logo two");
  root.write("third/varilogo", "logo three");
  root.write("second/sub/varilogo", "hidden");
  const Paths directories = {root.path() / "missing", root.path() / "first", root.path() / "second",
                             root.path() / "third"};
  std::string contents;
  ASSERT_TRUE(readDataFile(directories, "varilogo", contents));
  EXPECT_EQ(contents, "logo two");
  // The file exists under second/sub, so what is refused is the slash in the name, not a missing
  // file.
  EXPECT_FALSE(readDataFile(directories, "sub/varilogo", contents));
  EXPECT_FALSE(readDataFile(directories, "..", contents));
  EXPECT_FALSE(readDataFile(directories, "nothing", contents));
}

}  // namespace
