#include "ui/Screen.h"

#include "ui/WrapRule.h"

namespace {

void ensureDisplayKind(WindowTable& console) {
  if (console.displayKnown) return;
  // Initial video mode 80 x 25 monochrome sets both bits 4 and 5 of the equipment word.
  console.colourDisplay = (console.machine.equipmentWord() & 0x30) != 0x30;
  console.displayKnown = true;
}

void writeScreenCell(WindowTable& console, int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  uint8_t* cell = console.machine.displayMemory() + displayOffset(column, row);
  cell[0] = character;
  cell[1] = attribute;
}

// The walk shared by printText and eraseText: the wrap rule, and a row limit that
// compares the 0-based row with the window's bottom screen row minus one.
void walkText(WindowTable& console, const char* text, int x, int y, int window, uint8_t attribute, bool erase) {
  const WindowScope scope(console, window);
  const Window& w = console.windows[window];
  const int limit = static_cast<int>(w.bottom) - 1;
  WrapPosition at{w.width(), x - 1, y - 1};
  for (const char* p = text; *p != '\0'; ++p) {
    if (at.placeWordOf(p) && at.row >= limit) break;
    putCell(console, erase ? ' ' : static_cast<uint8_t>(*p), attribute, at.column, at.row);
    if (at.advance() && at.row >= limit) break;
  }
  console.printEndRow = static_cast<uint8_t>(at.row + 1);
  console.printEndColumn = static_cast<uint8_t>(at.column + 1);
}

}  // namespace

void putCell(WindowTable& console, uint8_t character, uint8_t attribute, int x, int y) {
  const Window& w = console.windows[console.currentWindow];
  writeScreenCell(console, w.left + x, w.top + y, character, attribute);
}

void putAtCursor(WindowTable& console, uint8_t character, uint8_t attribute) {
  CursorPosition at = console.machine.cursorPosition();
  writeScreenCell(console, at.column, at.row, character, attribute);
}

uint8_t readAtCursor(WindowTable& console) {
  CursorPosition at = console.machine.cursorPosition();
  if (at.column < 1 || at.column > ScreenColumns || at.row < 1 || at.row > ScreenRows) return ' ';
  return console.machine.displayMemory()[displayOffset(at.column, at.row)];
}

void moveCursor(WindowTable& console, int column, int row) {
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  console.machine.setCursorPosition({column, row});
}

void setCursorShape(WindowTable& console, uint8_t firstLine, uint8_t lastLine) {
  ensureDisplayKind(console);
  // A colour adapter hides the cursor only with a first line beyond its 8 scan lines.
  if (console.colourDisplay && firstLine == 8) firstLine = 14;
  console.machine.setCursorShape(firstLine, lastLine);
}

void hideCursor(WindowTable& console) { setCursorShape(console, CursorShape::HiddenFirst, CursorShape::HiddenLast); }
void showBlockCursor(WindowTable& console) { setCursorShape(console, CursorShape::BlockFirst, CursorShape::BlockLast); }
void showUnderlineCursor(WindowTable& console) {
  setCursorShape(console, CursorShape::UnderlineFirst, CursorShape::UnderlineLast);
}

void printText(WindowTable& console, const char* text, int x, int y, int window, uint8_t attribute) {
  walkText(console, text, x, y, window, attribute, false);
}

void eraseText(WindowTable& console, const char* text, int x, int y, int window, uint8_t attribute) {
  walkText(console, text, x, y, window, attribute, true);
}

void clearWindow(WindowTable& console, int window, uint8_t attribute) {
  const Window& w = console.windows[window];
  for (int row = w.top; row <= w.bottom; ++row)
    for (int column = w.left; column <= w.right; ++column) writeScreenCell(console, column, row, ' ', attribute);
}

void saveScreen(WindowTable& console, int slot) {
  auto image = std::make_unique<ScreenImage>();
  const uint8_t* memory = console.machine.displayMemory();
  std::copy(memory, memory + DisplayBytes, image->begin());
  console.savedScreens[slot] = std::move(image);
}

void restoreScreen(WindowTable& console, int slot) {
  auto& image = console.savedScreens[slot];
  if (!image) return;
  std::copy(image->begin(), image->end(), console.machine.displayMemory());
  image.reset();
}

uint8_t wordLength(const char* position) {
  int length = 0;
  while (position[length] != ' ' && position[length] != '\0' && length < 255) ++length;
  return static_cast<uint8_t>(length);
}

const char* nextWord(const char* position) {
  while (*position != ' ' && *position != '\0') ++position;
  while (*position == ' ') ++position;
  return position;
}

const char* previousWordStart(const char* position, const char* limit) {
  const char* p = position - 1;
  while (p > limit && *p == ' ') --p;
  while (p > limit && *p != ' ') --p;
  return p + 1;
}

int centredColumn(int areaWidth, int length) {
  int x = (areaWidth - length) / 2;
  return x < 1 ? 1 : x;
}

bool hasTwoDiskDrives(WindowTable& console) { return ((console.machine.equipmentWord() >> 6) & 0x03) == 1; }

bool printerReady(WindowTable& console) { return console.machine.printer().status() == 0x90; }
