// The packages as a user gets them: built from this tree by tools/build-deb.sh, checked
// by lintian, installed into this machine with apt-get; the program is then started in
// tmux from another directory, where it must show its logo and the sample bases on
// C:\EXEMPLES, and the browser edition's site, with a school's base of its own, is
// served by Apache and nginx and driven in headless Chromium, through a reinstall, an
// upgrade, a removal and a purge.
// Installing into the machine needs root: without it those tests skip. The packages are
// taken off again, and one that was installed before is left alone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
  // The school's command, and the list of hidden samples, which stays the school's.
  EXPECT_TRUE(fs::is_regular_file(root / "usr/sbin/varilexe-web-bases"));
  const CommandResult conffiles =
      runCommand("dpkg-deb --ctrl-tarfile " + shellQuote(web_deb_) + " | tar -xOf - ./conffiles");
  for (const char* conffile : {"/etc/apache2/conf-available/varilexe-web.conf", "/etc/nginx/snippets/varilexe-web.conf",
                               "/etc/varilexe-web/hidden-bases"})
    EXPECT_NE(conffiles.out.find(std::string(conffile) + "\n"), std::string::npos) << conffiles.out;
}

// The site's list of bases as varilexe-web-bases serves it, one name a line.
std::string servedBases() { return readWholeFile("/var/lib/varilexe-web/bases/index.txt"); }

bool lists(const std::string& list, const std::string& name) {
  return ("\n" + list).find("\n" + name + "\n") != std::string::npos;
}

CommandResult apt(const std::string& arguments) {
  return runCommand("DEBIAN_FRONTEND=noninteractive apt-get " + arguments + " 2>&1");
}

// The same package, rebuilt under a later version: an upgrade to it runs every step of
// one.
std::string rebuiltLater(const std::string& deb, const fs::path& folder) {
  const fs::path tree = folder / "tree";
  const fs::path rebuilt = folder / "varilexe-web_rebuilt_all.deb";
  const CommandResult made =
      runCommand("dpkg-deb -R " + shellQuote(deb) + " " + shellQuote(tree.string()) +
                 " && sed -i 's/^Version: .*/&+rebuilt1/' " + shellQuote((tree / "DEBIAN/control").string()) +
                 " && dpkg-deb -b " + shellQuote(tree.string()) + " " + shellQuote(rebuilt.string()) + " 2>&1");
  EXPECT_EQ(made.status, 0) << made.out;
  return rebuilt.string();
}

TEST_F(DebianPackage, WebPackageKeepsTheSchoolsBasesAndIsServedByApacheAndNginxToChromium) {
  if (geteuid() != 0) GTEST_SKIP() << "installing a package into the machine needs root";
  if (packageInstalled("varilexe-web"))
    GTEST_SKIP() << "a varilexe-web package is already installed here; the test leaves it alone";
  for (const char* server : {"apache2", "nginx"})
    ASSERT_EQ(runCommand(std::string("command -v ") + server).status, 0)
        << server << " is missing: tools/install-deps.sh --tests";
  const fs::path schoolBase = "/etc/varilexe-web/bases/CLASSE.VLX";
  ASSERT_FALSE(fs::exists(schoolBase));
  const CommandResult install = apt("install -y --no-install-recommends " + shellQuote(web_deb_));
  struct Purge {
    fs::path base;
    ~Purge() {
      apt("purge -y varilexe-web");
      fs::remove(base);
      runCommand("rmdir /etc/varilexe-web/bases /etc/varilexe-web 2>/dev/null");
    }
  } purge{schoolBase};
  ASSERT_EQ(install.status, 0) << install.out;

  // The guide's commands for the school: a base into its folder, a sample hidden, then
  // the command that serves them.
  const CommandResult bases =
      runCommand("cp /usr/share/varilexe-web/bases/LECON.VLX " + shellQuote(schoolBase.string()) +
                 " && echo VILLE | tee -a /etc/varilexe-web/hidden-bases && varilexe-web-bases 2>&1");
  ASSERT_EQ(bases.status, 0) << bases.out;
  auto schoolsBasesServed = [&](const std::string& when) {
    const std::string list = servedBases();
    EXPECT_TRUE(lists(list, "CLASSE.VLX")) << when << ":\n" << list;
    EXPECT_TRUE(lists(list, "LECON.VLX")) << when << ":\n" << list;
    EXPECT_FALSE(lists(list, "VILLE.VLX")) << when << ":\n" << list;
  };
  schoolsBasesServed("after varilexe-web-bases");
  // The package's own files are as it installed them.
  const CommandResult verify = runCommand("dpkg --verify varilexe-web 2>&1");
  EXPECT_EQ(verify.out.find("/usr/share/varilexe-web"), std::string::npos) << verify.out;

  const CommandResult reinstall = apt("install -y --reinstall " + shellQuote(web_deb_));
  ASSERT_EQ(reinstall.status, 0) << reinstall.out;
  schoolsBasesServed("after a reinstall");
  TemporaryDirectory folder;
  const CommandResult upgrade = apt("install -y " + shellQuote(rebuiltLater(web_deb_, folder.path())));
  ASSERT_EQ(upgrade.status, 0) << upgrade.out;
  schoolsBasesServed("after an upgrade");

  const CommandResult driven =
      runCommand("VARILEXE_SCHOOL_BASE=CLASSE.VLX VARILEXE_HIDDEN_BASE=VILLE.VLX bash " +
                 shellQuote((Source / "tests/install/run-installed-site-test.sh").string()) + " 2>&1");
  EXPECT_EQ(driven.status, 0) << driven.out;
  EXPECT_NE(driven.out.find("\n# fail 0\n"), std::string::npos) << driven.out;
  EXPECT_EQ(driven.out.find("\n# pass 0\n"), std::string::npos) << driven.out;

  // Removed, the school's folder and list stay; purged, only what the package made goes.
  ASSERT_EQ(apt("remove -y varilexe-web").status, 0);
  EXPECT_TRUE(fs::exists(schoolBase));
  EXPECT_NE(readWholeFile("/etc/varilexe-web/hidden-bases").find("VILLE\n"), std::string::npos);
  const CommandResult purged = apt("purge -y varilexe-web");
  ASSERT_EQ(purged.status, 0) << purged.out;
  EXPECT_TRUE(fs::exists(schoolBase));
  EXPECT_FALSE(fs::exists("/etc/varilexe-web/hidden-bases"));
  EXPECT_FALSE(fs::exists("/var/lib/varilexe-web"));
}

