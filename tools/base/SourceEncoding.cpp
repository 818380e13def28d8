#include "base/SourceEncoding.h"

#include <array>
#include <cstdio>

#include "base/MessageLog.h"
#include "base/Utf8Text.h"
#include "platform/CodePage437.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Windows-1252 at 0x80 to 0x9F; its five unused codes stay the C1 controls of Latin-1.
constexpr std::array<char32_t, 32> Windows1252 = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

std::string latin1AsUtf8(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    appendUtf8(out, code >= 0x80 && code <= 0x9F ? Windows1252[code - 0x80] : code);
  }
  return out;
}

bool hasNonAscii(std::string_view bytes) {
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) return true;
  }
  return false;
}

bool isContinuation(std::string_view bytes, std::size_t at) {
  return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    char code[8];
    std::snprintf(code, sizeof code, "%s0x%02X", out.empty() ? "" : " ", static_cast<unsigned char>(byte));
    out += code;
  }
  return out;
}

// Whether the byte at `at` leads as many continuation bytes as a UTF-8 character of its
// first byte has, valid or not (an overlong form, a half of a UTF-16 pair).
bool shapedLikeUtf8(std::string_view bytes, std::size_t at) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const std::size_t length = first >= 0xF0 && first <= 0xF7 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || (first >= 0xF0 && first > 0xF7)) return false;
  for (std::size_t i = 1; i < length; ++i)
    if (!isContinuation(bytes, at + i)) return false;
  return true;
}

// A file whose bytes beyond ASCII never take the shape of UTF-8, and each stand for a
// letter or a sign in Latin-1 as Windows writes it: saved in Latin-1, surely.
bool looksLikeLatin1(std::string_view bytes) {
  if (!hasNonAscii(bytes)) return false;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) continue;
    if (byte < 0xA0 && Windows1252[byte - 0x80] == byte) return false;  // a C1 control, unused by Windows
    if (shapedLikeUtf8(bytes, at)) return false;
  }
  return true;
}

// The value of the half of a UTF-16 pair written as three bytes at the start of from,
// or 0 when there is none.
unsigned surrogateAt(std::string_view from) {
  if (from.size() < 3 || static_cast<unsigned char>(from[0]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(from[1]);
  if (second < 0xA0 || second > 0xBF || !isContinuation(from, 2)) return 0;
  return 0xD000u | ((second & 0x3Fu) << 6) | (static_cast<unsigned char>(from[2]) & 0x3Fu);
}

std::string codePoint(unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, "U+%04X", value);
  return text;
}

// What the bytes are where UTF-8 stops: halves of a UTF-16 pair, an overlong form, a
// value beyond Unicode, a character cut short, or a byte UTF-8 never holds there.
std::string invalidSequence(std::string_view from) {
  const auto first = static_cast<unsigned char>(from[0]);
  const auto second = from.size() > 1 ? static_cast<unsigned char>(from[1]) : 0;
  if (const unsigned high = surrogateAt(from)) {
    const unsigned low = high < 0xDC00 ? surrogateAt(from.substr(3)) : 0;
    if (low >= 0xDC00) {
      return "caractère " + codePoint(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)) +
             " écrit en deux moitiés de paire UTF-16 (octets " + hexBytes(from.substr(0, 6)) +
             "), ce que l'UTF-8 interdit";
    }
    return "moitié isolée d'une paire UTF-16, " + codePoint(high) + " (octets " + hexBytes(from.substr(0, 3)) +
           "), qui n'est pas un caractère";
  }
  if (first == 0xC0 || first == 0xC1 || (first == 0xE0 && second >= 0x80 && second <= 0x9F) ||
      (first == 0xF0 && second >= 0x80 && second <= 0x8F)) {
    return "caractère écrit en trop d'octets (" +
           hexBytes(from.substr(0, first < 0xE0   ? 2
                                   : first < 0xF0 ? 3
                                                  : 4)) +
           "), ce que l'UTF-8 interdit";
  }
  if (first == 0xF4 && second >= 0x90) {
    return "valeur au-delà de U+10FFFF, le dernier caractère d'Unicode (octets " + hexBytes(from.substr(0, 4)) + ")";
  }
  if (first >= 0xF5) return "octet " + hexBytes(from.substr(0, 1)) + ", qui n'apparaît jamais en UTF-8";
  if (first >= 0xC2) return "caractère coupé : l'octet " + hexBytes(from.substr(0, 1)) + " n'a pas sa suite";
  return "octet " + hexBytes(from.substr(0, 1)) + ", la suite d'un caractère dont le début manque";
}

// Up to 30 bytes before `at`, to show where in the line; empty if they do not start
// with a whole character.
std::string textBefore(std::string_view line, std::size_t at) {
  std::string before(line.substr(at > 30 ? at - 30 : 0, at > 30 ? 30 : at));
  if (firstInvalidUtf8(before) != std::string::npos) before.clear();  // cut inside a character
  return before.empty() ? "" : " après « " + before + " »";
}

std::string notUtf8Message(std::string_view line, std::size_t bad, bool latin1File) {
  const std::string start = "texte qui n'est pas en UTF-8" + textBefore(line, bad) + " : ";
  if (latin1File) {
    return start + "octet " + hexBytes(line.substr(bad, 1)) + ", « " + latin1AsUtf8(line.substr(bad, 1)) +
           " » en Latin-1 ; le fichier semble enregistré en Latin-1 : lisez-le avec --latin1, ou enregistrez-le "
           "en UTF-8 dans votre éditeur de texte";
  }
  return start + invalidSequence(line.substr(bad)) + " ; enregistrez le fichier en UTF-8 dans votre éditeur de texte";
}

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

std::string replacementMessage(std::string_view line, std::size_t at) {
  return "caractère de remplacement « \xEF\xBF\xBD » (U+FFFD)" + textBefore(line, at) +
         ", mis à la place d'un caractère perdu quand le texte a été lu dans un autre encodage que le sien (un "
         "fichier en Latin-1 se lit avec --latin1) : retrouvez le caractère voulu";
}

}  // namespace

std::string sourceAsUtf8(std::string_view bytes, bool latin1, MessageLog& log) {
  if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
  if (latin1) {
    if (hasNonAscii(bytes) && firstInvalidUtf8(bytes) == std::string_view::npos) {
      log.add({Diagnostic::Severity::Warning, 0,
               "le fichier est en UTF-8 : lu en Latin-1 avec --latin1, ses accents deviennent d'autres caractères",
               "fichier en UTF-8 lu en Latin-1"});
    }
    return latin1AsUtf8(bytes);
  }
  const bool latin1File = looksLikeLatin1(bytes);
  std::string text;
  text.reserve(bytes.size());
  int lineNumber = 0;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    const std::size_t bad = firstInvalidUtf8(line);
    const std::size_t replaced = line.find(ReplacementCharacter);
    if (bad != std::string_view::npos) {
      log.add({Diagnostic::Severity::Error, lineNumber, notUtf8Message(line, bad, latin1File),
               "texte qui n'est pas en UTF-8"});
    } else if (replaced != std::string_view::npos) {
      log.add(
          {Diagnostic::Severity::Error, lineNumber, replacementMessage(line, replaced), "caractère de remplacement"});
    } else {
      text += line;
    }
    if (end != std::string_view::npos) text += '\n';
  }
  return text;
}
