#pragma once
// Byte shifts of the stored text. Sentence moves reorder SentenceTable without moving
// bytes, so storage order and reading order can differ: every shift works by address,
// moving all stored bytes beyond the address up to the end of the stored text
// (TextBuffer + textSize) and adjusting every sentence stored beyond it.

#include <cstdint>

#include "state/Program.h"

// Makes room for count bytes at address; the caller fills them.
void openGap(Program& program, uint16_t address, uint16_t count);
// Removes count bytes from address on.
void closeGap(Program& program, uint16_t address, uint16_t count);
