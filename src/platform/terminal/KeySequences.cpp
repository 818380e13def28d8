#include "platform/terminal/KeySequences.h"

#include <charconv>
#include <optional>
#include <vector>

namespace {

// Modifier bits as xterm counts them in its "1;5D" forms, less one.
namespace Modifier {
constexpr unsigned None = 0, Shift = 1, Alt = 2, Ctrl = 4;
}

enum class PcKey : uint8_t { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, F1 };
// F2 to F12 follow F1 in order.
constexpr PcKey functionKey(int number) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1); }

// Scan codes of one key alone and with Shift, Ctrl or Alt; 0 where the PC keyboard
// gives no code. Shift does not change the grey keys' codes on the PC.
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};

constexpr ScanCodes kScanCodes[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // Page Up
    {0x51, 0x51, 0x76, 0xA1},  // Page Down
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
};

std::string extendedKey(uint8_t scanCode) {
  if (scanCode == 0) return {};
  return std::string{'\0', static_cast<char>(scanCode)};
}

std::string consoleBytesOf(PcKey key, unsigned modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  switch (modifiers) {
    case Modifier::None:
      return extendedKey(codes.plain);
    case Modifier::Shift:
      return extendedKey(codes.shift);
    case Modifier::Ctrl:
      return extendedKey(codes.ctrl);
    case Modifier::Alt:
      return extendedKey(codes.alt);
    default:
      return {};  // Ctrl+Shift and the like: the PC has no code
  }
}

// "1;5" gives {1, 5}; an empty field counts as 1, xterm's default.
std::vector<int> numbersOf(std::string_view parameters) {
  std::vector<int> numbers;
  if (parameters.empty()) return numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    int value = 1;
    const auto field = parameters.substr(start, end - start);
    if (!field.empty()) {
      auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || rest != field.data() + field.size()) return {-1};
    }
    numbers.push_back(value);
    if (end == parameters.size()) return numbers;
    start = end + 1;
  }
}

// xterm sends 1 + the modifier bits; Meta and the lock keys have no PC meaning.
std::optional<unsigned> modifiersOf(int xtermModifier) {
  if (xtermModifier < 1) return std::nullopt;
  const unsigned bits = static_cast<unsigned>(xtermModifier - 1);
  if (bits & ~(Modifier::Shift | Modifier::Alt | Modifier::Ctrl)) return std::nullopt;
  return bits;
}

struct LetterKey {
  char final;
  PcKey key;
};

// Cursor and function keys named by the final letter, in CSI and in SS3 form.
constexpr LetterKey kLetterKeys[] = {
    {'A', PcKey::Up},  {'B', PcKey::Down},    {'C', PcKey::Right},   {'D', PcKey::Left},    {'H', PcKey::Home},
    {'F', PcKey::End}, {'P', functionKey(1)}, {'Q', functionKey(2)}, {'R', functionKey(3)}, {'S', functionKey(4)},
};

std::optional<PcKey> letterKey(char final) {
  for (const auto& entry : kLetterKeys)
    if (entry.final == final) return entry.key;
  return std::nullopt;
}

struct NumberedKey {
  int number;
  PcKey key;
  unsigned modifiers;  // added by the terminal itself (rxvt and the console send Shift+F3 as 25)
};

// ESC [ number ~: the VT220 editing keys and function keys.
constexpr NumberedKey kNumberedKeys[] = {
    {1, PcKey::Home, 0},
    {2, PcKey::Insert, 0},
    {3, PcKey::Delete, 0},
    {4, PcKey::End, 0},
    {5, PcKey::PageUp, 0},
    {6, PcKey::PageDown, 0},
    {7, PcKey::Home, 0},
    {8, PcKey::End, 0},
    {11, functionKey(1), 0},
    {12, functionKey(2), 0},
    {13, functionKey(3), 0},
    {14, functionKey(4), 0},
    {15, functionKey(5), 0},
    {17, functionKey(6), 0},
    {18, functionKey(7), 0},
    {19, functionKey(8), 0},
    {20, functionKey(9), 0},
    {21, functionKey(10), 0},
    {23, functionKey(11), 0},
    {24, functionKey(12), 0},
    {25, functionKey(3), Modifier::Shift},
    {26, functionKey(4), Modifier::Shift},
    {28, functionKey(5), Modifier::Shift},
    {29, functionKey(6), Modifier::Shift},
    {31, functionKey(7), Modifier::Shift},
    {32, functionKey(8), Modifier::Shift},
    {33, functionKey(9), Modifier::Shift},
    {34, functionKey(10), Modifier::Shift},
};

// The Linux console and rxvt have no F11 and F12 of their own: 23 and 24 are Shift+F1, Shift+F2.
constexpr NumberedKey kShiftedLowFunctionKeys[] = {
    {23, functionKey(1), Modifier::Shift},
    {24, functionKey(2), Modifier::Shift},
};

std::optional<NumberedKey> numberedKey(int number, TerminalFamily family) {
  if (family != TerminalFamily::Xterm)
    for (const auto& entry : kShiftedLowFunctionKeys)
      if (entry.number == number) return entry;
  for (const auto& entry : kNumberedKeys)
    if (entry.number == number) return entry;
  return std::nullopt;
}

