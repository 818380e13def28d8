/*
 * Tests text byte by byte for control characters in UTF-8. The same two byte tests serve the
 * yes-or-no answer, on which the environment clean-up rests, and the text made for messages.
 */
#include "machines/terminal/printing/PrinterChoice.h"

#include <cstdlib>

namespace {

bool isC0OrDelete(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
bool isC1At(std::string_view text, std::size_t i) {
  // Without the casts, 0xC2 in a signed char would be negative and never match.
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool usable(const char* value) { return value != nullptr && value[0] != '\0' && !hasControlCharacter(value); }

}  // namespace

bool hasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isC0OrDelete(static_cast<unsigned char>(text[i])) || isC1At(text, i)) return true;
  return false;
}

std::string withControlsShown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isC1At(text, i)) {
      shown += '?';
      // Skips the pair's second byte, so 61 C2 85 62 gives "a?b".
      ++i;
    } else {
      shown += isC0OrDelete(static_cast<unsigned char>(text[i])) ? '?' : text[i];
    }
  }
  return shown;
}

void forgetUnusablePrinterVariables() {
  for (const char* name : {"LPDEST", "PRINTER"})
    if (std::getenv(name) != nullptr && !usable(std::getenv(name))) unsetenv(name);
}
