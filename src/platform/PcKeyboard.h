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

// 0 then the scan code; empty for modifiers the PC does not combine with the key
// (Ctrl+Shift and the like).
std::string consoleBytesOf(PcKey key, unsigned modifiers);

// Alt held with a letter (either case), a digit, "-" or "=": 0 then the scan code;
// empty for any other character.
std::string consoleBytesOfAltCharacter(uint8_t character);

// 0 then the scan code; empty for scan code 0.
std::string extendedKey(uint8_t scanCode);
