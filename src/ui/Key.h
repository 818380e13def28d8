#pragma once
// One key press as the screens see it: an ordinary key by the character it delivers
// (code page 437, as typed), or an extended key by its PC scan code. Keys are compared
// as values; name() gives the short name the key is known by ("CR", "ES", "XU", "xl",
// "F1", a typed character as itself), for messages and tests.

#include <cstdint>
#include <string>

#include "platform/PcKeyboard.h"

class Key {
 public:
  // An extended key without a name, which every screen ignores.
  constexpr Key() = default;
  // An ordinary key: the non-zero character it delivers.
  static constexpr Key character(uint8_t c) { return Key(c); }
  // The control character that Ctrl gives with a letter (Ctrl+P: 0x10).
  static constexpr Key ctrl(char letter) { return Key(static_cast<uint16_t>(letter & 0x1F)); }
  // An extended key by its scan code; a scan code without a name gives Key().
  static Key extended(uint8_t scanCode);

  // A character of value 0x20 or more, as opposed to a named key or a control character.
  constexpr bool isTypedCharacter() const { return code_ >= 0x20 && code_ <= 0xFF; }
  // The character of an ordinary key; 0 for an extended key.
  constexpr uint8_t typedCharacter() const { return code_ <= 0xFF ? static_cast<uint8_t>(code_) : 0; }
  // Two characters for a named key, one for any other ordinary key, empty for Key().
  std::string name() const;
  // What the DOS console delivers for the key: its character, or 0 then its scan code;
  // empty for Key().
  std::string consoleBytes() const;

  friend constexpr bool operator==(Key, Key) = default;

  static const Key Enter, CtrlEnter, Backspace, Tab, Escape;
  static const Key Up, Down, Left, Right, CtrlLeft, CtrlRight, Insert, Delete, F1;
  static const Key CtrlP, CtrlS, CtrlD;

 private:
  static constexpr uint16_t ExtendedFlag = 0x100;
  constexpr explicit Key(uint16_t code) : code_(code) {}
  static constexpr Key scan(uint8_t scanCode) { return Key(static_cast<uint16_t>(ExtendedFlag | scanCode)); }
  static constexpr Key pc(PcKey key, unsigned modifiers = PcModifier::None) { return scan(scanCodeOf(key, modifiers)); }

  uint16_t code_ = 0;  // the character, or ExtendedFlag with the scan code
};

inline constexpr Key Key::Enter = Key::character(0x0D);
inline constexpr Key Key::CtrlEnter = Key::character(0x0A);
inline constexpr Key Key::Backspace = Key::character(0x08);
inline constexpr Key Key::Tab = Key::character(0x09);
inline constexpr Key Key::Escape = Key::character(0x1B);
inline constexpr Key Key::Up = Key::pc(PcKey::Up);
inline constexpr Key Key::Down = Key::pc(PcKey::Down);
inline constexpr Key Key::Left = Key::pc(PcKey::Left);
inline constexpr Key Key::Right = Key::pc(PcKey::Right);
inline constexpr Key Key::CtrlLeft = Key::pc(PcKey::Left, PcModifier::Ctrl);
inline constexpr Key Key::CtrlRight = Key::pc(PcKey::Right, PcModifier::Ctrl);
inline constexpr Key Key::Insert = Key::pc(PcKey::Insert);
inline constexpr Key Key::Delete = Key::pc(PcKey::Delete);
inline constexpr Key Key::F1 = Key::pc(PcKey::F1);
inline constexpr Key Key::CtrlP = Key::ctrl('P');
inline constexpr Key Key::CtrlS = Key::ctrl('S');
inline constexpr Key Key::CtrlD = Key::ctrl('D');
