#pragma once
// Typing, overwriting and deleting letters under the editor's cursor.

#include <cstdint>

#include "state/Program.h"

// Refused, without a sign, when the text would no longer fit in the window.
void insertChar(Program& program, uint8_t character);
// On a terminator the character is inserted instead.
void overwriteChar(Program& program, uint8_t character);
// Neither joins sentences; a sentence left empty goes, unless it is the only one.
void deleteCharUnder(Program& program);
void deleteCharBefore(Program& program);
