// Typed characters in a locale whose character set is not UTF-8: in ISO-8859-1, é and è
// come from the terminal as one byte each and must reach the editor as code page 437's
// é and è (the terminal then shows them in ISO-8859-1 again).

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

}  // namespace
