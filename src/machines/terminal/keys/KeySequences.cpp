#include "machines/terminal/keys/KeySequences.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/PcKeyboard.h"

namespace {

namespace Modifier = PcModifier;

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
constexpr LetterKey LetterKeys[] = {
    {'A', PcKey::Up},  {'B', PcKey::Down},    {'C', PcKey::Right},   {'D', PcKey::Left},    {'H', PcKey::Home},
    {'F', PcKey::End}, {'P', functionKey(1)}, {'Q', functionKey(2)}, {'R', functionKey(3)}, {'S', functionKey(4)},
};

std::optional<PcKey> letterKey(char final) {
  for (const auto& entry : LetterKeys)
    if (entry.final == final) return entry.key;
  return std::nullopt;
}

struct NumberedKey {
  int number;
  PcKey key;
  unsigned modifiers;  // added by the terminal itself (rxvt and the console send Shift+F3 as 25)
};

// ESC [ number ~: the VT220 editing keys and function keys.
constexpr NumberedKey NumberedKeys[] = {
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
constexpr NumberedKey ShiftedLowFunctionKeys[] = {
    {23, functionKey(1), Modifier::Shift},
    {24, functionKey(2), Modifier::Shift},
};

std::optional<NumberedKey> numberedKey(int number, TerminalFamily family) {
  if (family != TerminalFamily::Xterm)
    for (const auto& entry : ShiftedLowFunctionKeys)
      if (entry.number == number) return entry;
  for (const auto& entry : NumberedKeys)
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
    return modifiers && (*modifiers & ~Modifier::Shift) == 0 ? extendedKey(ShiftTabScanCode) : std::string();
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
  // The Linux console's terminal description gives ESC Tab as its Shift+Tab.
  if (character == '\t') return family == TerminalFamily::Linux ? extendedKey(ShiftTabScanCode) : std::string();
  return consoleBytesOfAltCharacter(character);
}
