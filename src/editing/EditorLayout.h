#pragma once
// How the editor lays a sentence out in the text window: it starts at column 1 of a
// new row, and character k (the terminator included) stands in column k mod 40 + 1 of
// the sentence's row k div 40 + 1. The terminator has a cell of its own.

#include <cstdint>

#include "state/Program.h"
#include "ui/TextLayout.h"

namespace EditorLayout {
constexpr int Width = TextColumns;
constexpr int Height = TextRows;
constexpr uint16_t WindowCells = Width * Height;
}  // namespace EditorLayout

// Rows of a sentence of this size, its terminator's cell included.
inline int sentenceRows(int size) { return textRows(size); }

// Column of the terminator of a sentence of this size.
inline int terminatorColumn(int size) {
  const int column = size % EditorLayout::Width;
  return column == 0 ? EditorLayout::Width : column;
}

inline SentenceEntry& currentEntry(Program& program) { return program.text.table[program.edit.curSentence]; }

// Offset in TextBuffer of the byte under the cursor.
inline uint16_t cursorAddress(const Program& program) {
  return static_cast<uint16_t>(program.text.table[program.edit.curSentence].start + program.edit.curOffset);
}

// Rows of the layout taken by sentences 0 to count - 1.
inline int rowsOfSentences(const Program& program, int count) {
  int rows = 0;
  for (int i = 0; i < count; ++i) rows += sentenceRows(program.text.table[i].size);
  return rows;
}

// The cursor's cell in the text layout, 1-based.
inline int editColumn(const Program& program) { return program.edit.curOffset % EditorLayout::Width + 1; }
inline int editRow(const Program& program) {
  const EditState& e = program.edit;
  return rowsOfSentences(program, e.curSentence) + e.curOffset / EditorLayout::Width + 1;
}

// Character positions after the cursor in reading order, 0 on the last terminator. The
// place just below the text counts -1, that is 0xFFFF.
inline uint16_t charsAfter(const Program& program) {
  const EditState& e = program.edit;
  int after = -e.curOffset - 1;
  for (int i = e.curSentence; i < program.text.sentenceCount; ++i) after += program.text.table[i].size;
  return static_cast<uint16_t>(after);
}

inline void setCursor(Program& program, int sentence, int offset) {
  program.edit.curSentence = static_cast<uint16_t>(sentence);
  program.edit.curOffset = static_cast<uint16_t>(offset);
}
