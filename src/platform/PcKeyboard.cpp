/*
 * Turns a key, or a character typed with Alt, into the bytes a console read delivers. Both ways
 * choose a scan code and end in extendedKey, where 0, the code for a combination that does not
 * exist, becomes an empty string.
 */
#include "platform/PcKeyboard.h"

#include <string_view>

#include "platform/AsciiCase.h"

namespace {

// Letters in the order of the PC keyboard's scan codes, row by row.
constexpr std::string_view LetterRows = "QWERTYUIOPASDFGHJKLZXCVBNM";

uint8_t letterScanCode(char upper) {
  const std::size_t index = LetterRows.find(upper);
  if (index == std::string_view::npos) return 0;
  // The place within a row is added to the row's first code: S has index 11, so 0x1E + 1 gives
  // 0x1F.
  if (index < 10) return static_cast<uint8_t>(0x10 + index);
  if (index < 19) return static_cast<uint8_t>(0x1E + (index - 10));
  return static_cast<uint8_t>(0x2C + (index - 19));
}

}  // namespace

std::string extendedKey(uint8_t scanCode) {
  if (scanCode == 0) return {};
  return std::string{'\0', static_cast<char>(scanCode)};
}

std::string consoleBytesOf(PcKey key, unsigned modifiers) { return extendedKey(scanCodeOf(key, modifiers)); }

std::string consoleBytesOfAltCharacter(uint8_t character) {
  character = asciiUpper(character);
  if (character >= 'A' && character <= 'Z') return extendedKey(letterScanCode(static_cast<char>(character)));
  if (character >= '1' && character <= '9') return extendedKey(static_cast<uint8_t>(0x78 + (character - '1')));
  switch (character) {
    case '0':
      return extendedKey(0x81);
    case '-':
      return extendedKey(0x82);
    case '=':
      return extendedKey(0x83);
    default:
      return {};
  }
}
