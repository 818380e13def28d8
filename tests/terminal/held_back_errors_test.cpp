// What the program writes to standard error while it holds the screen (here the reason
// of a failed print) never reaches the screen and never holds the program up: not with
// standard error closed, and not at a stop signal while the terminal's output is
// suspended, when the message is kept in a file instead.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  std::unique_ptr<PtyTerminal> start(bool closeStandardError) const {
    auto program = PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                                        {{"LANG", "C.UTF-8"},
                                         {"TERM", "xterm-256color"},
                                         {"CUPS_SERVER", (elsewhere.path() / "no-server.sock").string()},
                                         {"CUPS_SERVERROOT", elsewhere.path().string()},
                                         {"XDG_RUNTIME_DIR", runtime().string()}});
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

TEST_F(HeldBackErrors, AStopSignalWhileOutputIsSuspendedEndsAtOnceAndKeepsTheMessageInAFile) {
  auto terminal = start(false);
  failToPrint(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  const int slave = open(terminal->slaveName().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(tcflow(slave, TCOOFF), 0);  // as Scroll Lock does
  const auto start = std::chrono::steady_clock::now();
  ::kill(terminal->pid(), SIGTERM);
  const int status = terminal->exitStatus(5s);
  tcflow(slave, TCOON);
  close(slave);
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(terminal->modesGivenBack());
  const std::filesystem::path kept = runtime() / ("varilexe-erreurs-" + std::to_string(terminal->pid()) + ".txt");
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

}  // namespace
