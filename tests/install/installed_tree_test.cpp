// The program as a user gets it: the build installed into a prefix of its own, then the
// installed program started in tmux from another directory, where it must find its logo
// and offer the sample bases on drive C: as EXEMPLES.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "support/ScriptedProgram.h"
#include "terminal/TmuxPane.h"

namespace {

namespace fs = std::filesystem;
using namespace tmux_test;
using namespace std::chrono_literals;

// The tests match these texts against the screen as they stand, accents and punctuation included.
const std::string Logo = "COMPOSITION DE TEXTES EN ANGLAIS";
const std::string ChooseDrive = "lecteur C";
const std::string ModeChoice = "Choix du mode de production :";
const std::string QuitQuestion = "Voulez-vous réellement quitter le programme? (O/N)";

// GoogleTest runs the static set-up for this suite and again for InstalledProgram, which inherits
// it. The tree is therefore installed anew for that suite, through the same three static members.
// The non-static directories belong to one test, which starts with fresh ones.
class InstalledTree : public ::testing::Test {
 protected:
  // One installation for every test of the suite.
  static void SetUpTestSuite() {
    prefix_ = new TemporaryDirectory;
    const CommandResult result =
        runCommand(shellQuote(VARILEXE_CMAKE) + " --install " + shellQuote(VARILEXE_TEST_BUILD_DIR) + " --prefix " +
                   shellQuote(prefix_->path().string()));
    // Status and output are only kept here. SetUp turns a failed install into a fatal failure of
    // the test at hand, with CMake's own messages, and GoogleTest then skips the test body.
    installStatus_ = result.status;
    installOutput_ = result.out + result.err;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }

  void SetUp() override { ASSERT_EQ(installStatus_, 0) << installOutput_; }

  // `relative` must not begin with a slash: joining an absolute path would drop the prefix and
  // look at the host's own tree. Call it only between set-up and tear-down of the suite, while
  // prefix_ is not null.
  static fs::path installed(const std::string& relative) { return prefix_->path() / relative; }

  // The installed program, started in `directory` with a home of its own and no data
  // directory of the system's, so that only the installed tree can give it its data.
  std::string programIn(const fs::path& directory) const {
    // If cd fails, && skips the program and echo records cd's non-zero status, so quit() does not
    // take it for a normal end. echo must follow the program directly, as $? holds the status of
    // the last command. The sleep keeps the pane open after the program ends, so that its screen
    // can still be dumped.
    return "cd " + shellQuote(directory.string()) + " && env LANG=C.UTF-8 HOME=" + shellQuote(home.path().string()) +
           " XDG_DATA_HOME=" + shellQuote((home.path() / "nothing").string()) + " XDG_DATA_DIRS=/nonexistent " +
           shellQuote(installed("bin/varilexe").string()) + "; echo $? > " +
           shellQuote((home.path() / "status").string()) + "; exec sleep 3600";
  }

  // Logo, then any key, then drive C: in the drive menu.
  static void openDriveC(TmuxPane& pane) {
    ASSERT_TRUE(pane.waitForText(Logo)) << pane.screen().dump();
    ASSERT_TRUE(pane.waitUntilWaiting()) << pane.screen().dump();
    pane.sendKeys("x");
    ASSERT_TRUE(pane.waitForText(ChooseDrive)) << pane.screen().dump();
    // Nothing is awaited after Enter: what drive C: shows differs between the tests, so the caller
    // waits for its own text.
    pane.sendKeys("Down Down Enter");
  }

  void quit(TmuxPane& pane) const {
    pane.sendKeys("Escape");
    ASSERT_TRUE(pane.waitForText(QuitQuestion)) << pane.screen().dump();
    pane.sendKeys("O");
    // The shell makes the file before it writes the status into it.
    EXPECT_TRUE(eventually([&] { return !readWholeFile(home.path() / "status").empty(); })) << pane.screen().dump();
    EXPECT_EQ(readWholeFile(home.path() / "status"), "0\n");
  }

  TemporaryDirectory home;
  TemporaryDirectory elsewhere;  // where the user starts the program

