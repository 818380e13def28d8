#pragma once
// Writing cells, word-wrapped texts and blank windows into display memory; the
// cursor; saved screens; word scanning; two machine queries.

#include <cstdint>
#include <string>

#include "ui/WindowTable.h"

namespace CursorShape {
constexpr uint8_t HiddenFirst = 8, HiddenLast = 8;
constexpr uint8_t BlockFirst = 0, BlockLast = 7;
constexpr uint8_t UnderlineFirst = 6, UnderlineLast = 7;
}  // namespace CursorShape

// Writes at 0-based offsets x, y from the top-left cell of the current window.
void putCell(WindowTable& windowTable, uint8_t character, uint8_t attribute, int x, int y);
void putAtCursor(WindowTable& windowTable, uint8_t character, uint8_t attribute);
uint8_t readAtCursor(WindowTable& windowTable);
void moveCursor(WindowTable& windowTable, int column, int row);
void setCursorShape(WindowTable& windowTable, uint8_t firstLine, uint8_t lastLine);
void hideCursor(WindowTable& windowTable);
void showBlockCursor(WindowTable& windowTable);
void showUnderlineCursor(WindowTable& windowTable);

// text is zero-terminated code page 437; x, y are 1-based inside the window.
void printText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t attribute);
void eraseText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t attribute);
inline void printText(WindowTable& c, const std::string& t, int x, int y, int w, uint8_t a) {
  printText(c, t.c_str(), x, y, w, a);
}
inline void eraseText(WindowTable& c, const std::string& t, int x, int y, int w, uint8_t a) {
  eraseText(c, t.c_str(), x, y, w, a);
}
void clearWindow(WindowTable& windowTable, int window, uint8_t attribute);

void saveScreen(WindowTable& windowTable, int slot);
void restoreScreen(WindowTable& windowTable, int slot);

// Word scanning over zero-terminated texts.
uint8_t wordLength(const char* position);
const char* nextWord(const char* position);
const char* previousWordStart(const char* position, const char* limit);
inline char* nextWord(char* p) { return const_cast<char*>(nextWord(static_cast<const char*>(p))); }
inline char* previousWordStart(char* p, const char* limit) {
  return const_cast<char*>(previousWordStart(static_cast<const char*>(p), limit));
}

// x at which a text of the given length is centred in an area of the given width.
int centredColumn(int areaWidth, int length);

bool hasTwoDiskDrives(WindowTable& windowTable);
bool printerReady(WindowTable& windowTable);
