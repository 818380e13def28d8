/*
 * Moves the cursor by shifting sentence index, offset, layout row, column and charsAfter together,
 * each by a difference taken from the old position, so old values have to be read before they are
 * overwritten. The single steps touch only these fields and leave the screen alone; the sentence
 * jumps finish with placeCursor. Rows count from 1 over the whole layout, not within the window.
 */
#include "editing/EditorCursor.h"

#include "editing/EditorLayout.h"
#include "editing/EditorScreen.h"

namespace {

using EditorLayout::Width;

int sizeOf(const Program& program, int sentence) { return program.text.table[sentence].size; }

bool stepLeft(Program& program) {
  EditState& e = program.edit;
  if (e.editColumn == 1 && e.editRow == 1) return false;
  if (e.editColumn > 1) {
    --e.editColumn;
  } else {
    --e.editRow;
    // An offset above 0 in column 1 means a full row of the same sentence lies above. Otherwise
    // the goal is the previous terminator: column 5 for size 45, column 40 for size 40.
    e.editColumn = e.curOffset > 0 ? Width : terminatorColumn(sizeOf(program, e.curSentence - 1));
  }
  ++e.charsAfter;
  if (e.curOffset > 0) {
    --e.curOffset;
  } else {
    --e.curSentence;
    e.curOffset = sizeOf(program, e.curSentence) - 1;
  }
  return true;
}

bool stepRight(Program& program) {
  EditState& e = program.edit;
  if (e.charsAfter == 0) return false;
  const int size = sizeOf(program, e.curSentence);
  --e.charsAfter;
  if (e.editColumn == Width || e.curOffset == size - 1) {
    e.editColumn = 1;
    ++e.editRow;
  } else {
    ++e.editColumn;
  }
  if (++e.curOffset == size) {
    ++e.curSentence;
    e.curOffset = 0;
  }
  return true;
}

// Up from a sentence's first row lands on the previous sentence's terminator.
bool stepUp(Program& program) {
  EditState& e = program.edit;
  if (e.editRow == 1) return false;
  --e.editRow;
  if (e.curOffset >= Width) {
    e.charsAfter += Width;
    e.curOffset -= Width;
  } else {
    e.editColumn = terminatorColumn(sizeOf(program, e.curSentence - 1));
    e.charsAfter += e.curOffset + 1;
    --e.curSentence;
    e.curOffset = sizeOf(program, e.curSentence) - 1;
  }
  return true;
}

// Down where the sentence has no cell below lands on column 1 of the next sentence,
// passing over a shorter last row.
bool stepDown(Program& program) {
  EditState& e = program.edit;
  const int size = sizeOf(program, e.curSentence);
  if (size > Width && size - Width > e.curOffset) {
    ++e.editRow;
    e.charsAfter -= Width;
    e.curOffset += Width;
    return true;
  }
  if (e.curSentence + 1 >= program.text.sentenceCount) return false;
  // At most one row is passed over: with size 50 and offset 12 there is no offset 52, the cursor
  // is on row 1 of 2, and the next sentence starts 2 rows down.
  const bool onLastRow = e.curOffset / Width + 1 == sentenceRows(size);
  e.editColumn = 1;
  e.charsAfter -= size - e.curOffset;
  e.editRow += onLastRow ? 1 : 2;
  ++e.curSentence;
  e.curOffset = 0;
  return true;
}

}  // namespace

bool stepCursor(Program& program, Direction direction) {
  switch (direction) {
    case Direction::Left:
      return stepLeft(program);
    case Direction::Right:
      return stepRight(program);
    case Direction::Up:
      return stepUp(program);
    case Direction::Down:
      return stepDown(program);
  }
  return false;
}

void toNextSentence(Program& program, uint16_t limit) {
  EditState& e = program.edit;
  if (e.curSentence >= limit) return;
  const int size = sizeOf(program, e.curSentence);
  // From the last sentence this takes charsAfter one below zero; a step left or a jump back makes
  // up for it.
  e.charsAfter -= size - e.curOffset;
  e.editColumn = 1;
  // The sentence's remaining rows plus one: size 90 with offset 45 gives 3 - 2 + 1 = 2.
  e.editRow += sentenceRows(size) - (e.curOffset / Width + 1) + 1;
  ++e.curSentence;
  e.curOffset = 0;
  placeCursor(program);
}

void toPreviousSentence(Program& program) {
  EditState& e = program.edit;
  if (e.curSentence == 0) return;
  const int previousSize = sizeOf(program, e.curSentence - 1);
  e.charsAfter += previousSize + e.curOffset;
  e.editColumn = 1;
  const int rowsAbove = e.curSentence == program.text.sentenceCount ? 0 : e.curOffset / Width;
  e.editRow -= rowsAbove + sentenceRows(previousSize);
  --e.curSentence;
  e.curOffset = 0;
  placeCursor(program);
}

// Jumps one sentence too far, then steps back onto the terminator. In the last sentence the first
// jump lands below the text, the second does nothing, and the step returns to that sentence's own
// terminator.
void toEndOfNextSentence(Program& program) {
  toNextSentence(program, program.text.sentenceCount);
  toNextSentence(program, program.text.sentenceCount);
  stepCursor(program, Direction::Left);
}