  static TemporaryDirectory* prefix_;
  static int installStatus_;
  static std::string installOutput_;
};

TemporaryDirectory* InstalledTree::prefix_ = nullptr;
int InstalledTree::installStatus_ = -1;
std::string InstalledTree::installOutput_;

TEST_F(InstalledTree, HoldsTheProgramItsDataManualPagesAndDesktopEntry) {
  for (const char* file : {"bin/varilexe", "bin/varilexe-base", "bin/varilexe-terminal"}) {
    EXPECT_TRUE(fs::is_regular_file(installed(file))) << file;
    EXPECT_EQ(access(installed(file).c_str(), X_OK), 0) << file << " is not executable";
  }
  // The logo and every sample base of data/ but the incomplete one, with its source.
  const fs::path data = fs::path(VARILEXE_TEST_SOURCE_DIR) / "data";
  // The expected names are read from the source tree, so a file added to data/ must be installed
  // too, without a change here. Names that begin with a dot are left out.
  std::set<std::string> expected;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
      expected.insert(entry.path().filename().string());
  // erase returns the number of names removed. Requiring 1 shows that the incomplete base is still
  // in data/, so that its absence from the install is really tested.
  ASSERT_EQ(expected.erase("INCOMPLE.VLX"), 1u) << "the refused base is no example for learners";
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(installed("share/varilexe")))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
  for (const auto& name : expected) {
    EXPECT_EQ(readWholeFile(installed("share/varilexe") / name), readWholeFile(data / name)) << name;
    if (name.ends_with(".VLX")) {
      // "LECON.VLX" has 9 characters; the first 5 are kept and give "LECON.txt".
      const std::string source = name.substr(0, name.size() - 4) + ".txt";
      EXPECT_TRUE(fs::is_regular_file(installed("share/doc/varilexe/exemples") / source)) << source;
    }
  }
  EXPECT_FALSE(fs::exists(installed("share/doc/varilexe/exemples/INCOMPLE.txt")));

