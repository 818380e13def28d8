// A terminal smaller than 80 x 25: the program asks an xterm-like terminal to become
// 80 x 25 and asks for the old size back at the end; a terminal that refuses or cannot
// be asked keeps the notice, and Ctrl+C or Ctrl+Q ends the program from there.

#include <gtest/gtest.h>

#include "machines/terminal/display/WindowSizeRequest.h"
#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/PtyWalks.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

// Rows come before columns in this control sequence, as in sizeIs, start and PtyTerminal's resize.
// TmuxPane takes the columns first, so the same small screen is 20, 60 in one test and 60, 20 in
// another.
const std::string AskFor80x25 = "\x1b[8;25;80t";
const std::string TooSmall = "Agrandissez le terminal à 80 x 25 au moins";
const std::string WayOut = "Ctrl+C ou Ctrl+Q pour quitter";
const std::string LeaveAlternateScreen = "\x1b[?1049l";
// Differs from the 0 of a confirmed quit and from 128 plus a signal number, so a test can tell
// which way the program ended.
constexpr int StatusLeftAtNotice = 3;

// Window-size requests of any size in the output.
std::size_t sizeRequests(const std::string& output) { return pty_test::countControlSequences(output, "8;", "t"); }

TEST(WindowSizeRequest, OnlyXtermLikeTerminalsAreAsked) {
  for (const auto& [term, asked] : std::vector<std::pair<std::string, bool>>{{"xterm", true},
                                                                             {"xterm-256color", true},
                                                                             {"screen", false},
                                                                             {"tmux-256color", false},
                                                                             {"linux", false},
                                                                             {"vt100", false},
                                                                             {"", false}})
    EXPECT_EQ(WindowSizeRequest::canAsk(term), asked) << term;
}

// The rules, on a clock of the test's own.
TEST(WindowSizeRequest, AskedAtStartAndWhenAResizeMakesItTooSmallButNeverInAStorm) {
  const WindowSizeRequest::Clock::time_point t0{};
  WindowSizeRequest sizes(true);
  // This first request also fixes the size that sizeBack gives at the end: 20 rows, 60 columns.
  EXPECT_EQ(sizes.sizeIs(20, 60, t0), AskFor80x25);
  EXPECT_EQ(sizes.sizeIs(20, 70, t0 + 3s), "") << "still too small: a refusal is not asked again";
  // Reaching 80 x 25 ends the first request; only after that does a smaller size count as a new
  // one.
  EXPECT_EQ(sizes.sizeIs(25, 80, t0 + 4s), "");
  EXPECT_EQ(sizes.sizeIs(24, 80, t0 + 5s), AskFor80x25) << "a resize made it too small";
  // A storm of sizes around the limit, while that request is pending.
  for (int i = 1; i <= 20; ++i)
    EXPECT_EQ(sizes.sizeIs(i % 2 ? 25 : 24, 80, t0 + 5s + i * 50ms), "") << "request " << i << " of a storm";
  // The storm's last pass, i = 20, leaves 24 rows at t0 + 6s. This call settles the window at 25,
  // so that there is a change of size to undo.
  EXPECT_EQ(sizes.sizeIs(25, 80, t0 + 7s), "");
  // Neither 20 x 70 nor 24 x 80, both reported later, replaces the first size.
  EXPECT_EQ(sizes.sizeBack(), "\x1b[8;20;60t") << "the size from before the first request";

  WindowSizeRequest cannotAsk(false);
  EXPECT_EQ(cannotAsk.sizeIs(20, 60, t0), "");
  EXPECT_EQ(cannotAsk.sizeBack(), "");
  WindowSizeRequest largeEnough(true);
  EXPECT_EQ(largeEnough.sizeIs(30, 100, t0), "");
  EXPECT_EQ(largeEnough.sizeBack(), "");
  // Unlike the first object, this one is never told of a larger size after its request, so there
  // is nothing to restore.
  WindowSizeRequest refused(true);
  EXPECT_EQ(refused.sizeIs(20, 60, t0), AskFor80x25);
  EXPECT_EQ(refused.sizeBack(), "") << "the terminal kept its size";
}

class SmallTerminal : public ::testing::Test {
 protected:
  void SetUp() override { tmux_test::writeSampleDriveC(dir); }

  std::unique_ptr<PtyTerminal> start(const std::string& term, int rows, int columns) const {
    return pty_test::startOnDriveC(dir, term, rows, columns);
  }

