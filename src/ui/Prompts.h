#pragma once
// The command legend frame, the flashing message line and the yes/no question.

#include <cstdint>

#include "ui/Console.h"

// Frames window 2 one cell outside it, with the header separator and the divider of
// the key column, and clears its inside.
void drawLegendFrame(Console& console);
// Flashes window 4 three times and leaves it cleared in black on grey.
void flashMessageLine(Console& console);
// 1 for O/o, 0 for N/n, 255 for Escape. helpAllowed: F1 opens the help screen.
uint8_t askYesNo(Console& console, uint8_t helpAllowed);

constexpr uint8_t EscapeResult = 255;
