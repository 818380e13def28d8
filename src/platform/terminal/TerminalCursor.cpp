/*
 * Turns a cursor's first line into a look and shows it through curses and terminfo. The style
 * strings are read at construction, so curses must have started by then.
 */
#include "platform/terminal/TerminalCursor.h"

#include <curses.h>
#include <term.h>

namespace {

// DECSCUSR styles.
constexpr int SteadyBlock = 2;
constexpr int SteadyUnderline = 4;

std::string extendedCapability(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

CursorLook cursorLookOf(uint8_t firstLine, uint8_t /*lastLine*/) {
  if (firstLine >= 8) return CursorLook::Hidden;
  if (firstLine == 0) return CursorLook::Block;
  return CursorLook::Underline;
}

TerminalCursor::TerminalCursor() : setStyle_(extendedCapability("Ss")), resetStyle_(extendedCapability("Se")) {}

TerminalCursor::~TerminalCursor() {
  if (styled_ && !resetStyle_.empty()) putp(resetStyle_.c_str());
  curs_set(1);
}

void TerminalCursor::show(CursorLook look, int row, int column) {
  // Comes before the early return, so the position follows even when the look stays the same.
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
  putp(tiparm(setStyle_.c_str(), style));
}
