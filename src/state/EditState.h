#pragma once
// The state of the text editor, rebuilt at every entry into the editor. The cursor's
// place is one value, a sentence and an offset in it; its cell in the layout and the
// positions after it follow from the text (EditorLayout.h).

#include <cstdint>

struct EditState {
  // Index in reading order of the sentence under the cursor; sentenceCount for the
  // place just below the text, which only the sentence move reaches.
  uint16_t curSentence = 0;
  uint16_t curOffset = 0;  // 0 to size - 1; size - 1 is the terminator cell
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
