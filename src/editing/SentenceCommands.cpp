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

// Returns whether the last jump went forward.
bool chooseTargetSentence(Program& program) {
  bool forward = false;
  for (;;) {
    placeCursor(program);
    const Key key = readKey(program.windowTable);
    if (key == Key::Enter) return forward;
    if (key == Key::Right || key == Key::CtrlRight) {
      toNextSentence(program, program.text.sentenceCount);
      forward = true;
    } else if (key == Key::Left || key == Key::CtrlLeft) {
      toPreviousSentence(program);
      forward = false;
    }
  }
}

}  // namespace

void deleteSentence(Program& program, uint16_t sentence) {
  Text& text = program.text;
  if (text.sentenceCount == 1) return;
  const SentenceEntry deleted = text.table[sentence];
  closeGap(program, deleted.start, deleted.size);
  // The cursor stays on the sentence's first cell, the start of the one that follows;
  // after the last sentence it goes to the terminator of the one before.
  if (sentence + 1 < text.sentenceCount) {
    dropTableEntry(text, sentence);
    setCursor(program, sentence, 0);
  } else {
    setCursor(program, sentence - 1, text.table[sentence - 1].size - 1);
  }
  --text.sentenceCount;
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

  // The source stays highlighted while the cursor jumps from sentence to sentence.
  const bool forward = chooseTargetSentence(program);
  const int target = e.curSentence;
  placeEntryBefore(text, source, target);
  // After a forward jump the cursor goes up onto the sentence now in front of the
  // target, which is the moved one after a net forward move.
  if (forward) setCursor(program, target - 1, 0);

  eraseEditorMessage(windowTable, sentencePrompt(), SentencePromptColumn);
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawEditLegend(windowTable);
  return true;
}
