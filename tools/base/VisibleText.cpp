/*
 * Copies text through and replaces what could disturb a terminal with printable escapes. It
 * decodes with nextCharacter, so each turn of the loop consumes at least one byte, even in invalid
 * text.
 */
#include "base/VisibleText.h"

#include <cstdio>

#include "base/Utf8Text.h"

namespace {

bool reordersText(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string escape(const char* format, unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = nextCharacter(text, c);
    // A U+FFFD really present in the text takes three bytes; only a failed decode gives it with
    // length 1, and then the raw byte is shown.
    const bool invalid = c == U'\uFFFD' && length == 1 && static_cast<unsigned char>(text[0]) >= 0x80;
    if (invalid) {
      out += escape("\\x%02X", static_cast<unsigned char>(text[0]));
    } else if ((c < 0x20 && c != '\n') || c == 0x7F) {
      out += escape("\\x%02X", static_cast<unsigned>(c));
    } else if ((c >= 0x80 && c <= 0x9F) || reordersText(c)) {
      out += escape("\\u%04X", static_cast<unsigned>(c));
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return out;
}
