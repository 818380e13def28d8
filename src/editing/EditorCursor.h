#pragma once
// Moving the editor's cursor by cell, by row and by sentence. A move changes only the
// cursor's place; the screen follows when the editor draws.

#include <cstdint>

#include "state/Program.h"

enum class Direction { Left, Right, Up, Down };

// Returns whether the cursor moved.
bool stepCursor(Program& program, Direction direction);
// To the start of the next sentence, if the current index is below limit. With the
// limit sentenceCount the cursor can reach the place just below the text.
void toNextSentence(Program& program, uint16_t limit);
// To the start of the previous sentence; nothing in the first sentence.
void toPreviousSentence(Program& program);