  // The newlines around a key make it match a whole line: "\nExec=varilexe-terminal\n" is not
  // found in a TryExec line or in one with arguments. The header has none before it because it may
  // open the file.
  const std::string desktop = readWholeFile(installed("share/applications/varilexe.desktop"));
  // The entry opens its own terminal, at 80 x 25, through the launcher.
  for (const char* line :
       {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=varilexe-terminal\n", "\nTerminal=false\n"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line << "\n" << desktop;
}

TEST_F(InstalledTree, ManualPagesAreFrenchWithEnglishOnesPointingToThemAndFormatWithoutWarnings) {
  ASSERT_EQ(runCommand("command -v groff").status, 0) << "groff is not installed (tools/install-deps.sh installs it)";
  const struct {
    const char* page;
    const char* expected;
  } pages[] = {{"share/man/fr/man1/varilexe.1", "TOUCHES"},
               {"share/man/fr/man1/varilexe-base.1", "FORMAT DU TEXTE SOURCE"},
               {"share/man/man1/varilexe.1", "speaks"},
               {"share/man/man1/varilexe-base.1", "speaks"},
               {"share/man/fr/man1/varilexe-terminal.1", "80 colonnes sur 25"},
               {"share/man/man1/varilexe-terminal.1", "speaks"}};
  for (const auto& page : pages) {
    const std::string path = shellQuote(installed(page.page).string());
    // groff can warn and still exit with 0, so it is the check for an empty stderr that catches
    // warnings. -ww turns them all on and -z drops the formatted page.
    const CommandResult lint = runCommand("LANG=C.UTF-8 groff -man -Tutf8 -K utf8 -ww -z " + path);
    EXPECT_EQ(lint.status, 0) << page.page;
    EXPECT_EQ(lint.err, "") << page.page;
    // The options after -P go to the terminal driver and turn off colour escapes, bold and
    // underlining, which could otherwise put control bytes inside the words searched for.
    const CommandResult text = runCommand("LANG=C.UTF-8 groff -man -Tutf8 -K utf8 -P -cbou " + path);
    EXPECT_NE(text.out.find(page.expected), std::string::npos) << page.page << "\n" << text.out;
  }
}

// The PNG's size, from its header's first chunk.
std::pair<int, int> pngSize(const std::string& png) {
  // A PNG opens with 8 signature bytes, then the first chunk's 4-byte length, its type at 12, the
  // width at 16 and the height at 20, hence the minimum of 24 bytes. Other input gives {0, 0},
  // which matches neither icon size.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int value = 0;
    // The high byte comes first: 00 00 01 00 gives 0, 0, 1, then 256. Without the cast, a byte of
    // 0x80 or more could be negative and set the upper bits.
    for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST_F(InstalledTree, DesktopEntryIconsAndAppStreamMetadataValidate) {
  const std::string desktop = shellQuote(installed("share/applications/varilexe.desktop").string());
  ASSERT_EQ(runCommand("command -v desktop-file-validate").status, 0) << "tools/install-deps.sh --tests";
  const CommandResult entry = runCommand("desktop-file-validate " + desktop);
  EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
  // The validator can print a warning or a hint and still exit with 0, so its output must be empty
  // as well.
  EXPECT_EQ(entry.out + entry.err, "");
  EXPECT_NE(readWholeFile(installed("share/applications/varilexe.desktop")).find("\nIcon=varilexe\n"),
            std::string::npos);

  EXPECT_TRUE(fs::is_regular_file(installed("share/icons/hicolor/scalable/apps/varilexe.svg")));
  for (int size : {48, 256}) {
    const std::string png = readWholeFile(
        installed("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/varilexe.png"));
    EXPECT_EQ(pngSize(png), std::make_pair(size, size)) << size;
  }

  ASSERT_EQ(runCommand("command -v appstreamcli").status, 0) << "tools/install-deps.sh --tests";
  const fs::path metainfo = installed("share/metainfo/org.example.varilexe.metainfo.xml");
  // --no-net keeps the validator from fetching the screenshots, so the result does not depend on a
  // connection; the loop below looks for the pictures in the installed tree instead.
  const CommandResult valid = runCommand("appstreamcli validate --no-net --pedantic " + shellQuote(metainfo.string()));
  EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
  const std::string text = readWholeFile(metainfo);
  for (const char* french : {"<summary xml:lang=\"fr\">", "<p xml:lang=\"fr\">"})
    EXPECT_NE(text.find(french), std::string::npos) << french;
  // The screenshots are pictures of the guide.
  for (std::size_t at = text.find("<image>"); at != std::string::npos; at = text.find("<image>", at + 1)) {
    // "<image>" has 7 characters: with the tag at 100 and its end tag at 150, the address is the
    // 43 characters from 107.
    const std::string url = text.substr(at + 7, text.find("</image>", at) - at - 7);
    const std::string picture = url.substr(url.rfind('/') + 1);
    EXPECT_TRUE(fs::is_regular_file(installed("share/doc/varilexe/images") / picture)) << url;
  }
}

TEST_F(InstalledTree, ToolChecksTheInstalledBasesAndCompilesTheGuidesExample) {
  const std::string tool = shellQuote(installed("bin/varilexe-base").string());
  for (const auto& entry : fs::directory_iterator(installed("share/varilexe"))) {
    if (entry.path().extension() != ".VLX") continue;
    const CommandResult check = runCommand(tool + " check " + shellQuote(entry.path().string()));
    EXPECT_EQ(check.status, 0) << entry.path() << ": " << check.out << check.err;
  }
  // Compiled into the test's own home, since the installed tree is shared by the tests of the
  // suite.
  const fs::path compiled = home.path() / "MABASE.VLX";
  const CommandResult compile =
      runCommand(tool + " compile " + shellQuote(installed("share/doc/varilexe/exemple-base.txt").string()) + " " +
                 shellQuote(compiled.string()));
  EXPECT_EQ(compile.status, 0) << compile.out << compile.err;
  EXPECT_NE(compile.out.find("aucune erreur, 0 avertissement"), std::string::npos) << compile.out << compile.err;
  EXPECT_TRUE(fs::is_regular_file(compiled));
}

TEST_F(InstalledTree, GuideComesWithEveryPictureItShows) {
  const fs::path guide = installed("share/doc/varilexe/guide.md");
  const std::string text = readWholeFile(guide);
  ASSERT_FALSE(text.empty());
  int pictures = 0;
  for (std::size_t at = text.find("](images/"); at != std::string::npos; at = text.find("](images/", at + 1)) {
    const std::size_t end = text.find(')', at);
    ASSERT_NE(end, std::string::npos);
    // Adding 2 skips "](" and keeps "images/": with "](images/a.png)" at 10, the closing bracket
    // is at 24 and the 12 characters from 12 are taken. The path is then resolved from the guide's
    // directory, as a Markdown viewer does.
    const std::string picture = text.substr(at + 2, end - at - 2);
    EXPECT_TRUE(fs::is_regular_file(guide.parent_path() / picture)) << picture;
    ++pictures;
  }
  EXPECT_GE(pictures, 9) << "the main screens";
}

// The installed program itself, in tmux.
class InstalledProgram : public InstalledTree {};

TEST_F(InstalledProgram, StartedElsewhereItShowsItsLogoAndTheSampleBasesAsExemples) {
  ASSERT_TRUE(haveTmux()) << "tmux is not installed (tools/install-deps.sh installs it)";
  elsewhere.write("MIENNE.VLX", "");
  TmuxPane pane(programIn(elsewhere.path()));
  // A failed ASSERT in openDriveC returns only from that function; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(openDriveC(pane));
  ASSERT_TRUE(pane.waitForText("»EXEMPLES")) << pane.screen().dump();
  PaneScreen root = pane.screen();
  EXPECT_EQ(root.text(2, 4, 10), "»EXEMPLES ") << root.dump();
  EXPECT_TRUE(root.contains("MIENNE")) << root.dump();

  pane.sendKeys("Enter");
  ASSERT_TRUE(pane.waitForText("LECON")) << pane.screen().dump();
  PaneScreen examples = pane.screen();
  EXPECT_TRUE(examples.contains("ANIMAUX")) << examples.dump();
  EXPECT_TRUE(examples.contains("« retour")) << examples.dump();
  EXPECT_TRUE(examples.contains("C:\\EXEMPLES")) << examples.dump();
  EXPECT_FALSE(examples.contains("INCOMPLE")) << examples.dump();

  pane.sendKeys("Enter");  // « retour
  ASSERT_TRUE(pane.waitForText("MIENNE")) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains("LECON")) << pane.screen().dump();

  pane.sendKeys("Enter");                    // »EXEMPLES again
  ASSERT_TRUE(pane.waitForText("ANIMAUX"));  // « retour, [nouveau], ANIMAUX, ECOLE, LECON
  // Four steps from « retour, the first entry, reach LECON, the fifth. One more sample base
  // sorting before LECON would need one more step.
  pane.sendKeys("Right Right Right Right Enter");
  ASSERT_TRUE(pane.waitForText(ModeChoice)) << pane.screen().dump();
  EXPECT_EQ(pane.screen().text(2, 25, 5), "LECON") << pane.screen().dump();
  pane.sendKeys("Escape");
  ASSERT_TRUE(pane.waitForText(ChooseDrive)) << pane.screen().dump();
  quit(pane);
}

TEST_F(InstalledProgram, StartedInItsDataDirectoryItListsTheBasesWithoutExemples) {
  ASSERT_TRUE(haveTmux()) << "tmux is not installed (tools/install-deps.sh installs it)";
  // The program starts in the directory of the sample bases itself, so they stand in the root of
  // C: and no separate EXEMPLES is expected.
  TmuxPane pane(programIn(installed("share/varilexe")));
  ASSERT_NO_FATAL_FAILURE(openDriveC(pane));
  ASSERT_TRUE(pane.waitForText("LECON")) << pane.screen().dump();
  EXPECT_TRUE(pane.screen().contains("ANIMAUX"));
  EXPECT_FALSE(pane.screen().contains("EXEMPLES")) << pane.screen().dump();
  pane.sendKeys("Escape");
  ASSERT_TRUE(pane.waitForText(ChooseDrive)) << pane.screen().dump();
  quit(pane);
}

}  // namespace
