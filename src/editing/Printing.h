#pragma once
// The printout of the current text with its framed header.

#include <cstdint>

struct Program;

// 1 when the printout was written, 0 when the printer was not ready or the user gave up.
uint8_t printTextOnPrinter(Program& program, uint8_t productionMode, uint8_t textModified);
