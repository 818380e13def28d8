#pragma once
// The keys of the PC keyboard and what the DOS console delivers for them: 0 followed by
// the PC scan code, or nothing for a combination the PC keyboard has no code for.
// Every machine turns its own key events into these keys, so that all deliver the same
// console bytes for the same key.

#include <cstdint>
#include <string>

enum class PcKey : uint8_t { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, F1 };
// F2 to F12 follow F1 in order.
constexpr PcKey functionKey(int number) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1); }

// Modifier bits, as xterm counts them in its "1;5D" forms less one.
namespace PcModifier {
constexpr unsigned None = 0, Shift = 1, Alt = 2, Ctrl = 4;
}

constexpr uint8_t ShiftTabScanCode = 0x0F;

// Scan codes of one key alone and with Shift, Ctrl or Alt; 0 where the PC keyboard
// gives no code. Shift does not change the grey keys' codes on the PC.
struct PcScanCodes {
  uint8_t plain, shift, ctrl, alt;
};

inline constexpr PcScanCodes PcScanCodeTable[] = {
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

// The scan code of a key alone or with one modifier; 0 for modifiers the PC does not
// combine with the key (Ctrl+Shift and the like).
constexpr uint8_t scanCodeOf(PcKey key, unsigned modifiers) {
  const PcScanCodes& codes = PcScanCodeTable[static_cast<int>(key)];
  switch (modifiers) {
    case PcModifier::None:
      return codes.plain;
    case PcModifier::Shift:
      return codes.shift;
    case PcModifier::Ctrl:
      return codes.ctrl;
    case PcModifier::Alt:
      return codes.alt;
    default:
      return 0;
  }
}

// 0 then the scan code; empty for modifiers the PC does not combine with the key
// (Ctrl+Shift and the like).
std::string consoleBytesOf(PcKey key, unsigned modifiers);

// Alt held with a letter (either case), a digit, "-" or "=": 0 then the scan code;
// empty for any other character.
std::string consoleBytesOfAltCharacter(uint8_t character);

// 0 then the scan code; empty for scan code 0.
std::string extendedKey(uint8_t scanCode);
