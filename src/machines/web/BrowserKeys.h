#pragma once
// What the DOS console delivers for a key pressed in the page: the same bytes as the
// terminal edition gives for that key. The page hands over the browser's own names of
// the key event (KeyboardEvent.key and .code) with its modifiers.
//
// Ordinary characters come as their code page 437 byte (the browser has already
// composed dead keys and applied the layout, AZERTY or another); a character that code
// page 437 lacks gives nothing. Extended keys come as 0 then the PC scan code. A key
// the program cannot receive from a PC keyboard gives nothing.

#include <string>
#include <string_view>

namespace BrowserModifier {
constexpr unsigned Shift = 1, Alt = 2, Ctrl = 4, AltGraph = 8;
}

struct BrowserKey {
  std::string_view key;    // "a", "é", "ArrowLeft", "F1", "Enter", "Dead", ...
  std::string_view code;   // the key's place on the keyboard: "KeyQ", "Digit1", ...
  unsigned modifiers = 0;  // BrowserModifier bits
};

std::string consoleBytesOfBrowserKey(const BrowserKey& key);

// The console bytes of a key that the program's screens read, empty for any other key,
// which the page then leaves to the browser (reload, find, history, focus moves...):
// the typed characters and the keys of the program's table (ui/ProgramKeys.h).
std::string programBytesOfBrowserKey(const BrowserKey& key);