// Purged while both servers' configurations include it, as the guide enables them: Apache
// has nothing of it left enabled, and nginx's include, written as the snippet says, holds.
// An include written without its star is named by the purge.
TEST_F(DebianPackage, WebPackagePurgedLeavesApacheAndNginxConfigurationsValid) {
  if (geteuid() != 0) GTEST_SKIP() << "installing a package into the machine needs root";
  if (packageInstalled("varilexe-web"))
    GTEST_SKIP() << "a varilexe-web package is already installed here; the test leaves it alone";
  for (const char* tool : {"apache2ctl", "a2enmod", "nginx"})
    ASSERT_EQ(runCommand(std::string("command -v ") + tool).status, 0)
        << tool << " is missing: tools/install-deps.sh --tests";
  ASSERT_EQ(runCommand("apache2ctl configtest 2>&1").status, 0) << "Apache's configuration is broken before the test";
  ASSERT_EQ(runCommand("nginx -t 2>&1").status, 0) << "nginx's configuration is broken before the test";
  const bool headersWereOn = fs::exists("/etc/apache2/mods-enabled/headers.load");
  const fs::path withStar = "/etc/nginx/sites-enabled/varilexe-purge-test";
  const fs::path withoutStar = "/etc/nginx/sites-enabled/varilexe-purge-test-plain";
  struct Restore {
    bool headers;
    fs::path sites[2];
    ~Restore() {
      for (const auto& site : sites) fs::remove(site);
      apt("purge -y varilexe-web");
      if (!headers) runCommand("a2dismod -q -p headers 2>&1");
    }
  } restore{headersWereOn, {withStar, withoutStar}};
  const CommandResult install = apt("install -y --no-install-recommends " + shellQuote(web_deb_));
  ASSERT_EQ(install.status, 0) << install.out;

  const CommandResult apache =
      runCommand("a2enmod -q headers && a2enconf -q varilexe-web && apache2ctl configtest 2>&1");
  ASSERT_EQ(apache.status, 0) << apache.out;
  for (const auto& [site, include] :
       {std::pair{withStar, "snippets/varilexe-web*.conf"}, std::pair{withoutStar, "snippets/varilexe-web.conf"}}) {
    std::ofstream(site) << "server {\n    listen 127.0.0.1:8;\n    server_name " << site.filename().string()
                        << ";\n    include " << include << ";\n}\n";
  }
  const CommandResult nginx = runCommand("nginx -t 2>&1");
  ASSERT_EQ(nginx.status, 0) << nginx.out;

  const CommandResult purged = apt("purge -y varilexe-web");
  ASSERT_EQ(purged.status, 0) << purged.out;
  const CommandResult apacheAfter = runCommand("apache2ctl configtest 2>&1");
  EXPECT_EQ(apacheAfter.status, 0) << apacheAfter.out;
  EXPECT_FALSE(fs::exists(fs::symlink_status("/etc/apache2/conf-enabled/varilexe-web.conf")));
  EXPECT_EQ(runCommand("find /var/lib/apache2/conf -name varilexe-web | grep -q .").status, 1)
      << runCommand("find /var/lib/apache2/conf -name varilexe-web").out;
  EXPECT_NE(purged.out.find("inclut encore snippets/varilexe-web.conf"), std::string::npos) << purged.out;
  fs::remove(withoutStar);
  const CommandResult nginxAfter = runCommand("nginx -t 2>&1");
  EXPECT_EQ(nginxAfter.status, 0) << nginxAfter.out;
}

}  // namespace
