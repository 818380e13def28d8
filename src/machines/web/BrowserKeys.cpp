#include "machines/web/BrowserKeys.h"

#include <optional>

#include "platform/CodePage437.h"
#include "platform/PcKeyboard.h"
#include "ui/ProgramKeys.h"

namespace {

struct NamedPcKey {
  std::string_view name;
  PcKey key;
};

// F11 and F12 stay with the browser (full screen, developer tools): the program has no
// use for them.
constexpr NamedPcKey NamedPcKeys[] = {
    {"ArrowUp", PcKey::Up},    {"ArrowDown", PcKey::Down}, {"ArrowLeft", PcKey::Left}, {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},     {"End", PcKey::End},        {"PageUp", PcKey::PageUp},  {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert}, {"Delete", PcKey::Delete},  {"F1", functionKey(1)},     {"F2", functionKey(2)},
    {"F3", functionKey(3)},    {"F4", functionKey(4)},     {"F5", functionKey(5)},     {"F6", functionKey(6)},
    {"F7", functionKey(7)},    {"F8", functionKey(8)},     {"F9", functionKey(9)},     {"F10", functionKey(10)},
};

constexpr uint8_t CtrlSpaceScanCode = 0x03;
constexpr char Backspace = 0x08, Tab = 0x09, LineFeed = 0x0A, CarriageReturn = 0x0D, Escape = 0x1B;

std::optional<PcKey> namedPcKey(std::string_view name) {
  for (const auto& entry : NamedPcKeys)
    if (entry.name == name) return entry.key;
  return std::nullopt;
}

unsigned pcModifiersOf(unsigned modifiers) {
  unsigned pc = PcModifier::None;
  if (modifiers & BrowserModifier::Shift) pc |= PcModifier::Shift;
  if (modifiers & BrowserModifier::Alt) pc |= PcModifier::Alt;
  if (modifiers & BrowserModifier::Ctrl) pc |= PcModifier::Ctrl;
  return pc;
}

std::optional<std::string> controlKeyBytes(std::string_view name, unsigned modifiers) {
  const bool shift = modifiers & BrowserModifier::Shift, ctrl = modifiers & BrowserModifier::Ctrl;
  if (name == "Enter") return std::string(1, ctrl ? LineFeed : CarriageReturn);
  if (name == "Backspace") return std::string(1, Backspace);
  if (name == "Escape") return std::string(1, Escape);
  if (name == "Tab") return shift ? extendedKey(ShiftTabScanCode) : std::string(1, Tab);
  return std::nullopt;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The character a Ctrl or Alt combination is named by: the layout's own character when
// it is one the PC names (AZERTY's A is the key in QWERTY's Q place), otherwise the
// key's place (a Cyrillic layout, AZERTY's unshifted digit row, a Mac's Option letters).
std::optional<char> combinationCharacter(const BrowserKey& key) {
  if (key.key.size() == 1) {
    const char c = key.key[0];
    if (isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '=') return c;
  }
  if (key.code.size() == 4 && key.code.starts_with("Key")) return key.code[3];
  if (key.code.size() == 6 && key.code.starts_with("Digit")) return key.code[5];
  if (key.code == "Minus") return '-';
  if (key.code == "Equal") return '=';
  return std::nullopt;
}

// The key's text when it is one character (a multi-character key name such as "Shift"
// or "Dead" is not).
std::optional<char32_t> singleCharacter(std::string_view text) {
  char32_t character = 0;
  const int length = decodeUtf8(text, character);
  if (length <= 0 || static_cast<std::size_t>(length) != text.size() || character == U'\uFFFD') return std::nullopt;
  return character;
}

}  // namespace

std::string consoleBytesOfBrowserKey(const BrowserKey& key) {
  const unsigned modifiers = key.modifiers;
  if (const auto pcKey = namedPcKey(key.key)) return consoleBytesOf(*pcKey, pcModifiersOf(modifiers));
  if (const auto bytes = controlKeyBytes(key.key, modifiers)) return *bytes;

  // AltGr types characters; on some systems it also reports Ctrl and Alt together.
  const bool ctrl = modifiers & BrowserModifier::Ctrl, alt = modifiers & BrowserModifier::Alt;
  const bool typing = (modifiers & BrowserModifier::AltGraph) || ctrl == alt;
  if (!typing) {
    // Ctrl+Space is the PC's NUL, which the console delivers as an extended key.
    if (ctrl && key.key == " ") return extendedKey(CtrlSpaceScanCode);
    const auto named = combinationCharacter(key);
    if (!named) return {};
    if (alt) return consoleBytesOfAltCharacter(static_cast<uint8_t>(*named));
    if (!isAsciiLetter(*named)) return {};
    return std::string(1, static_cast<char>(*named & 0x1F));  // Ctrl+A is 1, Ctrl+Z 26
  }
  const auto character = singleCharacter(key.key);
  if (!character || *character < 0x20 || *character == 0x7F) return {};
  const int code = unicodeToCp437(*character);
  if (code < 0) return {};
  return std::string(1, static_cast<char>(code));
}

namespace {

// The key the console bytes make, as the key reader sees them.
Key keyOfConsoleBytes(const std::string& bytes) {
  if (bytes.size() == 2 && bytes[0] == '\0') return Key::extended(static_cast<uint8_t>(bytes[1]));
  return bytes.size() == 1 ? Key::character(static_cast<uint8_t>(bytes[0])) : Key();
}

// A typed character, or a key of the program's table pressed as the table names it: a
// control character counts from its own key only (Ctrl+H is not Backspace), Ctrl with a
// letter from whatever the layout shows on the letter's key.
bool programReads(const BrowserKey& key, const std::string& bytes) {
  const Key read = keyOfConsoleBytes(bytes);
  if (read.isTypedCharacter()) return true;
  const std::optional<ProgramKey> entry = programKey(read);
  if (!entry) return false;
  if (entry->ctrl && entry->keyName.size() == 1) return singleCharacter(key.key).has_value();
  return key.key == entry->keyName;
}

}  // namespace

std::string programBytesOfBrowserKey(const BrowserKey& key) {
  std::string bytes = consoleBytesOfBrowserKey(key);
  if (bytes.empty() || !programReads(key, bytes)) return {};
  return bytes;
}
