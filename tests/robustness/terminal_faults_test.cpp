// The real program on a real pseudo-terminal (tmux) under terminal faults: the terminal
// shrunk below 80 x 25 and grown back on every kind of screen, stop signals in the
// middle of a pause and of a key wait, the terminal closed under the program, and
// standard streams that are not a terminal.

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <set>

#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace tmux_test;
using namespace std::chrono_literals;

const std::string TooSmall = "Agrandissez le terminal à 80 x 25 au moins";
const std::string ChooseDrive = "lecteur C";
const std::string ModeChoice = "Choix du mode de production :";
const std::string TextDone = "Appuyer sur ENTREE pour passer à la suite";
const std::string EndOfText = "Souhaitez-vous:";
const std::string Editing = "║ MODIFICATION";
const std::string Marker = "FIN-DU-PROGRAMME";

class TerminalFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(haveTmux()) << "tmux is missing: tools/install-deps.sh installs it";
    tmux_test::writeSampleDriveC(dir);
  }

  // The pane's shell notes the terminal modes, runs the program (which writes its
  // process id first), notes its status and the modes it left, then prints a marker in
  // the terminal's own colours. Sample bases installed on this machine would appear in
  // C:'s root as EXEMPLES and shift the listing: the program looks for none.
  std::string shellScript(const std::string& launch = "") const {
    return "cd " + shellQuote(dir.path().string()) + " && ulimit -c 0; stty -g > modes-before; " + launch +
           " sh -c 'echo $$ > pid; exec env LANG=C.UTF-8 XDG_DATA_HOME=/nonexistent XDG_DATA_DIRS=/nonexistent " +
           shellQuote(VARILEXE_PROGRAM) +
           "'; echo $? > status.tmp; stty -g > modes-after; stty -a > modes-words; mv status.tmp status; echo " +
           Marker + "; exec sleep 3600";
  }

  std::string file(const std::string& name) const { return readWholeFile(dir.path() / name); }

  // The program's process id, or -1 (never 0, which kill() takes for the whole group).
  pid_t programPid() const {
    EXPECT_TRUE(eventually([&] { return !file("pid").empty(); })) << "the program did not start";
    const pid_t pid = static_cast<pid_t>(std::atoi(file("pid").c_str()));
    return pid > 0 ? pid : -1;
  }

  int exitStatus() const {
    if (!eventually([&] { return std::filesystem::exists(dir.path() / "status"); })) return -1;
    return std::atoi(file("status").c_str());
  }

  void expectTerminalGivenBack(TmuxPane& pane) const {
    EXPECT_EQ(file("modes-after"), file("modes-before"));
    const auto words = wordsOf(file("modes-words"));
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon"})
      EXPECT_TRUE(words.count(mode)) << mode << " not set again:\n" << file("modes-words");
    EXPECT_EQ(pane.format("#{alternate_on}"), "0") << "still in the alternate screen";
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1") << "cursor still hidden";
    ASSERT_TRUE(pane.waitForText(Marker)) << pane.screen().dump();
    const PaneScreen screen = pane.screen();
    for (int row = 1; row <= 60; ++row) {
      if (screen.text(1, row, static_cast<int>(Marker.size())) != Marker) continue;
      const Cell* cell = screen.cell(1, row);
      EXPECT_EQ(cell->foreground, -1) << "colours not given back";
      EXPECT_EQ(cell->background, -1) << "colours not given back";
      EXPECT_FALSE(cell->bold);
      return;
    }
    ADD_FAILURE() << "marker not found at the start of a row\n" << screen.dump();
  }

  // Logo, then the drive menu.
  void reachDriveMenu(TmuxPane& pane) const {
    programPid();
    ASSERT_TRUE(pane.waitForText("VARILEXE")) << pane.screen().dump();  // the logo
    ASSERT_TRUE(pane.waitUntilWaiting());
    pane.sendKeys("x");
    ASSERT_TRUE(pane.waitForText(ChooseDrive)) << pane.screen().dump();
  }

  // Drive C:, then LECON in the listing ([nouveau] comes first).
  void reachModeChoice(TmuxPane& pane) const {
    reachDriveMenu(pane);
    pane.sendKeys("Down Down Enter");
    ASSERT_TRUE(pane.waitForText("LECON")) << pane.screen().dump();
    pane.sendKeys("Right Enter");
    ASSERT_TRUE(pane.waitForText(ModeChoice)) << pane.screen().dump();
  }

  // The automatic text, which the program types out itself with a pause per character.
  void startAutomaticText(TmuxPane& pane) const {
    reachModeChoice(pane);
    pane.sendKeys("Down Down Enter");
    ASSERT_TRUE(pane.waitForText("║ VARILEXE"));
    ASSERT_TRUE(eventually([&] { return !pane.screen().contains(ModeChoice); })) << pane.screen().dump();
  }

  void reachEditor(TmuxPane& pane) const {
    startAutomaticText(pane);
    ASSERT_TRUE(pane.waitForText(TextDone, 60s)) << pane.screen().dump();
    pane.sendKeys("Enter");
    ASSERT_TRUE(pane.waitForText(EndOfText)) << pane.screen().dump();
    pane.sendKeys("Enter");
    ASSERT_TRUE(pane.waitForText(Editing)) << pane.screen().dump();
  }

  // Shrinks the terminal below 80 x 25 and back: the notice, then the very same screen.
  void expectResizeRepaints(TmuxPane& pane, const std::string& what) const {
    SCOPED_TRACE(what);
    ASSERT_TRUE(pane.waitUntilWaiting());
    const std::string before = pane.screen().dump();
    // In a very narrow terminal the notice runs on over two rows.
    for (const auto& [width, height] : {std::pair{79, 25}, std::pair{80, 24}, std::pair{20, 5}}) {
      pane.resize(width, height);
      ASSERT_TRUE(pane.waitForText(TooSmall.substr(0, 16))) << width << "x" << height << "\n" << pane.screen().dump();
      pane.resize(80, 25);
      ASSERT_TRUE(eventually([&] { return pane.screen().dump() == before; }))
          << "not repainted after " << width << "x" << height << "\nbefore:\n"
          << before << "after:\n"
          << pane.screen().dump();
    }
  }

  TemporaryDirectory dir;
};

