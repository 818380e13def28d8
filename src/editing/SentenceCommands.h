#pragma once
// Deleting the current sentence and moving it in front of another one.

#include <cstdint>

#include "state/Program.h"

// Removes the sentence under the cursor (sentence is always curSentence); nothing
// happens when it is the only one. The cursor ends on the first cell of the sentence
// that followed, or on the terminator of the one before when it was the last.
void deleteSentence(Program& program, uint16_t sentence);
// The Ctrl+S command: asks first.
void askToDeleteSentence(Program& program);
// The Ctrl+P command: the user picks the sentence to place it before with the
// arrows and confirms with Enter. Only SentenceTable is reordered. False when the text
// has a single sentence.
bool moveSentence(Program& program);
