#include "editing/EditorCursor.h"

#include "editing/EditorLayout.h"

namespace {

using EditorLayout::Width;

int sizeOf(const Program& program, int sentence) { return program.text.table[sentence].size; }

// Refused on the text's first cell.
bool stepLeft(Program& program) {
  const EditState& e = program.edit;
  if (e.curSentence == 0 && e.curOffset == 0) return false;
  if (e.curOffset > 0)
    setCursor(program, e.curSentence, e.curOffset - 1);
  else
    setCursor(program, e.curSentence - 1, sizeOf(program, e.curSentence - 1) - 1);
  return true;
}

// Refused on the last sentence's terminator.
bool stepRight(Program& program) {
  const EditState& e = program.edit;
  if (charsAfter(program) == 0) return false;
  if (e.curOffset + 1 == sizeOf(program, e.curSentence))
    setCursor(program, e.curSentence + 1, 0);
  else
    setCursor(program, e.curSentence, e.curOffset + 1);
  return true;
}

// Up from a sentence's first row lands on the previous sentence's terminator; refused
// on the text's first row.
bool stepUp(Program& program) {
  const EditState& e = program.edit;
  if (e.curSentence == 0 && e.curOffset < Width) return false;
  if (e.curOffset >= Width)
    setCursor(program, e.curSentence, e.curOffset - Width);
  else
    setCursor(program, e.curSentence - 1, sizeOf(program, e.curSentence - 1) - 1);
  return true;
}

// Down where the sentence has no cell below lands on column 1 of the next sentence,
// passing over a shorter last row.
bool stepDown(Program& program) {
  const EditState& e = program.edit;
  const int size = sizeOf(program, e.curSentence);
  if (size > Width && size - Width > e.curOffset) {
    setCursor(program, e.curSentence, e.curOffset + Width);
    return true;
  }
  if (e.curSentence + 1 >= program.text.sentenceCount) return false;
  setCursor(program, e.curSentence + 1, 0);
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
  if (program.edit.curSentence < limit) setCursor(program, program.edit.curSentence + 1, 0);
}

void toPreviousSentence(Program& program) {
  if (program.edit.curSentence > 0) setCursor(program, program.edit.curSentence - 1, 0);
}
