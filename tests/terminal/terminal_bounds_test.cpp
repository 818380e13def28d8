// Terminals at the edges of what the program can use: one larger than curses can hold,
// one of a single cell, one that cannot place the cursor, and one that the user resized
// after the program asked it for 80 x 25.

#include <gtest/gtest.h>

#include <optional>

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
const std::string TooSmallNotice = "Agrandissez le terminal à 80 x 25 au moins";

// Whether the byte at `at` lies between low and high; false past the output's end.
bool byteIn(const std::string& output, std::size_t at, int low, int high) {
  return at < output.size() && static_cast<unsigned char>(output[at]) >= low &&
         static_cast<unsigned char>(output[at]) <= high;
}

// Where the CSI sequence whose '[' is at `at` ends, or npos if it is malformed.
std::size_t endOfControlSequence(const std::string& output, std::size_t at) {
  for (++at; byteIn(output, at, 0x30, 0x3f);) ++at;
  while (byteIn(output, at, 0x20, 0x2f)) ++at;
  return byteIn(output, at, 0x40, 0x7e) ? at + 1 : std::string::npos;
}

// Where the OSC string whose ']' is at `at` ends (BEL or ESC \), or npos if it does not.
std::size_t endOfOperatingSystemCommand(const std::string& output, std::size_t at) {
  const std::size_t end = output.find_first_of("\a\x1b", at);
  if (end == std::string::npos || (output[end] == '\x1b' && output.compare(end, 2, "\x1b\\") != 0))
    return std::string::npos;
  return end + (output[end] == '\a' ? 1 : 2);
}

// Where the escape sequence whose first byte after ESC is at `at` ends, or npos if it
// is malformed.
std::size_t endOfEscape(const std::string& output, std::size_t at) {
  if (byteIn(output, at, '[', '[')) return endOfControlSequence(output, at);
  if (byteIn(output, at, ']', ']')) return endOfOperatingSystemCommand(output, at);
  if (byteIn(output, at, '(', ')')) return byteIn(output, at + 1, 0x30, 0x7e) ? at + 2 : std::string::npos;
  return byteIn(output, at, 0x30, 0x7e) ? at + 1 : std::string::npos;
}

// Where the output stops being a stream of whole escape sequences (CSI, OSC, character
// set designations, two-byte escapes) between plain characters, or npos; the plain
// printable characters go to `text`.
std::size_t malformedAt(const std::string& output, std::string& text) {
  std::size_t at = 0;
  while (at < output.size()) {
    if (output[at] != '\x1b') {
      if (!byteIn(output, at, 0, 0x1f) && output[at] != '\x7f') text += output[at];
      ++at;
      continue;
    }
    const std::size_t end = endOfEscape(output, at + 1);
    if (end == std::string::npos) return at;
    at = end;
  }
  return std::string::npos;
}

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

// In a terminal of one cell curses flushes its output in pieces: the program's own bytes
// (the size request, and the old size asked back at the end) must come between its
// sequences, never inside one: at the start, after the terminal honoured the request,
// and after a resize down to 1 x 1.
TEST_F(TerminalBounds, AOneCellTerminalGetsOnlyWholeSequences) {
  struct Case {
    std::string what;
    int rows, columns;
    std::optional<std::pair<int, int>> resizedTo;
    std::string sentLast;  // by the program's own, after curses' update
  };
  const std::vector<Case> cases = {
      {"started at 1 x 1", 1, 1, std::nullopt, AskFor80x25},
      {"the request honoured", 1, 1, std::pair{25, 80}, "\x1b[8;1;1t"},
      {"resized to 1 x 1", 25, 80, std::pair{1, 1}, AskFor80x25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto terminal = start("xterm-256color", c.rows, c.columns);
    ASSERT_TRUE(terminal->waitUntilWaiting());
    if (c.resizedTo) {
      terminal->resize(c.resizedTo->first, c.resizedTo->second);
      ASSERT_TRUE(terminal->waitUntilWaiting());
    }
    ::kill(terminal->pid(), SIGTERM);
    EXPECT_EQ(terminal->exitStatus(), 128 + SIGTERM);
    const std::string& output = terminal->output();
    std::string text;
    const std::size_t broken = malformedAt(output, text);
    EXPECT_EQ(broken, std::string::npos) << pty_test::visible(
                                                output.substr(broken == std::string::npos ? 0 : broken, 40))
                                         << "\nin\n"
                                         << pty_test::visible(output);
    EXPECT_NE(output.find(c.sentLast), std::string::npos) << pty_test::visible(output);
    if (!c.resizedTo) {
      EXPECT_NE(TooSmallNotice.find(text), std::string::npos) << "drawn in the cell: " << text;
    }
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
