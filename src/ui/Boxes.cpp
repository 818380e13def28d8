/*
 * Writes frames and straight lines cell by cell, moving the cursor to each cell before reading or
 * writing it. A box overwrites whatever it meets, while a line first reads each cell and puts a
 * junction where a line of the other direction already stands. Boxes therefore have to be drawn
 * before the lines that end on them or cross them.
 */
#include "ui/Boxes.h"

#include "ui/Screen.h"

namespace {

// Two halves of twelve: horizontal lines, then vertical lines. Within a half the entry
// is 4 * position (first, inner, last) + 2 * (line kind - 1) + (crossing kind - 1).
constexpr uint8_t JunctionTable[24] = {
    0xC3, 0xC7, 0xC6, 0xCC, 0xC5, 0xD7, 0xD8, 0xCE, 0xB4, 0xB6, 0xB5, 0xB9,
    0xC2, 0xD1, 0xD2, 0xCB, 0xC5, 0xD8, 0xD7, 0xCE, 0xC1, 0xCF, 0xD0, 0xCA,
};

// The values enter the index into JunctionTable, so they must stay 0, 1 and 2.
enum Position { First = 0, Inner = 1, Last = 2 };

constexpr uint8_t SingleHorizontal = 0xC4, DoubleHorizontal = 0xCD;
constexpr uint8_t SingleVertical = 0xB3, DoubleVertical = 0xBA;

// Draws one cell of a line at the cursor, or reports the crossing kind (1 or 2) of the
// line of the other direction that stands there, writing nothing yet.
int lineCell(WindowTable& windowTable, bool horizontal, int kind, uint8_t attribute) {
  const uint8_t found = readAtCursor(windowTable);
  const uint8_t crossSingle = horizontal ? SingleVertical : SingleHorizontal;
  const uint8_t crossDouble = horizontal ? DoubleVertical : DoubleHorizontal;
  // Only the two straight characters count as a crossing. A corner or a junction is overwritten
  // with the plain line, so a line should be drawn once, not repeated over itself.
  if (found == crossSingle) return 1;
  if (found == crossDouble) return 2;
  const uint8_t plain =
      horizontal ? (kind == 1 ? SingleHorizontal : DoubleHorizontal) : (kind == 1 ? SingleVertical : DoubleVertical);
  putAtCursor(windowTable, plain, attribute);
  return 0;
}

void lineStep(WindowTable& windowTable, int column, int row, bool horizontal, Position position, int kind,
              uint8_t attribute) {
  kind = kind == 1 ? 1 : 2;  // only single and double lines exist; anything else draws double
  moveCursor(windowTable, column, row);
  const int crossing = lineCell(windowTable, horizontal, kind, attribute);
  if (crossing == 0) return;
  // A single vertical line that starts on a single top edge has index 12 + 0 + 0 + 0 = 12, which
  // is 0xC2; its end on the bottom edge has 12 + 8 = 20, which is 0xC1.
  const int index = (horizontal ? 0 : 12) + 4 * position + 2 * (kind - 1) + (crossing - 1);
  putAtCursor(windowTable, JunctionTable[index], attribute);
}

}  // namespace

void drawBox(WindowTable& windowTable, int left, int top, int right, int bottom, uint8_t attribute, uint8_t style) {
  // Any style other than Double draws a single frame.
  const bool isDouble = style == BoxStyle::Double;
  const uint8_t topLeft = isDouble ? 0xC9 : 0xDA, topRight = isDouble ? 0xBB : 0xBF;
  const uint8_t bottomLeft = isDouble ? 0xC8 : 0xC0, bottomRight = isDouble ? 0xBC : 0xD9;
  const uint8_t horizontal = isDouble ? DoubleHorizontal : SingleHorizontal;
  const uint8_t vertical = isDouble ? DoubleVertical : SingleVertical;
  auto put = [&](int column, int row, uint8_t character) {
    moveCursor(windowTable, column, row);
    putAtCursor(windowTable, character, attribute);
  };
  put(left, top, topLeft);
  put(right, top, topRight);
  put(left, bottom, bottomLeft);
  put(right, bottom, bottomRight);
  // The corners are already in place, so the edges run strictly between them; a box two cells wide
  // has no inner column and this loop does nothing.
  for (int column = left + 1; column <= right - 1; ++column) {
    put(column, top, horizontal);
    put(column, bottom, horizontal);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    put(left, row, vertical);
    put(right, row, vertical);
  }
}

void drawHorizontalLine(WindowTable& windowTable, int firstColumn, int lastColumn, int row, int kind,
                        uint8_t attribute) {
  // Both ends are drawn whatever the length, so lastColumn must be greater than firstColumn. They
  // have their own positions because a junction there has no arm pointing beyond the line.
  lineStep(windowTable, firstColumn, row, true, First, kind, attribute);
  for (int column = firstColumn + 1; column < lastColumn; ++column)
    lineStep(windowTable, column, row, true, Inner, kind, attribute);
  lineStep(windowTable, lastColumn, row, true, Last, kind, attribute);
}

void drawVerticalLine(WindowTable& windowTable, int column, int firstRow, int lastRow, int kind, uint8_t attribute) {
  lineStep(windowTable, column, firstRow, false, First, kind, attribute);
  for (int row = firstRow + 1; row < lastRow; ++row) lineStep(windowTable, column, row, false, Inner, kind, attribute);
  lineStep(windowTable, column, lastRow, false, Last, kind, attribute);
}