// rxvt marks modifiers by the final character instead of a parameter.
unsigned rxvtModifiersOf(char final) {
  switch (final) {
    case '^':
      return Modifier::Ctrl;
    case '$':
      return Modifier::Shift;
    case '@':
      return Modifier::Ctrl | Modifier::Shift;
    default:
      return Modifier::None;
  }
}

std::string numberedKeyBytes(const std::vector<int>& numbers, char final, TerminalFamily family) {
  if (numbers.empty() || numbers.size() > 2) return {};
  const auto entry = numberedKey(numbers[0], family);
  const auto modifiers = modifiersOf(numbers.size() == 2 ? numbers[1] : 1);
  if (!entry || !modifiers) return {};
  return consoleBytesOf(entry->key, entry->modifiers | *modifiers | rxvtModifiersOf(final));
}

// Letter forms carry the modifier last: "1;5D", or alone in the older "5D".
std::string letterKeyBytes(PcKey key, const std::vector<int>& numbers) {
  if (numbers.size() > 2) return {};
  const auto modifiers = modifiersOf(numbers.empty() ? 1 : numbers.back());
  if (!modifiers) return {};
  return consoleBytesOf(key, *modifiers);
}

// rxvt sends Shift+arrows as ESC [ a..d and Ctrl+arrows as ESC O a..d.
std::optional<PcKey> rxvtArrow(char final) {
  switch (final) {
    case 'a':
      return PcKey::Up;
    case 'b':
      return PcKey::Down;
    case 'c':
      return PcKey::Right;
    case 'd':
      return PcKey::Left;
    default:
      return std::nullopt;
  }
}

constexpr uint8_t ShiftTab = 0x0F;

// The numeric keypad in application mode (ESC O p is the 0 key).
std::optional<char> keypadCharacter(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
  switch (final) {
    case 'M':
      return '\r';
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return std::nullopt;
  }
}

// Letters in the order of the PC keyboard's scan codes, row by row.
constexpr std::string_view kLetterRows = "QWERTYUIOPASDFGHJKLZXCVBNM";

uint8_t letterScanCode(char upper) {
  const std::size_t index = kLetterRows.find(upper);
  if (index == std::string_view::npos) return 0;
  if (index < 10) return static_cast<uint8_t>(0x10 + index);
  if (index < 19) return static_cast<uint8_t>(0x1E + (index - 10));
  return static_cast<uint8_t>(0x2C + (index - 19));
}

}  // namespace

TerminalFamily terminalFamilyOf(std::string_view term) {
  if (term.starts_with("linux")) return TerminalFamily::Linux;
  if (term.starts_with("rxvt")) return TerminalFamily::Rxvt;
  return TerminalFamily::Xterm;
}

std::string consoleBytesOfCsi(std::string_view parameters, char final, TerminalFamily family) {
  const std::vector<int> numbers = numbersOf(parameters);
  if (!numbers.empty() && numbers[0] < 0) return {};
  if (final == '~' || final == '^' || final == '$' || final == '@') return numberedKeyBytes(numbers, final, family);
  if (final == 'Z') {
    const auto modifiers = modifiersOf(numbers.empty() ? 1 : numbers.back());
    return modifiers && (*modifiers & ~Modifier::Shift) == 0 ? extendedKey(ShiftTab) : std::string();
  }
  if (const auto arrow = rxvtArrow(final); arrow && numbers.empty()) return consoleBytesOf(*arrow, Modifier::Shift);
  if (const auto key = letterKey(final)) return letterKeyBytes(*key, numbers);
  return {};
}

std::string consoleBytesOfSs3(std::string_view parameters, char final) {
  const std::vector<int> numbers = numbersOf(parameters);
  if (!numbers.empty() && numbers[0] < 0) return {};
  if (const auto arrow = rxvtArrow(final); arrow && numbers.empty()) return consoleBytesOf(*arrow, Modifier::Ctrl);
  if (const auto key = letterKey(final)) return letterKeyBytes(*key, numbers);
  if (const auto character = keypadCharacter(final); character && numbers.empty()) return std::string(1, *character);
  return {};
}

std::string consoleBytesOfLinuxFunctionKey(char letter) {
  if (letter < 'A' || letter > 'E') return {};
  return consoleBytesOf(functionKey(letter - 'A' + 1), Modifier::None);
}

std::string consoleBytesOfAlt(uint8_t character, TerminalFamily family) {
  if (character >= 'a' && character <= 'z') character = static_cast<uint8_t>(character - 'a' + 'A');
  if (character >= 'A' && character <= 'Z') return extendedKey(letterScanCode(static_cast<char>(character)));
  if (character >= '1' && character <= '9') return extendedKey(static_cast<uint8_t>(0x78 + (character - '1')));
  switch (character) {
    case '0':
      return extendedKey(0x81);
    case '-':
      return extendedKey(0x82);
    case '=':
      return extendedKey(0x83);
    // The Linux console's terminal description gives ESC Tab as its Shift+Tab.
    case '\t':
      return family == TerminalFamily::Linux ? extendedKey(ShiftTab) : std::string();
    default:
      return {};
  }
}
