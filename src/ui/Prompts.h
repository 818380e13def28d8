#pragma once
// The command legend frame, the flashing message line and the yes/no question.

#include <cstdint>

#include "ui/Console.h"
#include "ui/Help.h"

// Frames window 2 one cell outside it, with the header separator and the divider of
// the key column, and clears its inside.
void drawLegendFrame(Console& console);
// Flashes window 4 three times and leaves it cleared in black on grey.
void flashMessageLine(Console& console);
// The user's answer to a yes/no question: O/o, N/n or Escape.
enum class Answer : uint8_t { No, Yes, Escape };
Answer askYesNo(Console& console, HelpKey f1);
