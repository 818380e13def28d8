// varilexe-base against hostile sources and outputs: control characters in what it
// quotes, outputs that are not plain files, links, read-only files, an interrupted
// write, and sources that would give endless messages.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BaseTool.h"
#include "support/OrdinaryUser.h"

namespace {

namespace fs = std::filesystem;

class BaseOutput : public WordBaseTool {
 protected:
  fs::perms permissions(const std::string& name) const { return fs::status(file(name)).permissions(); }
  std::vector<std::string> namesHere() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Escape sequences, C1 controls and the right-to-left override in headings, groups and
// file names reach the terminal as visible text, never as the bytes themselves.
TEST_F(BaseOutput, QuotedTextShowsControlCharactersVisibly) {
  const std::string escape = "\x1B[?1049h\x1B]0;pwned\x07";
  std::string source = sourceWith(19, "[" + escape + "]");
  source +=
      "[COMPLEMENTS D'OBJET]\nthe \xC2\x9B"
      "31m boy\nthe \xE2\x80\xAE"
      "yob\n";
  const std::string name = "lesson\x1B[2J.txt";
  writeBytes(file(name), source);
  const auto result = base({"compile", name, "OUT.VLX"});
  EXPECT_EQ(result.status, 1);
  for (const std::string raw : {"\x1B", "\x07", "\xC2\x9B", "\xE2\x80\xAE"}) {
    EXPECT_EQ(result.output.find(raw), std::string::npos) << result.output;
  }
  for (const std::string shown :
       {"lesson\\x1B[2J.txt, ligne 19 : erreur : catégorie inconnue [\\x1B[?1049h\\x1B]0;pwned\\x07]",
        "« \\u009B » (U+009B)", "« \\u202E » (U+202E)"}) {
    EXPECT_NE(result.output.find(shown), std::string::npos) << shown << "\n" << result.output;
  }
}

// Only a regular file is replaced; anything else stays as it was, links to it too.
TEST_F(BaseOutput, RefusesOutputsThatAreNotRegularFiles) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  ASSERT_EQ(::mkfifo(file("PIPE.VLX").c_str(), 0644), 0);
  fs::create_directory(file("FOLDER.VLX"));
  fs::create_symlink("PIPE.VLX", file("LINK.VLX"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {"PIPE.VLX", "un tube nommé"}, {"FOLDER.VLX", "un dossier"}, {"LINK.VLX", "un tube nommé"}};
  // As root the test can make a device of its own to aim at (the null device).
  if (::mknod(file("DEVICE.VLX").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    cases.push_back({"DEVICE.VLX", "un périphérique"});
  }
  for (const auto& [output, kind] : cases) {
    SCOPED_TRACE(output);
    const auto result = base({"compile", "lesson.txt", output});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(output + " : erreur : ce n'est pas un fichier ordinaire mais " + kind),
              std::string::npos)
        << result.output;
  }
  EXPECT_TRUE(fs::is_fifo(file("PIPE.VLX")));
  EXPECT_TRUE(fs::is_directory(file("FOLDER.VLX")));
  EXPECT_TRUE(fs::is_symlink(file("LINK.VLX")));
  if (fs::exists(file("DEVICE.VLX"))) {
    EXPECT_TRUE(fs::is_character_file(file("DEVICE.VLX")));
  }
  EXPECT_EQ(namesHere().size(), cases.size() + 1) << "a temporary file was left";
}

// A link is written through: it stays a link, and the file it names gets the base,
// whether it exists or not, relative to the link's own directory.
TEST_F(BaseOutput, WritesThroughSymbolicLinks) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  fs::create_directories(file("bases"));
  fs::create_directories(file("links"));
  writeBytes(file("bases/OLD.VLX"), "old");
  fs::create_symlink("../bases/OLD.VLX", file("links/OLD.VLX"));
  fs::create_symlink("../bases/NEW.VLX", file("links/NEW.VLX"));  // names no file yet
  fs::create_symlink("NEW.VLX", file("links/TWICE.VLX"));         // a link to a link
  for (const std::string link : {"links/OLD.VLX", "links/NEW.VLX", "links/TWICE.VLX"}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(base({"compile", "lesson.txt", link}).status, 0);
    EXPECT_TRUE(fs::is_symlink(file(link)));
  }
  EXPECT_EQ(readBytes(file("bases/OLD.VLX")).size(), 12u * 42);
  EXPECT_EQ(readBytes(file("bases/NEW.VLX")).size(), 12u * 42);
  EXPECT_EQ(std::distance(fs::directory_iterator(file("bases")), {}), 2);
}

constexpr uid_t Nobody = 65534;

// A link is followed only where the kernel's rule for protected links would let the user
// follow it: in a folder that everyone may write and whose sticky bit is set (/tmp),
// only the user's own links and those of the folder's owner. Another user's link there
// could make root replace any file (a stand-in for /etc/passwd here). Every link of a
// chain is checked in its own folder, and so is a link to a folder on the way to the
// output, whatever the kernel's own setting (fs.protected_symlinks).
TEST_F(BaseOutput, FollowsOnlyLinksTheKernelWouldLetTheUserFollow) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user (nobody) for the test";
  struct Case {
    std::string what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  const std::vector<Case> cases = {
      {"nobody's link in root's sticky shared folder", 01777, 0, Nobody, false},
      {"root's own link there", 01777, 0, 0, true},
      {"the link of the folder's owner", 01777, Nobody, Nobody, true},
      {"nobody's link in a shared folder without the sticky bit", 0777, 0, Nobody, true},
      {"nobody's link in a sticky folder only its owner may write", 01755, 0, Nobody, true},
  };
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  fs::create_directories(file("system"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = "shared" + std::to_string(++n);
    const std::string standIn = "system/passwd" + std::to_string(n);
    writeBytes(file(standIn), "root:x:0:0:root:/root:/bin/bash\n");
    fs::create_directories(file(folder));
    ASSERT_EQ(::chown(file(folder).c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(file(folder).c_str(), c.folderMode), 0);
    fs::create_symlink(file(standIn), file(folder + "/LECON.VLX"));
    ASSERT_EQ(::lchown(file(folder + "/LECON.VLX").c_str(), c.linkOwner, c.linkOwner), 0);
    const auto result = base({"compile", "lesson.txt", folder + "/LECON.VLX"});
    EXPECT_TRUE(fs::is_symlink(file(folder + "/LECON.VLX")));
    EXPECT_EQ(std::distance(fs::directory_iterator(file(folder)), {}), 1) << "a temporary file was left";
    if (c.followed) {
      EXPECT_EQ(result.status, 0) << result.output;
      EXPECT_EQ(readBytes(file(standIn)).size(), 12u * 42);
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.output.find(folder + "/LECON.VLX : erreur : lien symbolique d'un autre utilisateur dans un "
                                            "dossier partagé : il n'est pas suivi"),
                std::string::npos)
          << result.output;
      EXPECT_EQ(readBytes(file(standIn)), "root:x:0:0:root:/root:/bin/bash\n");
    }
    // The same link to root's folder, on the way to the output rather than its last part.
    const std::string kept = "system/KEPT" + std::to_string(n) + ".VLX";
    writeBytes(file(kept), "root's base");
    fs::create_directory_symlink(file("system"), file(folder + "/SYSTEM"));
    ASSERT_EQ(::lchown(file(folder + "/SYSTEM").c_str(), c.linkOwner, c.linkOwner), 0);
    const std::string through = folder + "/SYSTEM/./KEPT" + std::to_string(n) + ".VLX";
    const auto viaFolder = base({"compile", "lesson.txt", through});
    if (c.followed) {
      EXPECT_EQ(viaFolder.status, 0) << viaFolder.output;
      EXPECT_EQ(readBytes(file(kept)).size(), 12u * 42);
    } else {
      EXPECT_EQ(viaFolder.status, 1);
      EXPECT_NE(viaFolder.output.find(through + " : erreur : lien symbolique d'un autre utilisateur"),
                std::string::npos)
          << viaFolder.output;
      EXPECT_EQ(readBytes(file(kept)), "root's base");
    }
  }
  // A chain: root's own link in the shared folder leads to nobody's link there.
  fs::create_symlink("LECON.VLX", file("shared1/CHAIN.VLX"));
  const auto chained = base({"compile", "lesson.txt", "shared1/CHAIN.VLX"});
  EXPECT_EQ(chained.status, 1);
  EXPECT_NE(chained.output.find("lien symbolique d'un autre utilisateur"), std::string::npos) << chained.output;
  EXPECT_EQ(readBytes(file("system/passwd1")), "root:x:0:0:root:/root:/bin/bash\n");
  // A chain of folders: root's own link in the shared folder leads to nobody's link there.
  fs::create_directory_symlink("SYSTEM", file("shared1/MINE"));
  const auto chainedFolders = base({"compile", "lesson.txt", "shared1/MINE/KEPT1.VLX"});
  EXPECT_EQ(chainedFolders.status, 1);
  EXPECT_NE(chainedFolders.output.find("lien symbolique d'un autre utilisateur"), std::string::npos)
      << chainedFolders.output;
  EXPECT_EQ(readBytes(file("system/KEPT1.VLX")), "root's base");
  EXPECT_EQ(std::distance(fs::directory_iterator(file("system")), {}), 2 * static_cast<long>(cases.size()));
}

// An ordinary user replaces only the files it may open for writing: another user's
// file stays, even in a folder the user may write and with --force; the user's own
// read-only file is replaced with --force.
TEST_F(BaseOutput, AnOrdinaryUserReplacesOnlyFilesItMayWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user (nobody) for the test";
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  fs::create_directories(file("open"));
  writeBytes(file("open/ROOTS.VLX"), "old");
  writeBytes(file("open/OWN.VLX"), "old");
  fs::permissions(file("open/OWN.VLX"), fs::perms::owner_read);
  ASSERT_EQ(::chown(file("open/OWN.VLX").c_str(), Nobody, Nobody), 0);
  fs::permissions(file("open"), fs::perms::all);
  fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(file("lesson.txt"), fs::perms::owner_read | fs::perms::others_read);
  // The ordinary user runs a copy of the tool in the test's folder, which it can reach
  // wherever the build is (one under /root, for instance, it cannot).
  const fs::path here = dir_.path();
  const std::string tool = (here / "varilexe-base").string();
  fs::copy_file(toolPath("varilexe-base"), tool);
  fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  expectAsOrdinaryUser([&] {
    bool passed = true;
    const auto others = runCommand(tool, {"compile", "--force", "lesson.txt", "open/ROOTS.VLX"}, here);
    if (others.status != 1 ||
        others.output.find("open/ROOTS.VLX : erreur : ce fichier appartient à un autre utilisateur") ==
            std::string::npos) {
      std::fprintf(stderr, "another user's file was not refused: %s\n", others.output.c_str());
      passed = false;
    }
    const auto own = runCommand(tool, {"compile", "lesson.txt", "open/OWN.VLX"}, here);
    if (own.status != 1 || own.output.find("fichier en lecture seule") == std::string::npos) {
      std::fprintf(stderr, "the user's read-only file needed no --force: %s\n", own.output.c_str());
      passed = false;
    }
    const auto forced = runCommand(tool, {"compile", "--force", "lesson.txt", "open/OWN.VLX"}, here);
    if (forced.status != 0) {
      std::fprintf(stderr, "--force did not replace the user's own file: %s\n", forced.output.c_str());
      passed = false;
    }
    return passed;
  });
  EXPECT_EQ(readBytes(file("open/ROOTS.VLX")), "old");
  if (!IsSkipped()) {
    EXPECT_EQ(readBytes(file("open/OWN.VLX")).size(), 12u * 42);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(file("open")), {}), 2) << "a temporary file was left";
}

// A read-only base is protected unless --force says otherwise; the replaced file keeps
// the permissions it had.
TEST_F(BaseOutput, ReadOnlyOutputNeedsForceAndModesAreKept) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  writeBytes(file("LOCKED.VLX"), "old");
  fs::permissions(file("LOCKED.VLX"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto refused = base({"compile", "lesson.txt", "LOCKED.VLX"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("LOCKED.VLX : erreur : fichier en lecture seule : ajoutez --force pour le remplacer"),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(readBytes(file("LOCKED.VLX")), "old");

  ASSERT_EQ(base({"compile", "--force", "lesson.txt", "LOCKED.VLX"}).status, 0);
  EXPECT_EQ(readBytes(file("LOCKED.VLX")).size(), 12u * 42);
  EXPECT_EQ(permissions("LOCKED.VLX"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  writeBytes(file("SHARED.VLX"), "old");
  const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(file("SHARED.VLX"), shared);
  ASSERT_EQ(base({"compile", "lesson.txt", "SHARED.VLX"}).status, 0);
  EXPECT_EQ(permissions("SHARED.VLX"), shared);
  EXPECT_EQ(namesHere(), (std::vector<std::string>{"LOCKED.VLX", "SHARED.VLX", "lesson.txt"}));
}

// Ctrl+C while the base is being written: the tool stops, the old base is whole and no
// temporary file is left beside it.
TEST_F(BaseOutput, InterruptedWriteLeavesTheOldBaseAndNoTemporaryFile) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  writeBytes(file("BASE.VLX"), "old");
  const auto result =
      runCommand("env",
                 {std::string("LD_PRELOAD=") + INTERRUPT_LIBRARY, "ASAN_OPTIONS=verify_asan_link_order=0",
                  toolPath("varilexe-base").string(), "compile", "lesson.txt", "BASE.VLX"},
                 dir_.path());
  EXPECT_NE(result.status, 0) << result.output;
  EXPECT_EQ(readBytes(file("BASE.VLX")), "old");
  EXPECT_EQ(namesHere(), (std::vector<std::string>{"BASE.VLX", "lesson.txt"}));
}

// A line of a million characters, as a group (quoted as an unknown word, where a
// dictionary is installed) or as a heading: its messages quote 200 characters of it.
TEST_F(BaseOutput, MessagesQuoteAtMostTwoHundredCharactersOfTheSource) {
  const std::string million(1000000, 'x');
  const std::string quoted = std::string(200, 'x') + "…";
  const std::vector<std::pair<std::string, bool>> cases = {{sourceWith(2, "the " + million), true},
                                                           {sourceWith(19, "[" + million + "]"), false}};
  for (const auto& [source, quotedByTheDictionary] : cases) {
    writeBytes(file("long.txt"), source);
    const auto result = base({"compile", "long.txt", "LONG.VLX"});
    EXPECT_EQ(result.status, 1);
    if (!quotedByTheDictionary || result.output.find("sans Hunspell") == std::string::npos) {
      EXPECT_NE(result.output.find(quoted), std::string::npos) << result.output.substr(0, 2000);
    }
    EXPECT_EQ(result.output.find(std::string(201, 'x')), std::string::npos);
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 1000u) << line.substr(0, 300);
  }
}

// The output's folder renamed, and a link to another folder put in its place, while the
// base is written: the base still lands in the folder that was checked, found again
// through its descriptor and not by its path, and the link's folder gets nothing.
TEST_F(BaseOutput, AFolderSwappedDuringTheWriteStillGetsTheBase) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  fs::create_directories(file("bases"));
  fs::create_directories(file("elsewhere"));
  writeBytes(file("bases/BASE.VLX"), "old");
  writeBytes(file("elsewhere/BASE.VLX"), "theirs");
  const auto result = runCommand("env",
                                 {std::string("LD_PRELOAD=") + SWAP_LIBRARY, "ASAN_OPTIONS=verify_asan_link_order=0",
                                  "SWAP_FOLDER=" + file("bases").string(), "SWAP_TO=" + file("elsewhere").string(),
                                  toolPath("varilexe-base").string(), "compile", "lesson.txt", "bases/BASE.VLX"},
                                 dir_.path());
  ASSERT_TRUE(fs::is_symlink(file("bases"))) << "the folder was not swapped\n" << result.output;
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(readBytes(file("bases.old/BASE.VLX")).size(), 12u * 42);
  EXPECT_EQ(readBytes(file("elsewhere/BASE.VLX")), "theirs");
  EXPECT_EQ(std::distance(fs::directory_iterator(file("elsewhere")), {}), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(file("bases.old")), {}), 1) << "a temporary file was left";
}

// A message that comes back without end is shown a hundred times and then counted.
TEST_F(BaseOutput, RepeatedMessagesStopAfterAHundred) {
  struct Flood {
    std::string what;
    std::string source;
    std::string counted;
  };
  std::string headings, misspelt, notUtf8, tooLong, twice;
  for (int i = 0; i < 60000; ++i) headings += "[x" + std::to_string(i) + "]\n";
  for (int i = 0; i < 150; ++i) misspelt += std::string("the zqx") + char('a' + i % 10) + "vbn\n";
  for (int i = 0; i < 2000; ++i) notUtf8 += "the b\xF6y\n";
  // Messages of one kind whose words differ from the first digit on are counted together.
  for (int i = 0; i < 150; ++i) tooLong += "the boy with the long red scarf and hat " + std::to_string(i) + "\n";
  for (int i = 0; i < 150; ++i) twice += "the boy\n";
  const std::vector<Flood> floods = {
      {"unknown headings", headings, "59900 autres messages « catégorie inconnue » non affichés"},
      {"unknown words", sourceWith(2, misspelt), "50 autres messages « mot inconnu du dictionnaire » non affichés"},
      {"lines that are not UTF-8", sourceWith(2, notUtf8),
       "1900 autres messages « texte qui n'est pas en UTF-8 » non affichés"},
      {"groups too long", sourceWith(2, tooLong), "50 autres messages « texte trop long » non affichés"},
      {"a group written again and again", sourceWith(2, twice),
       "49 autres messages « groupe écrit deux fois » non affichés"},
  };
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.what);
    writeBytes(file("flood.txt"), flood.source);
    const auto result = base({"compile", "flood.txt", "FLOOD.VLX"});
    EXPECT_NE(result.output.find(flood.counted), std::string::npos) << result.output.substr(0, 2000);
    EXPECT_LT(result.output.size(), 64u * 1024);
  }
}

}  // namespace
