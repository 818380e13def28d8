#pragma once
// A one-line text field edited in place, row by row in its window.

#include <cstdint>

#include "ui/WindowTable.h"

// buffer: zero-terminated, with room for maximumLength characters and the terminator.
// 0 on Enter, 255 on Escape (the buffer keeps the text as edited).
uint8_t editField(WindowTable& windowTable, char* buffer, uint8_t maximumLength, uint8_t attribute, int window);
