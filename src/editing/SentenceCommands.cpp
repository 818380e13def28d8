/*
 * Deletes the current sentence or moves it to another place in the text. Deleting closes the gap
 * in the buffer and drops the table entry, while moving only reorders the table and leaves the
 * bytes in place. Either way the cursor fields are corrected afterwards, with cursorPtr last
 * because it derives from the final sentence and offset. moveSentence redraws the side panel but
 * not the reordered text.
 */
#include "editing/SentenceCommands.h"

#include <algorithm>

#include "editing/EditorCursor.h"
#include "editing/EditorLayout.h"
#include "editing/EditorScreen.h"
#include "editing/TextStorage.h"
#include "platform/CodePage437.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;
using EditorLayout::Width;

constexpr int DeleteQuestionColumn = 7;
constexpr int SentencePromptColumn = 20;

const std::string& sentencePrompt() {
  static const std::string prompt = cp437("placer avant quelle phrase ?");
  return prompt;
}

// Row and charsAfter are worked out from the old offset, so it is cleared after them: offset 85
// goes up 2 rows and adds 85.
void bringCursorToSentenceStart(Program& program) {
  EditState& e = program.edit;
  e.editColumn = 1;
  e.editRow -= e.curOffset / Width;
  e.charsAfter += e.curOffset;
  e.curOffset = 0;
  e.cursorPtr = currentEntry(program).start;
}

// Shifts the later entries down one slot. The copy needs the old sentenceCount, so the caller
// lowers it afterwards.
void dropTableEntry(Text& text, int index) {
  std::copy(text.table.begin() + index + 1, text.table.begin() + text.sentenceCount, text.table.begin() + index);
}

// Puts entry source in front of entry target (0 to sentenceCount); nothing moves when
// the target is the source itself or the entry just after it.
void placeEntryBefore(Text& text, int source, int target) {
  auto table = text.table.begin();
  // In A B C D E, source 1 and target 4 give A C D B E; source 3 and target 1 give A D B C E.
  if (source < target)
    std::rotate(table + source, table + source + 1, table + target);
  else
    std::rotate(table + target, table + source, table + source + 1);
}

uint16_t charsFromCursorToEnd(const Program& program) {
  const EditState& e = program.edit;
  int sum = 0;
  for (int i = e.curSentence; i < program.text.sentenceCount; ++i) sum += program.text.table[i].size;
  return static_cast<uint16_t>(sum - 1 - e.curOffset);
}

// Returns whether the last jump went forward.
bool chooseTargetSentence(Program& program) {
  bool forward = false;
  for (;;) {
    const Key key = readKey(program.windowTable);
    if (key == Key::Enter) return forward;
    if (key == Key::Right || key == Key::CtrlRight) {
      // This limit lets the target be sentenceCount, which places the sentence after the last one.
      // The direction is noted even when the cursor cannot go further.
      toNextSentence(program, program.text.sentenceCount);
      forward = true;
    } else if (key == Key::Left || key == Key::CtrlLeft) {
      toPreviousSentence(program);
      forward = false;
    }
  }
}

}  // namespace

// Expects the sentence under the cursor, since the row and charsAfter are corrected from the
// cursor's place.
void deleteSentence(Program& program, uint16_t sentence) {
  Text& text = program.text;
  if (text.sentenceCount == 1) return;
  EditState& e = program.edit;
  bringCursorToSentenceStart(program);
  const SentenceEntry deleted = text.table[sentence];
  closeGap(program, deleted.start, deleted.size);
  e.charsAfter -= deleted.size;
  // Once the entry is dropped, the same index names the following sentence, and the row, column
  // and offset already fit its start.
  if (sentence + 1 < text.sentenceCount) {
    dropTableEntry(text, sentence);
  } else {
    // With no sentence following, the cursor goes up one row to the previous terminator, the new
    // end of the text. The check on sentenceCount guarantees that a previous sentence exists.
    const int previousSize = text.table[sentence - 1].size;
    --e.editRow;
    e.editColumn = terminatorColumn(previousSize);
    e.curSentence = sentence - 1;
    e.curOffset = previousSize - 1;
    e.charsAfter = 0;
  }
  --text.sentenceCount;
  e.cursorPtr = cursorAddress(program);
}

void askToDeleteSentence(Program& program) {
  WindowTable& windowTable = program.windowTable;
  const std::string question = cp437("Voulez-vous réellement supprimer cette phrase ? (O/N)");
  if (askEditorQuestion(windowTable, question, DeleteQuestionColumn) == Answer::Yes) {
    deleteSentence(program, program.edit.curSentence);
    redisplayText(program);
  }
  eraseEditorMessage(windowTable, question, DeleteQuestionColumn);
  showModeCursor(program);
}

bool moveSentence(Program& program) {
  WindowTable& windowTable = program.windowTable;
  Text& text = program.text;
  EditState& e = program.edit;
  if (text.sentenceCount == 1) return false;
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawPositionLegend(windowTable, cp437("Curseur déb. phrase suiv."), cp437("Curseur déb. phrase préce."));
  const int source = e.curSentence;
  flashMessageLine(windowTable);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  showEditorMessage(windowTable, sentencePrompt(), SentencePromptColumn);
  placeCursor(program);

  // The source stays highlighted while the cursor jumps from sentence to sentence.
  const bool forward = chooseTargetSentence(program);
  const int target = e.curSentence;
  placeEntryBefore(text, source, target);
  // After a forward jump the cursor goes up onto the sentence now in front of the
  // target, which is the moved one after a net forward move.
  if (forward) {
    // target is at least 1 here, because a forward jump ends past the first sentence.
    e.curSentence = target - 1;
    e.curOffset = 0;
    e.editColumn = 1;
    e.editRow -= sentenceRows(text.table[target - 1].size);
  }
  // Counted afresh, because the reordering can change which sentences follow the cursor. The row
  // needs no such recount: the sentences above the target are the same ones, at most in another
  // order.
  e.charsAfter = charsFromCursorToEnd(program);
  e.cursorPtr = cursorAddress(program);

  eraseEditorMessage(windowTable, sentencePrompt(), SentencePromptColumn);
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawEditLegend(windowTable);
  return true;
}
