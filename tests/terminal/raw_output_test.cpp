// The real program on a pseudo-terminal of the test's own, which reads every byte the
// program writes, raw: what a screen capture cannot show (the cursor's shape, requests
// to the terminal, the last clear) and when it was sent.

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

const std::string Block = "\x1b[2 q";  // the cursor styles of xterm-256color's Ss
const std::string Underline = "\x1b[4 q";
const std::string Insert = "\x1b[2~";
const std::string Down = "\x1b[B";
const std::string Right = "\x1b[C";

// DECSCUSR sequences in the output.
std::size_t cursorStyles(const std::string& output) { return pty_test::countControlSequences(output, "", " q"); }

class RawOutput : public ::testing::Test {
 protected:
  void SetUp() override { tmux_test::writeSampleDriveC(dir); }

  std::unique_ptr<PtyTerminal> start(std::map<std::string, std::string> variables, int rows = 25, int columns = 80) {
    variables.emplace("LANG", "C.UTF-8");
    variables.emplace("TERM", "xterm-256color");
    variables.emplace("LINES", "");
    variables.emplace("COLUMNS", "");
    return std::make_unique<PtyTerminal>(PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(), variables), rows,
                                         columns);
  }

  static void step(PtyTerminal& terminal, const std::string& bytes, const std::string& awaited) {
    ASSERT_TRUE(terminal.typeAndWaitFor(bytes, awaited)) << "waiting for " << awaited;
  }

  static void reachDriveMenu(PtyTerminal& terminal) {
    ASSERT_TRUE(terminal.waitUntilWaiting());
    ASSERT_NE(terminal.output().find("VARILEXE"), std::string::npos);
    step(terminal, "x", "lecteur C");
  }

  // Drive C:, LECON, one sentence accepted, then the end-of-text menu's first entry.
  static void reachEditor(PtyTerminal& terminal) {
    reachDriveMenu(terminal);
    step(terminal, Down + Down + "\r", "LECON");
    step(terminal, Right + "\r", "Choix du mode");
    step(terminal, Down + "\r", "Accepter la phrase");
    ASSERT_TRUE(terminal.waitUntilWaiting()) << "the sentence is typed out";
    terminal.type("A");
    ASSERT_TRUE(terminal.waitUntilWaiting());
    step(terminal, "S", "Souhaitez-vous");
    step(terminal, "\r", "MODIFICATION");
    ASSERT_TRUE(terminal.waitUntilWaiting());
  }

  // A copy of xterm-256color without the cursor-style capabilities, in a terminfo
  // directory of its own.
  std::string terminfoWithoutCursorStyles() const {
    const std::string terminfo = (outside.path() / "terminfo").string();
    const std::string command =
        "infocmp -x xterm-256color | grep -v '^#' | sed -e 's/\\bS[se]=[^,]*,//g' | tic -x -o " +
        tmux_test::shellQuote(terminfo) + " - 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return terminfo;
  }

  TemporaryDirectory dir;      // where the program starts: drive C:
  TemporaryDirectory outside;  // not on a drive
};

TEST_F(RawOutput, TheEditorsCursorShapesReachTheTerminalAsTheyChange) {
  auto terminal = start({});
  reachEditor(*terminal);
  const std::string& output = terminal->output();
  ASSERT_NE(output.find(Block, output.rfind("Souhaitez-vous")), std::string::npos) << "no block shape at entry";
  EXPECT_EQ(output.find(Underline), std::string::npos);

  // Each Insert is answered by the other shape while the editor waits for the next key.
  for (const std::string& shape : {Underline, Block, Underline}) {
    const std::size_t mark = terminal->output().size();
    terminal->type(Insert);
    ASSERT_TRUE(terminal->waitUntilWaiting());
    EXPECT_NE(terminal->output().find(shape, mark), std::string::npos)
        << "no " << (shape == Block ? "block" : "underline");
    EXPECT_EQ(cursorStyles(terminal->output().substr(mark)), 1u);
  }
}

TEST_F(RawOutput, WithoutTheCursorStyleCapabilityNoShapeIsSentAndTheEditorWorks) {
  auto terminal = start({{"TERMINFO", terminfoWithoutCursorStyles()}});
  reachEditor(*terminal);
  ASSERT_FALSE(HasFatalFailure());
  // The block is the "very visible" cursor, the underline the usual one (xterm's cvvis, cnorm).
  for (const std::string visibility : {"\x1b[?12l\x1b[?25h", "\x1b[?12;25h"}) {
    const std::size_t mark = terminal->output().size();
    terminal->type(Insert);
    ASSERT_TRUE(terminal->waitUntilWaiting());
    EXPECT_NE(terminal->output().find(visibility, mark), std::string::npos);
  }
  step(*terminal, "\x1b", "(O/N)");
  EXPECT_EQ(cursorStyles(terminal->output()), 0u) << "a cursor style was sent";
}

// Terminals without a screen of their own for full-screen programs: the program's last
// clear reaches them, and nothing of its screen is drawn after it.
TEST_F(RawOutput, TheLastClearReachesTerminalsWithoutAnAlternateScreen) {
  for (const std::string term : {"linux", "vt100", "ansi"}) {
    SCOPED_TRACE(term);
    auto terminal = start({{"TERM", term}});
    reachDriveMenu(*terminal);
    step(*terminal, "\x1b", "(O/N)");
    terminal->type("O");
    EXPECT_EQ(terminal->exitStatus(), 0);
    const std::string& output = terminal->output();
    const std::size_t clear = output.rfind("\x1b[H\x1b[J");
    ASSERT_NE(clear, std::string::npos);
    EXPECT_GT(clear, output.rfind("(O/N)"));
    EXPECT_EQ(output.find_first_not_of("\x1b[HJ", clear), std::string::npos) << "drawn after the clear";
  }
}

TEST_F(RawOutput, LinesAndColumnsDoNotOverrideTheTerminalsSize) {
  const struct {
    int rows, columns;
    std::string lines, columnsVariable;
    bool notice;
  } cases[] = {{25, 80, "10", "40", false}, {20, 60, "25", "80", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " with COLUMNS=" + c.columnsVariable +
                 " LINES=" + c.lines);
    auto terminal = start({{"LINES", c.lines}, {"COLUMNS", c.columnsVariable}, {"TERM", "screen"}}, c.rows, c.columns);
    ASSERT_TRUE(terminal->waitUntilWaiting());
    EXPECT_EQ(terminal->output().find("Agrandissez") != std::string::npos, c.notice);
    EXPECT_EQ(terminal->output().find("VARILEXE") != std::string::npos, !c.notice);
  }
}

}  // namespace
