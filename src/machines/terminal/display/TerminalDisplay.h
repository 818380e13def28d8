#pragma once
// Display memory on the terminal. The 4000 bytes of display memory are the truth; each
// update sends only the cells that changed since the last one (a copy of what was last
// sent is kept, and curses compares once more), translated to the terminal's characters
// and colours only then. The 80 x 25 screen sits in the top-left corner of a larger
// terminal; a smaller one shows a notice instead until it is large enough.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machines/terminal/display/TerminalColours.h"
#include "machines/terminal/display/TerminalCursor.h"
#include "machines/terminal/display/TerminalGlyphs.h"
#include "platform/Machine.h"

class TerminalDisplay {
 public:
  // Call once curses has started.
  TerminalDisplay() = default;

  void show(const uint8_t* memory, CursorPosition cursor, CursorLook look);
  // The terminal has a new size (curses already knows it): everything is sent again.
  void resized();
  // The terminal is too small and shows the notice instead of the screen.
  bool showsNotice() const { return noticeShown_; }
  // Bytes of the program's own (the window-size request), sent after the next update:
  // curses may hold a part of a sequence of its own until it has flushed (its buffer is
  // as small as the terminal), and bytes written before would land inside it.
  void sendAfterNextUpdate(std::string_view bytes) { pending_ += bytes; }

 private:
  static bool terminalFits();
  void showNotice();
  void sendChangedCells(const uint8_t* memory);
  void sendPending();

  TerminalColours colours_;
  TerminalGlyphs glyphs_;
  TerminalCursor cursor_;
  std::array<uint8_t, DisplayBytes> sent_{};
  bool sentIsValid_ = false;  // false: the terminal's contents are unknown
  bool noticeShown_ = false;
  std::string pending_;
};
