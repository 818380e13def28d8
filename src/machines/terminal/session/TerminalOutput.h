#pragma once
// Bytes of the program's own for the terminal: cursor styles, the window-size request,
// the last clear. Curses sends its own output at the end of every update; these bytes
// are written straight after it, so they reach the terminal in order with the cells of
// the same update instead of waiting in a stdio buffer.

#include <string>
#include <string_view>

// A terminfo string capability without its padding marks ($<5>), which only tputs
// understands; empty when the terminal's description lacks it.
std::string terminfoString(const char* name);

// Writes the bytes to standard output, whole.
void sendToTerminal(std::string_view bytes);

// Whether the terminal takes output now: false when it stopped reading and its buffer
// is full, or its output is suspended.
bool terminalTakesOutput();
