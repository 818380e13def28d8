// A locale whose character set is not UTF-8: in ISO-8859-1, é and è come from the
// terminal as one byte each and must reach the editor as code page 437's é and è (the
// terminal then shows them in ISO-8859-1 again); the frames, which the set lacks, are
// drawn with the terminal's line-drawing characters.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/PtyWalks.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

class Latin1Locale : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_test::writeSampleDriveC(dir);
    // The machine has no such locale installed: one is compiled for the test alone.
    const std::string compile =
        "localedef -i fr_FR -f ISO-8859-1 '" + (locales.path() / Locale).string() + "' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0)
      GTEST_SKIP() << "localedef cannot compile fr_FR.ISO-8859-1 here (the locales package is missing)";
  }

  static constexpr const char* Locale = "fr_FR.ISO-8859-1";
  TemporaryDirectory dir;
  TemporaryDirectory locales;
};

TEST_F(Latin1Locale, TypedAccentedLettersReachTheEditor) {
  PtyTerminal terminal(PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                                            {{"LOCPATH", locales.path().string()},
                                             {"LANG", Locale},
                                             {"LC_ALL", ""},
                                             {"LC_CTYPE", ""},
                                             {"TERM", "xterm-256color"}}));
  pty_test::acceptOneSentence(terminal);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(terminal.typeAndWaitFor("S", "Souhaitez-vous"));
  ASSERT_TRUE(terminal.typeAndWaitFor("\r", "MODIFICATION"));
  ASSERT_TRUE(terminal.waitUntilWaiting());
  // Typed over the text (the editor starts in overwrite mode or inserts: either way the
  // letters are on the screen).
  EXPECT_TRUE(terminal.typeAndWaitFor("\xe9", "\xe9")) << "é";
  EXPECT_TRUE(terminal.typeAndWaitFor("\xe8", "\xe8")) << "è";
  ::kill(terminal.pid(), SIGTERM);
  EXPECT_EQ(terminal.exitStatus(), 128 + SIGTERM);
}

TEST_F(Latin1Locale, FramesAreDrawnWithTheTerminalsLineDrawingCharacters) {
  tmux_test::TmuxPane pane("cd " + tmux_test::shellQuote(dir.path().string()) + " && exec env LOCPATH=" +
                           tmux_test::shellQuote(locales.path().string()) + " LANG=" + Locale +
                           " LC_ALL= TERM=xterm-256color XDG_DATA_HOME=/nonexistent XDG_DATA_DIRS=/nonexistent " +
                           tmux_test::shellQuote(VARILEXE_PROGRAM));
  ASSERT_TRUE(pane.waitUntilWaiting()) << "the logo";
  pane.sendKeys("x");
  ASSERT_TRUE(pane.waitUntilWaiting());
  const tmux_test::PaneScreen screen = pane.screen();
  // The title bar's double bars and the drive box's double frame, as single lines.
  EXPECT_EQ(screen.text(1, 1, 11), "│ VARILEXE ") << screen.dump();
  EXPECT_EQ(screen.text(70, 1, 11), "│ ANGLAIS │") << screen.dump();
  EXPECT_TRUE(screen.contains("┌─────────────┐")) << screen.dump();
  EXPECT_TRUE(screen.contains("│  lecteur C  │")) << screen.dump();
  EXPECT_TRUE(screen.contains("├──────────────────┼───────┤")) << screen.dump();
}

}  // namespace
