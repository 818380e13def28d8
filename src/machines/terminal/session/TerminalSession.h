#pragma once
// The program's hold on the terminal: raw keyboard modes, the full-screen display
// through ncursesw, and the signal handlers.
//
// Every change made to the terminal pushes the step that undoes it; the steps run in
// reverse when the session ends, so the terminal is given back exactly as it was,
// however the program ends (a crash is handled by TerminalSignals' emergency restore).

#include <functional>
#include <optional>
#include <vector>

#include "machines/terminal/session/TerminalSignals.h"

// The size curses is told. Curses holds sizes below 32 768, and keeps every cell of its
// screens in memory; the program draws in the top-left 80 x 25 cells alone, so a larger
// terminal counts as this large, and what lies beyond stays blank.
struct TerminalSize {
  static constexpr int LargestRows = 256;
  static constexpr int LargestColumns = 512;
  int rowCount = 0;
  int columnCount = 0;
};
TerminalSize boundedTerminalSize(int rowCount, int columnCount);

class TerminalSession {
 public:
  // Whether standard input and standard output are both a terminal.
  static bool standardStreamsAreTerminals();

  // Takes the terminal over. Throws std::runtime_error, with a message for the user,
  // when the terminal cannot be used.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Adds a step that runs when the session ends, before the steps added so far.
  void onRestore(std::function<void()> step);
  // Runs the restore steps now; later calls do nothing.
  void restore();

  const TerminalSignals& signals() const { return *signals_; }

  // After a job stop gave the terminal back: curses takes it again (its modes, its
  // screen) at the next update, which must send every cell.
  static void takeTerminalAgain();

  // Gives curses the size the terminal reports, bounded; false when it reports none or
  // curses cannot take it.
  static bool adoptTerminalSize();

 private:
  void startCurses();
  void setRawModes();

  std::vector<std::function<void()>> restoreSteps_;
  std::optional<TerminalSignals> signals_;
};
