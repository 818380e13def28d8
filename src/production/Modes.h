#pragma once
// The three production modes; each returns the number of sentences of its text,
// 0 when there is no text to keep.

#include <cstdint>

struct Program;

uint8_t groupMode(Program& program);
uint8_t sentenceMode(Program& program);
uint8_t automaticMode(Program& program);
