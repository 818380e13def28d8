#pragma once
// The PC's colour attributes on a terminal: the 16 PC colours where the terminal has
// them, bold for a bright foreground where it has only 8, reverse video where it has
// none. The blink bit is ignored.

#include <curses.h>

#include <array>
#include <cstdint>

// How one attribute looks in terminal terms. Colours are curses (ANSI) numbers, -1
// where the terminal has no colours.
struct TerminalLook {
  short foreground = -1;
  short background = -1;
  bool bold = false;
  bool reverse = false;
  bool operator==(const TerminalLook&) const = default;
};

// colours: the number of colours the terminal has (0 for none).
TerminalLook terminalLookOf(uint8_t attribute, int colours);

// The curses side: colour pairs are made the first time a look is needed.
class TerminalColours {
 public:
  // Call once curses has started.
  TerminalColours();

  struct CursesStyle {
    attr_t attributes = A_NORMAL;
    short pair = 0;
  };
  CursesStyle styleOf(uint8_t attribute);

 private:
  short pairFor(const TerminalLook& look);

  int colours_ = 0;
  int nextPair_ = 1;
  static constexpr std::size_t Foregrounds = 16;
  static constexpr std::size_t Backgrounds = 8;
  std::array<short, Foregrounds * Backgrounds> pairs_{};  // by foreground * 8 + background; 0 = not made yet
};
