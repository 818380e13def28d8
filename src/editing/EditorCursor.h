#pragma once
// Moving the editor's cursor by cell, by row and by sentence. Every move updates the
// fields of EditState step by step, so that they keep describing the cursor's place.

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
// To the terminator of the next sentence, or of the current one when it is the last.
void toEndOfNextSentence(Program& program);
