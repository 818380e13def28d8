#pragma once
// The Ctrl+D command: moves the word under the cursor in front of another word of the
// same sentence, or to the sentence's end. Bytes move inside the sentence only; no
// size and no start changes.

#include <cstdint>

#include "state/Program.h"

// Words longer than this cannot be moved.
constexpr int LongestMovableWord = 35;

void moveWord(Program& program, uint16_t sentence);
