#pragma once
// What terminals send for the keys of the PC keyboard, and what the DOS console
// delivers for those keys: 0 followed by the PC scan code, or nothing at all for a
// combination the PC keyboard has no code for.
//
// Every function takes one sequence that is already complete (KeyDecoder finds where
// it ends) and returns its console bytes; an empty result swallows the sequence.

#include <cstdint>
#include <string>
#include <string_view>

// The few places where terminals disagree on the meaning of a sequence.
enum class TerminalFamily {
  Xterm,  // xterm and its imitators, tmux, screen
  Linux,  // the Linux console
  Rxvt,
};

// The family a $TERM value belongs to (xterm-like when unknown).
TerminalFamily terminalFamilyOf(std::string_view term);

// ESC [ parameters final (final may be an rxvt modifier mark: ^ $ @).
std::string consoleBytesOfCsi(std::string_view parameters, char final, TerminalFamily family);
// ESC O parameters final.
std::string consoleBytesOfSs3(std::string_view parameters, char final);
// ESC [ [ letter: F1 to F5 of the Linux console.
std::string consoleBytesOfLinuxFunctionKey(char letter);
// ESC followed by one character: the character typed with Alt held.
std::string consoleBytesOfAlt(uint8_t character, TerminalFamily family);
