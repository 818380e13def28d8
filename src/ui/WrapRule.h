#pragma once
// The wrap rule of every text written into a window: before each character, the rest
// of its word (nothing for a blank) must fit in what is left of the row, or the word
// moves whole to the next row; after a character written in the last column, the next
// one goes to the start of the next row. A blank that falls at the end of a row stays
// there, and a word wider than the row is cut by the row ends.

#include "ui/Screen.h"

// Whether the rest of the word at `at` fits from 0-based column `column` of a row.
inline bool wordFits(const char* at, int column, int width) { return wordLength(at) + column <= width; }

struct WrapPosition {
  int width;
  int column;  // 0-based
  int row;     // 0-based

  // Before the character at `at`: true when its word moved to the next row.
  bool placeWordOf(const char* at) {
    if (wordFits(at, column, width)) return false;
    nextRow();
    return true;
  }
  // After a character was written: true when the row is full and the next one begins.
  bool advance() {
    if (++column < width) return false;
    nextRow();
    return true;
  }
  void nextRow() {
    column = 0;
    ++row;
  }
};
