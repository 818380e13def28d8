#pragma once
// The BIOS cursor on a terminal. The PC shapes its cursor by scan lines; a terminal
// offers hidden, underline and block, the last two where its description has the
// cursor-style capability (DECSCUSR), and otherwise only visible and "very visible".

#include <cstdint>
#include <optional>
#include <string>

enum class CursorLook { Hidden, Underline, Block };

// The program hides the cursor with a first line beyond the cell's 8 lines (it sends 14
// or 8), shows a block from line 0 and an underline from a lower line.
CursorLook cursorLookOf(uint8_t firstLine, uint8_t lastLine);

class TerminalCursor {
 public:
  // Call once curses has started.
  TerminalCursor();
  // Gives the terminal its usual cursor back.
  ~TerminalCursor();
  TerminalCursor(const TerminalCursor&) = delete;
  TerminalCursor& operator=(const TerminalCursor&) = delete;

  // Shows the look at the 0-based cell, as part of the next screen update.
  void show(CursorLook look, int row, int column);
  // Sends the shape that show() chose, once curses has sent the update.
  void sendStyle();
  // Forgets what the terminal shows, after the screen was cleared behind our back.
  void forget() { shown_.reset(); }

 private:
  void setStyle(int style);

  std::string setStyle_;      // Ss, with the DECSCUSR style as its parameter
  std::string resetStyle_;    // Se
  std::string pendingStyle_;  // the style sequence of the update under way
  std::optional<CursorLook> shown_;
  bool styled_ = false;  // a style was set, so the terminal's own must be put back
};
