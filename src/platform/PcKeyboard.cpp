#include "platform/PcKeyboard.h"

#include <string_view>

namespace {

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

std::string extendedKey(uint8_t scanCode) {
  if (scanCode == 0) return {};
  return std::string{'\0', static_cast<char>(scanCode)};
}

std::string consoleBytesOf(PcKey key, unsigned modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  switch (modifiers) {
    case PcModifier::None:
      return extendedKey(codes.plain);
    case PcModifier::Shift:
      return extendedKey(codes.shift);
    case PcModifier::Ctrl:
      return extendedKey(codes.ctrl);
    case PcModifier::Alt:
      return extendedKey(codes.alt);
    default:
      return {};  // Ctrl+Shift and the like: the PC has no code
  }
}

std::string consoleBytesOfAltCharacter(uint8_t character) {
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
    default:
      return {};
  }
}
