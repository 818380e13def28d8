// The packages as a user gets them: built from this tree by tools/build-deb.sh, checked
// by lintian, installed into this machine with apt-get; the program is then started in
// tmux from another directory, where it must show its logo and the sample bases on
// C:\EXEMPLES, and the browser edition's site is served and driven in headless Chromium.
// Installing into the machine needs root: without it those tests skip. The packages are
// taken off again, and one that was installed before is left alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/ScriptedProgram.h"
#include "terminal/TmuxPane.h"

namespace {

namespace fs = std::filesystem;
using namespace tmux_test;

const fs::path Source = VARILEXE_TEST_SOURCE_DIR;
const fs::path Output = VARILEXE_DEB_DIR;

bool packageInstalled(const std::string& package = "varilexe") {
  return runCommand("dpkg-query -W -f='${Status}' " + package + " 2>/dev/null | grep -q 'install ok installed'")
             .status == 0;
}

// The files of data/ that are examples for learners: every base but the incomplete one,
// and the logo.
std::set<std::string> exampleFiles() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(Source / "data")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "INCOMPLE.VLX" && !name.starts_with(".")) names.insert(name);
  }
  return names;
}

// The package that the debian_package_build test made with tools/build-deb.sh.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    deb_ = built("varilexe_*_*.deb");
    web_deb_ = built("varilexe-web_*_all.deb");
  }

  static std::string built(const std::string& pattern) {
    const CommandResult found = runCommand("ls " + shellQuote(Output.string()) + "/" + pattern);
    EXPECT_EQ(found.status, 0) << "no " << pattern << " in " << Output << ": run the debian_package_build test first";
    return found.out.substr(0, found.out.find('\n'));
  }

  std::string deb_;
  std::string web_deb_;
};

TEST_F(DebianPackage, LintianFindsNoErrorAndNoWarning) {
  ASSERT_EQ(runCommand("command -v lintian").status, 0) << "lintian is missing: tools/install-deps.sh --tests";
  const CommandResult lint =
      runCommand("lintian --fail-on error,warning " + shellQuote(deb_) + " " + shellQuote(web_deb_));
  EXPECT_EQ(lint.status, 0) << lint.out << lint.err;
  EXPECT_EQ(lint.out.find("\nE: "), std::string::npos) << lint.out;
  EXPECT_EQ(lint.out.find("W: "), std::string::npos) << lint.out;
}

