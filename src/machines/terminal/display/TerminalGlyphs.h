#pragma once
// What each code page 437 character is drawn as on this terminal. In a locale whose
// character set holds it (UTF-8 holds them all), its own Unicode character; where it
// lacks one (Latin-1 has no box drawing), the terminal's line-drawing character that
// stands for it (double frames as single ones, shades as the checker board), and
// otherwise a plain character of the set, so that no frame turns to blanks.

#include <array>
#include <cstdint>

class TerminalGlyphs {
 public:
  struct Glyph {
    wchar_t character = L' ';  // Unicode, or the line-drawing code when lineDrawing
    bool lineDrawing = false;
  };

  // Call once the locale of the terminal's character set is in force.
  TerminalGlyphs();

  const Glyph& of(uint8_t code) const { return glyphs_[code]; }

 private:
  std::array<Glyph, 256> glyphs_{};
};
