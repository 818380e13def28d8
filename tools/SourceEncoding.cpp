/*
 * Turns the raw bytes of a source into UTF-8 text. A byte-order mark is dropped first; then the
 * bytes are either converted one by one as Latin-1, or split into lines whose UTF-8 is tested one
 * at a time. Problems go to the log and text is returned all the same, so a caller learns of a bad
 * line from the log, not from the result.
 */
#include "SourceEncoding.h"

#include <array>
#include <cstdio>

#include "MessageLog.h"
#include "Utf8Text.h"
#include "platform/CodePage437.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 at 0x80 to 0x9F; its five unused codes stay the C1 controls of Latin-1.
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

std::string latin1AsUtf8(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    // Outside 0x80 to 0x9F a Latin-1 code is its own code point, so 0xE9 becomes U+00E9; 0x80
    // takes entry 0, U+20AC.
    appendUtf8(out, code >= 0x80 && code <= 0x9F ? kWindows1252[code - 0x80] : code);
  }
  return out;
}

bool hasNonAscii(std::string_view bytes) {
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) return true;
  }
  return false;
}

std::string notUtf8Message(std::string_view line, std::size_t bad) {
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(line[bad]));
  // At most 30 bytes of context: a bad byte at offset 50 shows bytes 20 to 49, one at offset 5
  // shows bytes 0 to 4.
  std::string before(line.substr(bad > 30 ? bad - 30 : 0, bad > 30 ? 30 : bad));
  if (firstInvalidUtf8(before) != std::string::npos) before.clear();  // cut inside a character
  return "texte qui n'est pas en UTF-8 (octet " + std::string(code) +
         (before.empty() ? "" : " après « " + before + " »") +
         ") : enregistrez le fichier en UTF-8 dans votre éditeur de texte, ou lisez-le en Latin-1 avec --latin1";
}

}  // namespace

std::string sourceAsUtf8(std::string_view bytes, bool latin1, MessageLog& log) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (latin1) {
    // Pure ASCII reads the same both ways, so it gives no warning.
    if (hasNonAscii(bytes) && firstInvalidUtf8(bytes) == std::string_view::npos) {
      log.add("fichier en UTF-8 lu en Latin-1",
              {Diagnostic::Severity::Warning, 0,
               "le fichier est en UTF-8 : lu en Latin-1 avec --latin1, ses accents deviennent d'autres caractères"});
    }
    return latin1AsUtf8(bytes);
  }
  std::string text;
  text.reserve(bytes.size());
  int lineNumber = 0;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    const std::size_t bad = firstInvalidUtf8(line);
    if (bad == std::string_view::npos) {
      text += line;
    } else {
      log.add("texte qui n'est pas en UTF-8", {Diagnostic::Severity::Error, lineNumber, notUtf8Message(line, bad)});
    }
    // The newline stays even when its line is dropped, so the lines after it keep the numbers they
    // have in the file.
    if (end != std::string_view::npos) text += '\n';
  }
  return text;
}
