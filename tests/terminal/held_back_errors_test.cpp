// What the program writes to standard error while it holds the screen (here the reason
// of a failed print) never reaches the screen and never holds the program up: not with
// standard error closed, and not at a stop signal while the terminal's output is
// suspended, when the message is kept in a file instead: under another name, or in
// another folder, when the first cannot be made or written.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>

#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/PtyWalks.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

const std::string Down = "\x1b[B";
const std::string FailedPrintReason = "impression impossible";

class HeldBackErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_test::writeSampleDriveC(dir);
    std::filesystem::create_directory(runtime());
    chmod(runtime().c_str(), 0700);
  }

  // Beside drive C:, so that the file list stays as the keys expect it.
  std::filesystem::path runtime() const { return elsewhere.path() / "run"; }

  // The program with no print server to reach; standard error closed when asked.
  std::unique_ptr<PtyTerminal> start(bool closeStandardError, const std::filesystem::path& runtimeFolder = {},
                                     const std::filesystem::path& temporaryFolder = {}) const {
    auto program =
        PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                             {{"LANG", "C.UTF-8"},
                              {"TERM", "xterm-256color"},
                              {"CUPS_SERVER", (elsewhere.path() / "no-server.sock").string()},
                              {"CUPS_SERVERROOT", elsewhere.path().string()},
                              {"XDG_RUNTIME_DIR", (runtimeFolder.empty() ? runtime() : runtimeFolder).string()},
                              {"TMPDIR", temporaryFolder.string()}});
    return std::make_unique<PtyTerminal>([=] {
      if (closeStandardError) close(STDERR_FILENO);
      return program();
    });
  }

  // One sentence, then "Imprimer votre texte": the printer is not ready.
  static void failToPrint(PtyTerminal& terminal) {
    pty_test::acceptOneSentence(terminal);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(terminal.typeAndWaitFor("S", "Imprimer votre texte"));
    ASSERT_TRUE(terminal.typeAndWaitFor(Down + "\r", "Impossible"));
    ASSERT_TRUE(terminal.waitUntilWaiting());
  }

  // SIGTERM while the terminal's output is suspended, as Scroll Lock does; the program
  // must end at once and give the terminal back.
  static void stopWhileSuspended(PtyTerminal& terminal) {
    const int slave = open(terminal.slaveName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(tcflow(slave, TCOOFF), 0);
    const auto start = std::chrono::steady_clock::now();
    ::kill(terminal.pid(), SIGTERM);
    const int status = terminal.exitStatus(5s);
    tcflow(slave, TCOON);
    close(slave);
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(terminal.modesGivenBack());
  }

  static std::string keptName(const PtyTerminal& terminal) {
    return "varilexe-erreurs-" + std::to_string(terminal.pid()) + ".txt";
  }

  TemporaryDirectory dir;
  TemporaryDirectory elsewhere;
};

