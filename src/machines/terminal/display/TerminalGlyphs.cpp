#include "machines/terminal/display/TerminalGlyphs.h"

#include <climits>
#include <cwchar>

#include "platform/CodePage437.h"

namespace {

// The line-drawing codes (the letters by which terminfo's acsc names them) of the code
// page 437 characters that have one; 0 for none.
char lineDrawingCodeOf(uint8_t code) {
  // clang-format off
  static constexpr char Boxes[] =  // B0-DF: shades, frames single and double, blocks
      "aaaxuuukkuxkjjjk"           // B0-BF: ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
      "mvwtqnttmlvwtqnv"           // C0-CF: └┴┬├─┼╞╟╚╔╩╦╠═╬╧
      "vwwmmllnnjl0s\0\0o";        // D0-DF: ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
  // clang-format on
  if (code >= 0xB0 && code <= 0xDF) return Boxes[code - 0xB0];
  switch (code) {
    case 0x04:
      return '`';  // ♦
    case 0x07:
      return '~';  // •
    case 0x18:
      return '-';  // ↑
    case 0x19:
      return '.';  // ↓
    case 0x1A:
      return '+';  // →
    case 0x1B:
      return ',';  // ←
    case 0x9C:
      return '}';  // £
    case 0xE3:
      return '{';  // π
    case 0xF1:
      return 'g';  // ±
    case 0xF2:
      return 'z';  // ≥
    case 0xF3:
      return 'y';  // ≤
    case 0xF8:
      return 'f';  // °
    case 0xF9:     // ∙
    case 0xFA:     // ·
    case 0xFE:     // ■
      return '~';
    default:
      return 0;
  }
}

// A plain character for what has no line-drawing form (the halves of a block, letters
// of other alphabets).
wchar_t plainCharacterOf(uint8_t code) { return code == 0xDD || code == 0xDE ? L'|' : L'?'; }

bool localeEncodes(wchar_t character) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, character, &state) != static_cast<std::size_t>(-1);
}

}  // namespace

TerminalGlyphs::TerminalGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const auto character = static_cast<wchar_t>(cp437ToUnicode(static_cast<uint8_t>(code)));
    const char lineDrawing = lineDrawingCodeOf(static_cast<uint8_t>(code));
    Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    if (localeEncodes(character))
      glyph = {character, false};
    else if (lineDrawing != 0)
      glyph = {static_cast<wchar_t>(lineDrawing), true};
    else
      glyph = {plainCharacterOf(static_cast<uint8_t>(code)), false};
  }
}