TEST_F(DebianPackage, HoldsTheProgramTheBasesBuiltFromTheirSourcesAndItsDesktopFiles) {
  TemporaryDirectory unpacked;
  ASSERT_EQ(runCommand("dpkg-deb -x " + shellQuote(deb_) + " " + shellQuote(unpacked.path().string())).status, 0);
  const fs::path root = unpacked.path();
  for (const char* file :
       {"usr/bin/varilexe", "usr/bin/varilexe-base", "usr/bin/varilexe-terminal", "usr/share/man/fr/man1/varilexe.1.gz",
        "usr/share/man/man1/varilexe.1.gz", "usr/share/man/fr/man1/varilexe-base.1.gz",
        "usr/share/applications/varilexe.desktop", "usr/share/icons/hicolor/scalable/apps/varilexe.svg",
        "usr/share/icons/hicolor/48x48/apps/varilexe.png", "usr/share/icons/hicolor/256x256/apps/varilexe.png",
        "usr/share/metainfo/org.example.varilexe.metainfo.xml", "usr/share/doc/varilexe/copyright",
        "usr/share/doc/varilexe/guide.md", "usr/share/doc/varilexe/images/modes.png"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;

  std::set<std::string> installed;
  for (const auto& entry : fs::directory_iterator(root / "usr/share/varilexe"))
    installed.insert(entry.path().filename().string());
  EXPECT_EQ(installed, exampleFiles());
  for (const auto& name : installed)
    EXPECT_EQ(readWholeFile(root / "usr/share/varilexe" / name), readWholeFile(Source / "data" / name)) << name;

  // Nothing of a build folder of the tree, nor of CMake, slips into the package.
  const CommandResult contents = runCommand("dpkg-deb -c " + shellQuote(deb_));
  for (const char* stray : {"CMake", "build", "obj-", ".o\n", "_test"})
    EXPECT_EQ(contents.out.find(stray), std::string::npos) << stray << "\n" << contents.out;
}

TEST_F(DebianPackage, BuildingLeavesTheTreeAsItWas) {
  for (const char* made : {"debian/.debhelper", "debian/varilexe", "debian/files", "debian/debhelper-build-stamp"})
    EXPECT_FALSE(fs::exists(Source / made)) << made;
  for (const auto& entry : fs::directory_iterator(Source))
    EXPECT_FALSE(entry.path().filename().string().starts_with("obj-")) << entry.path();
  EXPECT_FALSE(fs::exists(Source.parent_path() / fs::path(deb_).filename()));
}

TEST_F(DebianPackage, InstalledWithAptItStartsElsewhereWithItsLogoAndTheExamples) {
  if (geteuid() != 0) GTEST_SKIP() << "installing a package into the machine needs root";
  if (packageInstalled()) GTEST_SKIP() << "a varilexe package is already installed here; the test leaves it alone";
  ASSERT_TRUE(haveTmux()) << "tmux is missing: tools/install-deps.sh --tests";
  const CommandResult install = runCommand(
      "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " + shellQuote(deb_) + " 2>&1");
  struct Purge {
    ~Purge() { runCommand("DEBIAN_FRONTEND=noninteractive apt-get purge -y varilexe 2>&1"); }
  } purge;
  ASSERT_EQ(install.status, 0) << install.out;
  ASSERT_TRUE(packageInstalled());

  TemporaryDirectory home, elsewhere;
  const fs::path status = home.path() / "status";
  TmuxPane pane("cd " + shellQuote(elsewhere.path().string()) +
                " && env LANG=C.UTF-8 HOME=" + shellQuote(home.path().string()) + " /usr/bin/varilexe; echo $? > " +
                shellQuote(status.string()) + "; exec sleep 3600");
  ASSERT_TRUE(pane.waitForText("COMPOSITION DE TEXTES EN ANGLAIS")) << pane.screen().dump();
  ASSERT_TRUE(pane.waitUntilWaiting()) << pane.screen().dump();
  pane.sendKeys("x");
  ASSERT_TRUE(pane.waitForText("lecteur C")) << pane.screen().dump();
  pane.sendKeys("Down Down Enter");
  ASSERT_TRUE(pane.waitForText("»EXEMPLES")) << pane.screen().dump();
  pane.sendKeys("Enter");
  ASSERT_TRUE(pane.waitForText("C:\\EXEMPLES")) << pane.screen().dump();
  const PaneScreen examples = pane.screen();
  for (const auto& name : exampleFiles()) {
    if (!name.ends_with(".VLX")) continue;
    EXPECT_TRUE(examples.contains(name.substr(0, name.size() - 4))) << name << "\n" << examples.dump();
  }
  EXPECT_FALSE(examples.contains("INCOMPLE")) << examples.dump();
  pane.sendKeys("Escape");  // back to the drive menu, then out
  ASSERT_TRUE(pane.waitForText("Choisissez le lecteur")) << pane.screen().dump();
  pane.sendKeys("Escape");
  ASSERT_TRUE(pane.waitForText("Voulez-vous réellement quitter le programme? (O/N)")) << pane.screen().dump();
  pane.sendKeys("O");
  // The shell makes the file before it writes the status into it.
  EXPECT_TRUE(eventually([&] { return !readWholeFile(status).empty(); })) << pane.screen().dump();
  EXPECT_EQ(readWholeFile(status), "0\n");
}

TEST_F(DebianPackage, WebPackageHoldsTheSiteAndDisabledServerSnippets) {
  TemporaryDirectory unpacked;
  ASSERT_EQ(runCommand("dpkg-deb -x " + shellQuote(web_deb_) + " " + shellQuote(unpacked.path().string())).status, 0);
  const fs::path root = unpacked.path();
  const fs::path site = root / "usr/share/varilexe-web";
  for (const char* file : {"index.html", "base.html", "program.js", "program.wasm", "base-tool.wasm",
                           "service-worker.js", "bases/index.txt", "fonts/VarilexeMono.woff2"})
    EXPECT_TRUE(fs::is_regular_file(site / file)) << file;
  EXPECT_FALSE(fs::exists(site / ".varilexe-site"));
  // DejaVu's notice and licence, not the font package's copyright file, which names
  // paths that a visitor of the site does not have.
  const std::string licence = readWholeFile(site / "fonts/LICENCE-DejaVu.txt");
  EXPECT_TRUE(licence.starts_with("DejaVu fonts\n")) << licence;
  EXPECT_NE(licence.find("Bitstream"), std::string::npos);
  EXPECT_EQ(licence.find("debian"), std::string::npos) << licence;

  // The web servers' snippets are there, not enabled: Apache's in conf-available only.
  const std::string apache = readWholeFile(root / "etc/apache2/conf-available/varilexe-web.conf");
  EXPECT_NE(apache.find("Alias /varilexe /usr/share/varilexe-web\n"), std::string::npos) << apache;
  EXPECT_FALSE(fs::exists(root / "etc/apache2/conf-enabled"));
  const std::string nginx = readWholeFile(root / "etc/nginx/snippets/varilexe-web.conf");
  EXPECT_NE(nginx.find("alias /usr/share/varilexe-web/;"), std::string::npos) << nginx;
  EXPECT_FALSE(fs::exists(root / "etc/nginx/sites-enabled"));
}

TEST_F(DebianPackage, WebPackageInstalledWithAptIsServedAndRunsInChromium) {
  if (geteuid() != 0) GTEST_SKIP() << "installing a package into the machine needs root";
  if (packageInstalled("varilexe-web"))
    GTEST_SKIP() << "a varilexe-web package is already installed here; the test leaves it alone";
  const CommandResult install = runCommand(
      "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " + shellQuote(web_deb_) + " 2>&1");
  struct Purge {
    ~Purge() { runCommand("DEBIAN_FRONTEND=noninteractive apt-get purge -y varilexe-web 2>&1"); }
  } purge;
  ASSERT_EQ(install.status, 0) << install.out;
  const CommandResult driven =
      runCommand("bash " + shellQuote((Source / "tests/install/run-installed-site-test.sh").string()) +
                 " /usr/share/varilexe-web 2>&1");
  EXPECT_EQ(driven.status, 0) << driven.out;
  EXPECT_NE(driven.out.find("# pass 2"), std::string::npos) << driven.out;
}

}  // namespace
