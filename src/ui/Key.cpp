#include "ui/Key.h"

namespace {

struct NamedKey {
  uint8_t code;
  const char* name;
};

constexpr NamedKey NamedCharacters[] = {
    {0x0D, "CR"}, {0x08, "BS"}, {0x09, "TR"}, {0x1B, "ES"}, {0x0A, "cr"},
};

constexpr NamedKey SingleExtendedKeys[] = {
    {0x0F, "TL"}, {0x47, "HO"}, {0x48, "XU"}, {0x49, "PU"}, {0x4B, "XL"}, {0x4D, "XR"},
    {0x4F, "EN"}, {0x50, "XD"}, {0x51, "PD"}, {0x52, "IN"}, {0x53, "DE"}, {0x72, "pr"},
    {0x73, "xl"}, {0x74, "xr"}, {0x75, "en"}, {0x76, "pd"}, {0x77, "ho"}, {0x84, "pu"},
};

// Letters in the order of the PC keyboard's scan codes, row by row.
constexpr char LetterRows[] = "QWERTYUIOPASDFGHJKLZXCVBNM";

// Extended keys named by a prefix and a second character that follows the scan code.
struct KeyFamily {
  uint8_t first, last;
  char prefix;
  int offset;      // second character = scan code - offset (unused for letters)
  int letterBase;  // index into LetterRows of the first scan code, or -1
};

constexpr KeyFamily Families[] = {
    {0x10, 0x19, '$', 0, 0},     {0x1E, 0x26, '$', 0, 10},    {0x2C, 0x32, '$', 0, 19},    {0x3B, 0x44, 'F', 0x0A, -1},
    {0x54, 0x5D, 'S', 0x23, -1}, {0x5E, 0x67, 'C', 0x2D, -1}, {0x68, 0x71, 'A', 0x37, -1}, {0x78, 0x81, '#', 0x47, -1},
};

std::string extendedName(uint8_t scan) {
  for (const auto& family : Families) {
    if (scan < family.first || scan > family.last) continue;
    const char second = family.letterBase >= 0 ? LetterRows[family.letterBase + (scan - family.first)]
                                               : static_cast<char>(scan - family.offset);
    return {family.prefix, second};
  }
  for (const auto& key : SingleExtendedKeys)
    if (key.code == scan) return key.name;
  return {};
}

}  // namespace

Key Key::extended(uint8_t scanCode) {
  const Key key = scan(scanCode);
  return extendedName(scanCode).empty() ? Key() : key;
}

std::string Key::name() const {
  if (code_ == 0) return {};
  if (code_ & ExtendedFlag) return extendedName(static_cast<uint8_t>(code_));
  for (const auto& key : NamedCharacters)
    if (key.code == code_) return key.name;
  return std::string(1, static_cast<char>(code_));
}

std::string Key::consoleBytes() const {
  if (code_ == 0) return {};
  if (code_ & ExtendedFlag) return {'\0', static_cast<char>(code_ & 0xFF)};
  return std::string(1, static_cast<char>(code_));
}
