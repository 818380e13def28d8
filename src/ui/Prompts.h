#pragma once
// The command legend frame, the flashing message line and the yes/no question.

#include <cstdint>

#include "ui/Help.h"
#include "ui/WindowTable.h"

// Frames window 2 one cell outside it, with the header separator and the divider of
// the key column, and clears its inside.
void drawLegendFrame(WindowTable& windowTable);
// Flashes window 4 three times and leaves it cleared in black on grey.
void flashMessageLine(WindowTable& windowTable);
// The user's answer to a yes/no question: O/o, N/n or Escape.
enum class Answer : uint8_t { No, Yes, Escape };
Answer askYesNo(WindowTable& windowTable, HelpKey f1);
