#pragma once
// The cursor record of the text editor, rebuilt at every entry into the editor.
// S stands for curSentence, O for curOffset; W = 40 is the width of the text window.

#include <cstdint>

struct EditState {
  uint16_t curSentence = 0;  // index in reading order of the sentence under the cursor
  uint16_t curOffset = 0;    // 0 to size - 1; size - 1 is the terminator cell
  uint16_t editColumn = 1;   // the cursor's cell, 1-based in the text layout
  uint16_t editRow = 1;
  // Character positions after the cursor in reading order, 0 on the last terminator.
  // The place just below the text, which only the sentence move reaches, counts -1
  // (that is 0xFFFF): the arithmetic wraps and the next step back brings it to 0.
  uint16_t charsAfter = 0;
  uint16_t cursorPtr = 0;  // offset in TextBuffer of the byte under the cursor
  uint16_t textSize = 0;   // sum of the sizes of all sentences
  uint16_t rowsShown = 0;  // rows of the layout that the text filled at the last redisplay
  uint16_t windowCells = 0;
  bool insertMode = true;

  // A text whose layout is taller than the window (possible only for texts that come
  // from production with sentences of a multiple of 40 characters) is shown from this
  // layout row on, so that the cursor's row stays in view; 0 for every text that fits.
  uint16_t firstRowShown = 0;
  // The sentence that the last drawing of the text highlighted.
  uint16_t shownSentence = 0;
};
