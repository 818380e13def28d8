/*
 * Maps the PC's cursor lines to a look and shows it in two steps. Position and visibility go
 * through curses, while the shape is a sequence curses does not know of, so show() only stores it
 * and sendStyle() must follow the screen update.
 */
#include "machines/terminal/display/TerminalCursor.h"

#include <curses.h>
#include <term.h>

#include "machines/terminal/session/TerminalOutput.h"

namespace {

// DECSCUSR styles.
constexpr int SteadyBlock = 2;
constexpr int SteadyUnderline = 4;

}  // namespace

CursorLook cursorLookOf(uint8_t firstLine, uint8_t /*lastLine*/) {
  if (firstLine >= 8) return CursorLook::Hidden;
  if (firstLine == 0) return CursorLook::Block;
  return CursorLook::Underline;
}

TerminalCursor::TerminalCursor() : setStyle_(terminfoString("Ss")), resetStyle_(terminfoString("Se")) {}

TerminalCursor::~TerminalCursor() {
  if (styled_ && !resetStyle_.empty()) sendToTerminal(resetStyle_);
  curs_set(1);
}

void TerminalCursor::show(CursorLook look, int row, int column) {
  // The move comes before the early return, so a cursor that keeps its look still follows the
  // program's position.
  if (look != CursorLook::Hidden) wmove(stdscr, row, column);
  if (shown_ == look) return;
  shown_ = look;
  switch (look) {
    case CursorLook::Hidden:
      curs_set(0);
      break;
    case CursorLook::Underline:
      curs_set(1);
      setStyle(SteadyUnderline);
      break;
    case CursorLook::Block:
      // Without the style capability the "very visible" cursor is the nearest to a block.
      curs_set(setStyle_.empty() ? 2 : 1);
      setStyle(SteadyBlock);
      break;
  }
}

void TerminalCursor::setStyle(int style) {
  if (setStyle_.empty()) return;
  styled_ = true;
  // Kept as a copy, because tiparm's result lies in a buffer that its next call reuses.
  pendingStyle_ = tiparm(setStyle_.c_str(), style);
}

void TerminalCursor::sendStyle() {
  if (pendingStyle_.empty()) return;
  sendToTerminal(pendingStyle_);
  pendingStyle_.clear();
}
