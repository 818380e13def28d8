/*
 * Writes characters and attributes into display memory through one bounds-checked cell writer, and
 * handles the cursor, saved screens and word scanning. Printing and erasing share one walk: it
 * makes the target window current, lets WrapPosition place each word, and leaves the end position
 * in the window table. The display kind is read from the machine once, at the first change of
 * cursor shape.
 */
#include "ui/Screen.h"

#include "ui/WrapRule.h"

namespace {

void ensureDisplayKind(WindowTable& windowTable) {
  if (windowTable.displayKnown) return;
  // Initial video mode 80 x 25 monochrome sets both bits 4 and 5 of the equipment word.
  windowTable.colourDisplay = (windowTable.machine.equipmentWord() & 0x30) != 0x30;
  windowTable.displayKnown = true;
}

void writeScreenCell(WindowTable& windowTable, int column, int row, uint8_t character, uint8_t attribute) {
  // Cells off the screen are dropped, so a window reaching past an edge loses only those cells.
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  uint8_t* cell = windowTable.machine.displayMemory() + displayOffset(column, row);
  cell[0] = character;
  cell[1] = attribute;
}

// The walk shared by printText and eraseText: the wrap rule, and a row limit that
// compares the 0-based row with the window's bottom screen row minus one.
void walkText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t attribute, bool erase) {
  // putCell counts from the current window, so the target must be current during the walk; the
  // scope brings back the previous one on return.
  const WindowScope scope(windowTable, window);
  const Window& w = windowTable.windows[window];
  const int limit = static_cast<int>(w.bottom) - 1;
  WrapPosition at{w.width(), x - 1, y - 1};
  for (const char* p = text; *p != '\0'; ++p) {
    // The limit is tested only when the row changes. A title bar with bottom 1 has limit 0, yet
    // its text prints until it would wrap.
    if (at.placeWordOf(p) && at.row >= limit) break;
    // Erasing follows the wraps of the text itself, so the same arguments blank the cells that
    // printing filled.
    putCell(windowTable, erase ? ' ' : static_cast<uint8_t>(*p), attribute, at.column, at.row);
    if (at.advance() && at.row >= limit) break;
  }
  // From 0-based to 1-based. After a full row the end is column 1 of the next row, even when the
  // limit stopped the text there.
  windowTable.printEndRow = static_cast<uint8_t>(at.row + 1);
  windowTable.printEndColumn = static_cast<uint8_t>(at.column + 1);
}

}  // namespace

void putCell(WindowTable& windowTable, uint8_t character, uint8_t attribute, int x, int y) {
  const Window& w = windowTable.windows[windowTable.currentWindow];
  writeScreenCell(windowTable, w.left + x, w.top + y, character, attribute);
}

void putAtCursor(WindowTable& windowTable, uint8_t character, uint8_t attribute) {
  CursorPosition at = windowTable.machine.cursorPosition();
  writeScreenCell(windowTable, at.column, at.row, character, attribute);
}

uint8_t readAtCursor(WindowTable& windowTable) {
  CursorPosition at = windowTable.machine.cursorPosition();
  if (at.column < 1 || at.column > ScreenColumns || at.row < 1 || at.row > ScreenRows) return ' ';
  return windowTable.machine.displayMemory()[displayOffset(at.column, at.row)];
}

void moveCursor(WindowTable& windowTable, int column, int row) {
  // An off-screen target leaves the cursor where it was.
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  windowTable.machine.setCursorPosition({column, row});
}

void setCursorShape(WindowTable& windowTable, uint8_t firstLine, uint8_t lastLine) {
  ensureDisplayKind(windowTable);
  // A colour adapter hides the cursor only with a first line beyond its 8 scan lines.
  if (windowTable.colourDisplay && firstLine == 8) firstLine = 14;
  windowTable.machine.setCursorShape(firstLine, lastLine);
}

void hideCursor(WindowTable& windowTable) {
  setCursorShape(windowTable, CursorShape::HiddenFirst, CursorShape::HiddenLast);
}
void showBlockCursor(WindowTable& windowTable) {
  setCursorShape(windowTable, CursorShape::BlockFirst, CursorShape::BlockLast);
}
void showUnderlineCursor(WindowTable& windowTable) {
  setCursorShape(windowTable, CursorShape::UnderlineFirst, CursorShape::UnderlineLast);
}

void printText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t attribute) {
  walkText(windowTable, text, x, y, window, attribute, false);
}

void eraseText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t attribute) {
  walkText(windowTable, text, x, y, window, attribute, true);
}

void clearWindow(WindowTable& windowTable, int window, uint8_t attribute) {
  const Window& w = windowTable.windows[window];
  for (int row = w.top; row <= w.bottom; ++row)
    for (int column = w.left; column <= w.right; ++column) writeScreenCell(windowTable, column, row, ' ', attribute);
}

void saveScreen(WindowTable& windowTable, int slot) {
  auto image = std::make_unique<ScreenImage>();
  const uint8_t* memory = windowTable.machine.displayMemory();
  std::copy(memory, memory + DisplayBytes, image->begin());
  // An image already in the slot is released and replaced.
  windowTable.savedScreens[slot] = std::move(image);
}

void restoreScreen(WindowTable& windowTable, int slot) {
  auto& image = windowTable.savedScreens[slot];
  if (!image) return;
  std::copy(image->begin(), image->end(), windowTable.machine.displayMemory());
  // Emptying the slot makes a second restore do nothing until the next save.
  image.reset();
}

// Gives 0 on a blank or at the terminator, which lets the wrap rule leave a blank at the end of a
// row. The count stops at 255, the most the return type holds.
uint8_t wordLength(const char* position) {
  int length = 0;
  while (position[length] != ' ' && position[length] != '\0' && length < 255) ++length;
  return static_cast<uint8_t>(length);
}

// From inside a word it skips the rest of that word and the blanks after it; at the end of the
// text it stays on the terminator.
const char* nextWord(const char* position) {
  while (*position != ' ' && *position != '\0') ++position;
  while (*position == ' ') ++position;
  return position;
}

// Skips blanks backwards, then the word before them: from the end of "ab cd" it gives the "c".
// With position beyond limit, the result is never below limit + 1, so limit marks the place before
// the first possible start.
const char* previousWordStart(const char* position, const char* limit) {
  const char* p = position - 1;
  while (p > limit && *p == ' ') --p;
  while (p > limit && *p != ' ') --p;
  return p + 1;
}

int centredColumn(int areaWidth, int length) {
  // Halves round down: width 40 and length 11 give 14. A text wider than the area starts at column
  // 1.
  int x = (areaWidth - length) / 2;
  return x < 1 ? 1 : x;
}

// Bits 6 and 7 of the equipment word hold the number of drives less one, so 1 means two.
bool hasTwoDiskDrives(WindowTable& windowTable) { return ((windowTable.machine.equipmentWord() >> 6) & 0x03) == 1; }

// The whole status byte must match; one differing bit gives false.
bool printerReady(WindowTable& windowTable) { return windowTable.machine.printer().status() == 0x90; }
