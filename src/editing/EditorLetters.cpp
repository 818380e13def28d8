/*
 * Changes single letters at the cursor by shifting the buffer's bytes and keeping the current
 * sentence's size in step; drawing is left to the caller. The size counts the terminator, which
 * therefore stands at offset size - 1 and is not removed by either letter deletion.
 */
#include "editing/EditorLetters.h"

#include "editing/EditorCursor.h"
#include "editing/EditorLayout.h"
#include "editing/SentenceCommands.h"
#include "editing/TextStorage.h"

namespace {

using EditorLayout::Height;
using EditorLayout::Width;

// Either a free row is left below the text or the sentence's last row has a free cell.
bool insertionFits(const Program& program) {
  const EditState& e = program.edit;
  const int size = program.text.table[e.curSentence].size;
  // With 20 rows shown, a sentence of size 39 may still grow to 40, but one of size 40 may not, as
  // it would need a 21st row.
  return e.textSize < e.windowCells && (e.rowsShown <= Height - 1 || sentenceRows(size) * Width > size);
}

void removeEmptiedSentence(Program& program) {
  if (currentEntry(program).size == 1 && program.text.sentenceCount > 1)
    deleteSentence(program, program.edit.curSentence);
}

void removeByte(Program& program, uint16_t address) {
  closeGap(program, address, 1);
  --currentEntry(program).size;
}

}  // namespace

void insertChar(Program& program, uint8_t character) {
  if (!insertionFits(program)) return;
  const uint16_t address = cursorAddress(program);
  openGap(program, address, 1);
  program.text.buffer[address] = static_cast<char>(character);
  ++currentEntry(program).size;
  ++program.edit.curOffset;
}

void overwriteChar(Program& program, uint8_t character) {
  if (program.edit.curOffset == currentEntry(program).size - 1) {
    insertChar(program, character);
    return;
  }
  program.text.buffer[cursorAddress(program)] = static_cast<char>(character);
  // The cursor stood before the terminator, so this step cannot leave the sentence.
  stepCursor(program, Direction::Right);
}

void deleteCharUnder(Program& program) {
  if (program.edit.curOffset == currentEntry(program).size - 1) return;
  removeByte(program, cursorAddress(program));
  removeEmptiedSentence(program);
}

void deleteCharBefore(Program& program) {
  if (program.edit.curOffset == 0) return;
  removeByte(program, cursorAddress(program) - 1);
  // The step must precede the removal of an emptied sentence, because deleteSentence places the
  // cursor itself.
  stepCursor(program, Direction::Left);
  removeEmptiedSentence(program);
}
