#pragma once
// readKey: one key press as a key code, the short string that names the key.
// Two characters name a key ("CR", "ES", "XU", "F1", ...), one character is a typed
// character as delivered (code page 437), the empty string an unnamed extended key.

#include <cstring>

#include "ui/Console.h"

// Returns the reader's buffer, which the next call overwrites.
const char* readKey(Console& console);

// Waits for one key press without interpreting it: returns its first console byte and
// swallows the scan code of an extended key.
unsigned char readRawKey(Console& console);

// Reads key presses until Enter; every other key is ignored, F1 and Escape included.
void waitForEnter(Console& console);

inline bool keyIs(const char* code, const char* name) { return std::strcmp(code, name) == 0; }
// A typed character of value 0x20 or more (not a named key).
inline bool isTypedCharacter(const char* code) {
  return code[0] != '\0' && code[1] == '\0' && static_cast<unsigned char>(code[0]) >= 0x20;
}