  // Walks from the logo to the drive box, then to the O/N question. An ASSERT that fails here
  // returns from this helper only, not from the test that called it.
  static void quitFromTheLogo(PtyTerminal& terminal) {
    terminal.type("x");
    ASSERT_TRUE(terminal.waitFor("lecteur C"));
    terminal.type("\x1b");
    ASSERT_TRUE(terminal.waitFor("(O/N)"));
    terminal.type("O");
    EXPECT_EQ(terminal.exitStatus(), 0);
  }

  // Belongs to the fixture, so it outlives the terminals, which are local to the test bodies.
  TemporaryDirectory dir;
};

// The test plays an xterm that honours the request; the old size is asked back however
// the program ends.
TEST_F(SmallTerminal, AnXtermIsAskedFor80x25AndForItsOldSizeAtTheEnd) {
  // 0 is no signal: it marks the pass that quits by the keyboard.
  for (const int signal : {0, SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(signal == 0 ? "quit" : strsignal(signal));
    auto terminal = start("xterm-256color", 20, 60);
    ASSERT_TRUE(terminal->waitFor(AskFor80x25));
    ASSERT_TRUE(terminal->waitUntilWaiting()) << "at the notice";
    // The pty does not obey the request by itself: this resize is the terminal's answer, and must
    // come after the request has been seen.
    terminal->resize(25, 80);
    ASSERT_TRUE(terminal->waitFor("VARILEXE")) << "the logo after the terminal grew";
    ASSERT_TRUE(terminal->waitUntilWaiting());
    // Searching from this mark proves that the old size is asked for during the ending, not
    // earlier.
    const std::size_t end = terminal->output().size();
    if (signal == 0) {
      quitFromTheLogo(*terminal);
    } else {
      ::kill(terminal->pid(), signal);
      EXPECT_EQ(terminal->exitStatus(), 128 + signal);
    }
    const std::string& output = terminal->output();
    EXPECT_NE(output.find("\x1b[8;20;60t", end), std::string::npos) << "the old size was not asked back";
    // One request for 80 x 25 and one for 20 x 60; a third would mean that the program asked again
    // after the resize.
    EXPECT_EQ(sizeRequests(output), 2u);
  }
}

TEST_F(SmallTerminal, AResizeThatMakesItTooSmallAsksAgainAndAStormAsksNoMore) {
  auto terminal = start("xterm-256color", 25, 80);
  ASSERT_TRUE(terminal->waitUntilWaiting());
  ASSERT_NE(terminal->output().find("VARILEXE"), std::string::npos);
  EXPECT_EQ(sizeRequests(terminal->output()), 0u) << "asked though large enough";
  terminal->resize(24, 80);
  ASSERT_TRUE(terminal->waitFor(AskFor80x25));
  // While that request is pending, the window is dragged about.
  for (int i = 0; i < 40; ++i) {
    // Columns run from 70 to 80 and rows alternate between 23 and 25. Only i = 21 gives 25 x 80
    // (21 % 11 is 10), so the limit is crossed in the middle of the storm too.
    terminal->resize(i % 2 ? 25 : 23, 70 + i % 11);
    std::this_thread::sleep_for(5ms);
  }
  terminal->resize(25, 80);
  ASSERT_TRUE(terminal->waitUntilWaiting());
  // The one request is the one awaited before the storm.
  EXPECT_EQ(sizeRequests(terminal->output()), 1u);
  // The mark keeps text drawn before the key from passing for the answer to it.
  const std::size_t mark = terminal->output().size();
  terminal->type("x");
  ASSERT_TRUE(terminal->waitFor("lecteur C", mark)) << "the program no longer answers";
}

// A terminal that answers the request with nothing, and those that cannot be asked.
TEST_F(SmallTerminal, ATerminalThatIsNotResizedKeepsTheNoticeAndItsWayOut) {
  for (const std::string term : {"xterm-256color", "screen", "tmux-256color", "linux"}) {
    SCOPED_TRACE(term);
    auto terminal = start(term, 20, 60);
    ASSERT_TRUE(terminal->waitUntilWaiting()) << pty_test::visible(terminal->output());
    ASSERT_NE(terminal->output().find(WayOut), std::string::npos) << pty_test::visible(terminal->output());
    // The terminal is never resized here, so an xterm gets its single request and no second one.
    EXPECT_EQ(sizeRequests(terminal->output()), term.starts_with("xterm") ? 1u : 0u);
    EXPECT_NE(terminal->output().find(TooSmall), std::string::npos);
    terminal->type("\x03");
    EXPECT_EQ(terminal->exitStatus(), StatusLeftAtNotice) << pty_test::visible(terminal->output());
    EXPECT_TRUE(terminal->modesGivenBack()) << pty_test::visible(terminal->output());
    EXPECT_EQ(terminal->output().find("\x1b[8;20;60t"), std::string::npos) << "asked for the size it has";
  }
}

// In tmux, which cannot be asked: the notice, what it offers, and the keys at it.
class NoticeInTmux : public ::testing::Test {
 protected:
  // A missing tmux fails the test instead of skipping it, and the fatal failure keeps the body
  // from running.
  void SetUp() override { ASSERT_TRUE(tmux_test::haveTmux()) << "tmux is not installed"; }

  // $? is saved first, because stty would replace it. The status is written under another name and
  // moved last, so once "status" exists it is complete and modes-after is written too. The final
  // sleep keeps the pane open for its screen to be read.
  std::string shellScript() const {
    return "cd " + tmux_test::shellQuote(dir.path().string()) + " && stty -g > modes-before; " + "LANG=C.UTF-8 " +
           tmux_test::shellQuote(VARILEXE_PROGRAM) +
           "; echo $? > status.tmp; stty -g > modes-after; mv status.tmp status; exec sleep 3600";
  }
  std::string file(const std::string& name) const { return tmux_test::readWholeFile(dir.path() / name); }
  int exitStatus() const {
    // -1 means that the file never appeared; no shell status has that value.
    if (!tmux_test::eventually([&] { return std::filesystem::exists(dir.path() / "status"); })) return -1;
    return std::atoi(file("status").c_str());
  }

  TemporaryDirectory dir;
};

TEST_F(NoticeInTmux, CtrlCOrCtrlQAtTheNoticeEndsTheProgramAndGivesTheTerminalBack) {
  for (const std::string key : {"C-c", "C-q"}) {
    SCOPED_TRACE(key);
    // Both passes share the directory: a status left by the first key would be read at once as the
    // result of the second.
    std::filesystem::remove(dir.path() / "status");
    tmux_test::TmuxPane pane(shellScript(), 60, 20);
    ASSERT_TRUE(pane.waitUntilWaiting());
    ASSERT_TRUE(pane.screen().contains(WayOut)) << pane.screen().dump();
    // substr counts bytes and à takes two in UTF-8, so 30 ends after "80 " and cuts no letter.
    EXPECT_TRUE(pane.screen().contains(TooSmall.substr(0, 30)));
    pane.sendKeys(key);
    EXPECT_EQ(exitStatus(), StatusLeftAtNotice);
    // Comparable only after exitStatus has waited for the script to write both files.
    EXPECT_EQ(file("modes-after"), file("modes-before"));
    // The alternate screen is off and the cursor is visible again.
    EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "0 1");
  }
}