TEST_F(TerminalFaults, ResizeBelowTheMinimumAndBackRepaintsEveryKindOfScreen) {
  TmuxPane again(shellScript());
  programPid();
  ASSERT_TRUE(again.waitForText("VARILEXE")) << again.screen().dump();
  expectResizeRepaints(again, "logo");
  again.sendKeys("x");
  ASSERT_TRUE(again.waitForText(ChooseDrive));
  expectResizeRepaints(again, "drive menu");
  again.sendKeys("Down Down Enter");
  ASSERT_TRUE(again.waitForText("LECON"));
  again.sendKeys("Right Enter");
  ASSERT_TRUE(again.waitForText(ModeChoice));
  expectResizeRepaints(again, "mode choice");
  again.sendKeys("Down Down Enter");
  ASSERT_TRUE(again.waitForText(TextDone, 60s)) << again.screen().dump();
  expectResizeRepaints(again, "automatic text, finished");
  again.sendKeys("Enter");
  ASSERT_TRUE(again.waitForText(EndOfText)) << again.screen().dump();
  expectResizeRepaints(again, "end-of-text menu");
  again.sendKeys("Enter");
  ASSERT_TRUE(again.waitForText(Editing));
  expectResizeRepaints(again, "editor");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "status")) << "the program ended";
}

TEST_F(TerminalFaults, ResizeWhileTheTextIsTypedOutLetsTheTypingCarryOn) {
  TmuxPane pane(shellScript());
  startAutomaticText(pane);
  pane.resize(60, 20);
  ASSERT_TRUE(pane.waitForText(TooSmall)) << pane.screen().dump();
  std::this_thread::sleep_for(300ms);
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitForText(TextDone, 60s)) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains(TooSmall));
}

TEST_F(TerminalFaults, StopSignalsInAPauseAndInAKeyWaitGiveTheTerminalBack) {
  const struct {
    int signal;
    bool inPause;
  } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGTERM, false}, {SIGHUP, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.inPause ? " while the text is typed out" : " in the editor"));
    for (const char* name : {"pid", "status", "modes-before", "modes-after", "modes-words"})
      std::filesystem::remove(dir.path() / name);
    TmuxPane pane(shellScript());
    if (c.inPause) {
      startAutomaticText(pane);
    } else {
      reachEditor(pane);
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(pane.format("#{alternate_on}"), "1");
    if (c.inPause) {
      ASSERT_FALSE(pane.screen().contains(TextDone)) << "the typing ended before the signal";
    }
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, c.signal);
    EXPECT_EQ(exitStatus(), 128 + c.signal);
    expectTerminalGivenBack(pane);
  }
}

