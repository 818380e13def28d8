#pragma once
// Boxes and straight lines drawn with the box characters of code page 437; a line
// that crosses a line of the other direction gets the proper junction character.

#include <cstdint>

#include "ui/WindowTable.h"

namespace BoxStyle {
constexpr uint8_t Double = 0xCD;
constexpr uint8_t Single = 0xC4;
}  // namespace BoxStyle

namespace LineKind {
constexpr int Single = 1;
constexpr int Double = 2;
}  // namespace LineKind

// All coordinates are 1-based screen coordinates; the cursor ends on the last cell.
void drawBox(WindowTable& windowTable, int left, int top, int right, int bottom, uint8_t attribute, uint8_t style);
void drawHorizontalLine(WindowTable& windowTable, int firstColumn, int lastColumn, int row, int kind,
                        uint8_t attribute);
void drawVerticalLine(WindowTable& windowTable, int column, int firstRow, int lastRow, int kind, uint8_t attribute);
