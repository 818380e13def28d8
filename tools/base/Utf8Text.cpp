/*
 * Walks UTF-8 one character at a time and changes the case of letters. decodeStrictly does the
 * validation: firstInvalidUtf8 stops at its first failure, while nextCharacter turns a failure
 * into U+FFFD and one byte, so a loop over non-empty text always moves on. The case functions for
 * whole strings run through mapped, which decodes, changes and encodes again.
 */
#include "base/Utf8Text.h"

#include "platform/CodePage437.h"

namespace {

// Length and value of the character at the start of text, or 0 when it is not valid.
std::size_t decodeStrictly(std::string_view text, char32_t& character) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) {
    character = first;
    return 1;
  }
  const std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                             : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4
                                                              : 0;
  if (length == 0 || text.size() < length) return 0;
  // The mask keeps the lead byte's payload: for the two bytes C3 A9 it is 0x1F and leaves 3, then
  // 3 << 6 | 0x29 gives 0xE9.
  char32_t value = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length, so E0 80 80, which decodes to 0, is refused as overlong because three bytes
  // must reach 0x800.
  if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  character = value;
  return length;
}

template <typename Change>
std::string mapped(std::string_view utf8, Change change) {
  std::string out;
  bool first = true;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t length = nextCharacter(utf8, c);
    appendUtf8(out, change(c, first));
    first = false;
    utf8.remove_prefix(length);
  }
  return out;
}

// Latin-1 letters whose capital is 0x20 below them; × and ÷ are not letters.
bool isLatinLower(char32_t c) { return c >= 0xE0 && c <= 0xFE && c != 0xF7; }
bool isLatinUpper(char32_t c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }

}  // namespace

std::size_t firstInvalidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = decodeStrictly(text.substr(at), c);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::size_t nextCharacter(std::string_view text, char32_t& character) {
  const std::size_t length = decodeStrictly(text, character);
  if (length > 0) return length;
  character = U'\uFFFD';
  return 1;
}

bool isLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
         (c >= 0x370 && c <= 0x3FF);
}

bool isUpper(char32_t c) { return (c >= 'A' && c <= 'Z') || isLatinUpper(c); }

// Capitals outside ASCII and Latin-1 come back unchanged, even where isLetter accepts them.
char32_t toLower(char32_t c) { return isUpper(c) ? c + 0x20 : c; }

char32_t toUpper(char32_t c) { return (c >= 'a' && c <= 'z') || isLatinLower(c) ? c - 0x20 : c; }

std::string lowerCase(std::string_view utf8) {
  return mapped(utf8, [](char32_t c, bool) { return toLower(c); });
}

std::string upperCase(std::string_view utf8) {
  return mapped(utf8, [](char32_t c, bool) { return toUpper(c); });
}

std::string withCapital(std::string_view utf8) {
  return mapped(utf8, [](char32_t c, bool first) { return first ? toUpper(c) : c; });
}
