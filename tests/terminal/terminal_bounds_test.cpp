// Terminals at the edges of what the program can use: one larger than curses can hold,
// one that cannot place the cursor, and one that the user resized after the program
// asked it for 80 x 25.

#include <gtest/gtest.h>

#include "machines/terminal/display/WindowSizeRequest.h"
#include "machines/terminal/session/TerminalSession.h"
#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/PtyWalks.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

const std::string AskFor80x25 = "\x1b[8;25;80t";
const std::string EnterAlternateScreen = "\x1b[?1049h";
const std::string LeaveAlternateScreen = "\x1b[?1049l";

TEST(WindowSizeRequest, TheOldSizeIsAskedBackOnlyOfATerminalStillAsAsked) {
  struct Case {
    std::string description;
    std::vector<std::pair<int, int>> sizesAfterTheRequest;
    std::string atTheEnd;
  };
  const std::vector<Case> cases = {
      {"still 80 x 25", {{25, 80}}, "\x1b[8;20;60t"},
      {"enlarged by the user", {{25, 80}, {40, 100}}, ""},
      {"one column more", {{25, 80}, {25, 81}}, ""},
      {"enlarged, then 80 x 25 again", {{25, 80}, {40, 100}, {25, 80}}, "\x1b[8;20;60t"},
      {"the request refused", {}, ""},
  };
  const WindowSizeRequest::Clock::time_point t0{};
  for (const Case& c : cases) {
    WindowSizeRequest sizes(true);
    ASSERT_EQ(sizes.sizeIs(20, 60, t0), AskFor80x25);
    for (const auto& [rows, columns] : c.sizesAfterTheRequest) sizes.sizeIs(rows, columns, t0 + 1s);
    EXPECT_EQ(sizes.sizeBack(), c.atTheEnd) << c.description;
  }
}

TEST(TerminalSize, SizesBeyondTheBoundsAreBounded) {
  const std::vector<std::array<int, 4>> cases = {
      {25, 80, 25, 80},
      {TerminalSize::LargestRows, TerminalSize::LargestColumns, TerminalSize::LargestRows,
       TerminalSize::LargestColumns},
      {25, 32768, 25, TerminalSize::LargestColumns},
      {32768, 80, TerminalSize::LargestRows, 80},
      {65535, 65535, TerminalSize::LargestRows, TerminalSize::LargestColumns},
  };
  for (const auto& [rows, columns, boundedRows, boundedColumns] : cases) {
    const TerminalSize size = boundedTerminalSize(rows, columns);
    EXPECT_EQ(size.rowCount, boundedRows) << rows << " x " << columns;
    EXPECT_EQ(size.columnCount, boundedColumns) << rows << " x " << columns;
  }
}

class TerminalBounds : public ::testing::Test {
 protected:
  void SetUp() override { tmux_test::writeSampleDriveC(dir); }

  std::unique_ptr<PtyTerminal> start(const std::string& term, int rows, int columns) const {
    return pty_test::startOnDriveC(dir, term, rows, columns);
  }

  TemporaryDirectory dir;
};

// The screen stands in the top-left corner, at the start and after a resize to another
// huge size; the program still answers keys and ends as usual.
TEST_F(TerminalBounds, ATerminalLargerThanCursesCanHoldDrawsInTheTopLeftCorner) {
  const std::vector<std::array<int, 4>> cases = {
      {25, 32768, 32768, 80},
      {32768, 32768, 65535, 65535},
      {25, 80, 32768, 32768},
  };
  for (const auto& [rows, columns, laterRows, laterColumns] : cases) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns) + ", then " + std::to_string(laterRows) +
                 " x " + std::to_string(laterColumns));
    auto terminal = start("xterm-256color", rows, columns);
    ASSERT_TRUE(terminal->waitFor("VARILEXE")) << "the logo";
    ASSERT_TRUE(terminal->waitUntilWaiting());
    const std::size_t mark = terminal->output().size();
    terminal->resize(laterRows, laterColumns);
    ASSERT_TRUE(terminal->waitFor("VARILEXE", mark)) << "the logo repainted";
    EXPECT_TRUE(terminal->typeAndWaitFor("x", "lecteur C"));
    // Nothing was drawn beyond the 80 x 25 corner: no cursor move below its last row or
    // past its last column (ESC [ row ; column H); the hidden cursor is parked just after
    // the last cell of a row, in column 81.
    for (std::size_t at = terminal->output().find("\x1b["); at != std::string::npos;
         at = terminal->output().find("\x1b[", at + 2)) {
      int row = 0, column = 0;
      char final = 0;
      if (std::sscanf(terminal->output().c_str() + at, "\x1b[%d;%d%c", &row, &column, &final) == 3 && final == 'H') {
        EXPECT_LE(row, 25) << "drawn on row " << row;
        EXPECT_LE(column, 81) << "drawn in column " << column;
      }
    }
    ::kill(terminal->pid(), SIGTERM);
    EXPECT_EQ(terminal->exitStatus(), 128 + SIGTERM);
    EXPECT_TRUE(terminal->modesGivenBack());
  }
}

TEST_F(TerminalBounds, ATerminalThatCannotPlaceTheCursorIsRefused) {
  for (const std::string term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    auto terminal = start(term, 25, 80);
    EXPECT_EQ(terminal->exitStatus(), 1);
    EXPECT_NE(terminal->output().find("terminal inconnu ou inutilisable (TERM=" + term + ")"), std::string::npos)
        << terminal->output();
    EXPECT_EQ(terminal->output().find("VARILEXE"), std::string::npos) << "no screen drawn";
    EXPECT_TRUE(terminal->modesGivenBack());
  }
}

}  // namespace