// With and without the hang-up signal: setsid takes the program out of the terminal's
// session, so that only the closed terminal itself tells it.
TEST_F(TerminalFaults, ClosedTerminalEndsTheProgramWithoutSpinning) {
  for (const std::string launch : {"", "setsid"}) {
    SCOPED_TRACE(launch.empty() ? "terminal hung up" : "terminal closed, no signal");
    std::filesystem::remove(dir.path() / "pid");
    TmuxPane pane(shellScript(launch));
    startAutomaticText(pane);
    ASSERT_FALSE(HasFatalFailure());
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    const long before = processorTicks(pid);
    pane.kill();
    long last = before;
    const bool ended = eventually([&] {
      const long now = processorTicks(pid);
      if (now >= 0) last = now;
      return processGone(pid);
    });
    EXPECT_TRUE(ended) << "the program outlived its terminal";
    EXPECT_LE(last - before, 50) << "the program used the processor after its terminal closed";
    if (!ended) ::kill(pid, SIGKILL);
  }
}

TEST_F(TerminalFaults, StandardStreamsThatAreNotATerminalAreRefused) {
  for (const std::string redirect : {"</dev/null", ">output", "</dev/null >output"}) {
    SCOPED_TRACE(redirect);
    const std::string script = "cd " + shellQuote(dir.path().string()) + " && " + shellQuote(VARILEXE_PROGRAM) + " " +
                               redirect + " 2>errors; echo $? > status; exec sleep 3600";
    std::filesystem::remove(dir.path() / "status");
    TmuxPane pane(script);
    EXPECT_EQ(exitStatus(), 1);
    EXPECT_NE(file("errors").find("terminal"), std::string::npos) << file("errors");
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
  }
}

// Whether the process is blocked in a write (the terminal takes nothing more).
bool blockedInWrite(pid_t pid) {
  const std::string call = readWholeFile("/proc/" + std::to_string(pid) + "/syscall");
  return call.rfind(std::to_string(SYS_write) + " ", 0) == 0;
}

// A terminal that stopped reading (a stalled connection) and one whose output is
// suspended (Scroll Lock): a stop does not wait for the output to drain. The terminal
// takes nothing more until the program has ended, so a program that waited for it would
// never end.
TEST(BlockedOutput, StopSignalsEndTheProgramWhileItsOutputIsBlocked) {
  const struct {
    int signal;
    bool suspended;
  } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}, {SIGHUP, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.suspended ? ", output suspended" : ", terminal not reading"));
    TemporaryDirectory dir;
    dir.write("LECON.VLX", tmux_test::sourceFile("data/LECON.VLX"));
    pty_test::PtyTerminal terminal(pty_test::PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                                                                  {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}}));
    ASSERT_TRUE(terminal.waitUntilWaiting());
    for (const std::string& keys : {std::string("x"), std::string("\x1b[B\x1b[B\r"), std::string("\x1b[C\r")}) {
      terminal.type(keys);
      ASSERT_TRUE(terminal.waitUntilWaiting());
    }
    ASSERT_NE(terminal.output().find("Choix du mode"), std::string::npos);
    terminal.type("\x1b[B\x1b[B\r");  // the automatic text: output after every letter
    int slave = -1;
    if (c.suspended) {
      slave = open(terminal.slaveName().c_str(), O_RDWR | O_NOCTTY);
      ASSERT_GE(slave, 0);
      tcflow(slave, TCOOFF);
    }
    // Not read, the terminal fills up; every resize sends the whole screen again.
    int resizes = 0;
    const bool blocked = eventually([&] {
      const bool even = ++resizes % 2 == 0;
      if (!c.suspended) terminal.resize(even ? 30 : 25, even ? 100 : 80);
      return blockedInWrite(terminal.pid());
    });
    ASSERT_TRUE(blocked) << "the output never blocked";
    ::kill(terminal.pid(), c.signal);
    EXPECT_EQ(terminal.exitStatus(key_wait::Patience, false), 128 + c.signal) << "the stop waited for the terminal";
    if (slave >= 0) {
      tcflow(slave, TCOON);
      close(slave);
    }
    EXPECT_TRUE(terminal.modesGivenBack());
  }
}

}  // namespace