TEST_F(HeldBackErrors, WithStandardErrorClosedNothingReachesTheScreen) {
  auto terminal = start(true);
  failToPrint(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  ::kill(terminal->pid(), SIGTERM);
  EXPECT_EQ(terminal->exitStatus(), 128 + SIGTERM);
  EXPECT_EQ(terminal->output().find(FailedPrintReason), std::string::npos) << "drawn on the terminal";
  EXPECT_TRUE(terminal->modesGivenBack());
}

// A tmpfs of a few pages mounted for the test, filled up: writes to it fail for want of
// room. Needs root; mounted() is false where it cannot be made.
class FullFileSystem {
 public:
  explicit FullFileSystem(std::filesystem::path at) : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    if (geteuid() != 0 || mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=16k,mode=0700") != 0) return;
    mounted_ = true;
    std::ofstream filler(at_ / "filler", std::ios::binary);
    const std::string page(4096, 'x');
    for (int i = 0; i < 16 && filler.write(page.data(), static_cast<std::streamsize>(page.size())); ++i) filler.flush();
  }
  ~FullFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  // The names in it besides the filler.
  std::vector<std::string> others() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(at_))
      if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

TEST_F(HeldBackErrors, AStopSignalWhileOutputIsSuspendedEndsAtOnceAndKeepsTheMessageInAFile) {
  auto terminal = start(false);
  failToPrint(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  stopWhileSuspended(*terminal);
  const std::filesystem::path kept = runtime() / keptName(*terminal);
  ASSERT_TRUE(std::filesystem::exists(kept)) << "the message is lost";
  EXPECT_NE(tmux_test::readWholeFile(kept).find(FailedPrintReason), std::string::npos);
  EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(HeldBackErrors, AnEndAsUsualWritesTheMessageAfterTheScreenAndKeepsNoFile) {
  auto terminal = start(false);
  failToPrint(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  const std::size_t mark = terminal->output().size();
  ::kill(terminal->pid(), SIGTERM);
  EXPECT_EQ(terminal->exitStatus(), 128 + SIGTERM);
  EXPECT_NE(terminal->output().find(FailedPrintReason, mark), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(runtime()));
}

// The name the program would take, taken by another user first.
void takeName(const std::filesystem::path& taken) {
  ASSERT_TRUE(std::ofstream(taken) << "someone else's");
  if (geteuid() == 0) {
    ASSERT_EQ(chown(taken.c_str(), 65534, 65534), 0);
  }
}

// The files that keep a message in the folders, besides the name taken.
std::vector<std::filesystem::path> keptMessages(const std::vector<std::filesystem::path>& folders,
                                                const std::filesystem::path& taken) {
  std::vector<std::filesystem::path> kept;
  for (const auto& place : folders)
    if (std::filesystem::exists(place))
      for (const auto& entry : std::filesystem::directory_iterator(place))
        if (entry.path() != taken && entry.path().filename().string().starts_with("varilexe-erreurs-"))
          kept.push_back(entry.path());
  return kept;
}

// The plain name taken by another user first, a runtime folder that is not there, or
// one that is full: the message is kept all the same, under another name or in the
// temporary folder, and no empty file is left behind.
TEST_F(HeldBackErrors, WhenTheFirstFileCannotBeMadeOrWrittenTheMessageIsKeptElsewhere) {
  const std::filesystem::path temporary = elsewhere.path() / "tmp";
  std::filesystem::create_directory(temporary);
  FullFileSystem full(elsewhere.path() / "full");
  enum class Fault { NameTaken, NoFolder, FolderFull };
  for (const Fault fault : {Fault::NameTaken, Fault::NoFolder, Fault::FolderFull}) {
    SCOPED_TRACE(static_cast<int>(fault));
    if (fault == Fault::FolderFull && !full.mounted()) continue;
    const std::filesystem::path folder = fault == Fault::NameTaken  ? runtime()
                                         : fault == Fault::NoFolder ? elsewhere.path() / "gone"
                                                                    : elsewhere.path() / "full";
    auto terminal = start(false, folder, temporary);
    const std::filesystem::path taken = folder / keptName(*terminal);
    if (fault == Fault::NameTaken) takeName(taken);
    ASSERT_FALSE(HasFatalFailure());
    failToPrint(*terminal);
    ASSERT_FALSE(HasFatalFailure());
    stopWhileSuspended(*terminal);
    const std::vector<std::filesystem::path> kept = keptMessages({folder, temporary}, taken);
    ASSERT_EQ(kept.size(), 1u) << "the message is lost, or kept twice";
    EXPECT_NE(tmux_test::readWholeFile(kept[0]).find(FailedPrintReason), std::string::npos);
    EXPECT_EQ(kept[0].parent_path(), fault == Fault::NameTaken ? runtime() : temporary);
    if (fault == Fault::NameTaken) {
      EXPECT_EQ(tmux_test::readWholeFile(taken), "someone else's");
    }
    if (fault == Fault::FolderFull) {
      EXPECT_TRUE(full.others().empty()) << "an empty file is left";
    }
    std::filesystem::remove(kept[0]);
  }
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount";
}

// With every folder full nothing can keep the message: no empty file is left, and the
// program ends at once all the same.
TEST_F(HeldBackErrors, WhenNoFolderHasRoomNoEmptyFileIsLeft) {
  FullFileSystem full(elsewhere.path() / "full");
  if (!full.mounted()) GTEST_SKIP() << "a full file system needs root to mount";
  auto terminal = start(false, elsewhere.path() / "full", elsewhere.path() / "full");
  failToPrint(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  stopWhileSuspended(*terminal);
  EXPECT_TRUE(full.others().empty());
}

}  // namespace