// Keys typed at the notice would act on a screen nobody sees: they are dropped.
TEST_F(NoticeInTmux, OtherKeysAtTheNoticeAreDropped) {
  dir.write("varilogo", tmux_test::sourceFile("data/varilogo"));
  tmux_test::TmuxPane pane(shellScript(), 60, 20);
  ASSERT_TRUE(pane.waitUntilWaiting());
  ASSERT_TRUE(pane.screen().contains(WayOut)) << pane.screen().dump();
  // The x is the key that leaves the logo; had it been kept, the drive box would show after the
  // resize.
  pane.sendKeys("x Enter Escape");
  ASSERT_TRUE(pane.waitUntilWaiting()) << "the keys are read at the notice";
  pane.resize(80, 25);
  ASSERT_TRUE(pane.waitUntilWaiting());
  ASSERT_TRUE(pane.screen().contains("VARILEXE")) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains("lecteur C")) << "a key typed at the notice left the logo";
  EXPECT_FALSE(pane.screen().contains(WayOut));
  // The same key now works, which shows that its lack of effect above came from the notice.
  pane.sendKeys("x");
  ASSERT_TRUE(pane.waitUntilWaiting());
  EXPECT_TRUE(pane.screen().contains("lecteur C")) << pane.screen().dump();
}

}  // namespace
