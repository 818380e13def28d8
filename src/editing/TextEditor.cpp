/*
 * Turns key presses into edits of the stored text until the user confirms leaving. editText lets
 * startEditing set up the windows and a fresh EditState, then loops: it recomputes the cursor's
 * address, places the cursor, waits for a key and hands it to handleKey. The handlers work on
 * program.text and program.edit and then redraw where the display needs it, while a true result
 * from confirmLeaving ends the loop. On the way out the display is handed back to production.
 */
#include "editing/TextEditor.h"

#include <optional>
#include <string>

#include "editing/EditorCursor.h"
#include "editing/EditorLayout.h"
#include "editing/EditorLetters.h"
#include "editing/EditorScreen.h"
#include "editing/SentenceCommands.h"
#include "editing/WordMove.h"
#include "platform/CodePage437.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

constexpr int LeaveQuestionColumn = 6;
constexpr int SentencePromptColumn = 20;
// WordMove.cpp shows this prompt at its own column 22. The two values must agree, or the erasure
// in moveWordCommand misses part of it.
constexpr int WordPromptColumn = 22;
constexpr uint16_t EditLegendLeft = 45, LegendLeft = 46, LegendRight = 79;

void startEditing(Program& program) {
  WindowTable& windowTable = program.windowTable;
  EditState& e = program.edit;
  drawEditTitleBar(windowTable);
  windowTable.windows[LegendBox].left = EditLegendLeft;
  windowTable.windows[LegendBox].right = LegendRight;
  windowTable.currentWindow = TextWindow;
  // The reset comes before the sums below, because they add to what the fresh state holds.
  e = EditState{};
  // openGap and closeGap take textSize as the end of the stored text, so it must equal the sum of
  // the sentence sizes: sentences of 40 and 25 bytes give 65, and charsAfter becomes 64.
  for (int i = 0; i < program.text.sentenceCount; ++i) e.textSize += program.text.table[i].size;
  e.rowsShown = EditorLayout::Height - 1;
  e.charsAfter = e.textSize - 1;
  clearWindow(windowTable, TextWindow, Colour::BlackOnGrey);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawEditLegend(windowTable);
  redisplayText(program);
  e.windowCells = EditorLayout::WindowCells;
  showBlockCursor(windowTable);
  e.insertMode = true;
}

// Any answer but Yes counts as a refusal: the question is erased with the same text and column it
// was shown with, and the cursor shape for the current mode comes back.
bool confirmLeaving(Program& program) {
  WindowTable& windowTable = program.windowTable;
  const std::string question = cp437("Voulez-vous réellement arrêter les modifications? (O/N)");
  if (askEditorQuestion(windowTable, question, LeaveQuestionColumn) == Answer::Yes) return true;
  eraseEditorMessage(windowTable, question, LeaveQuestionColumn);
  showModeCursor(program);
  return false;
}

void typeCharacter(Program& program, uint8_t character) {
  if (program.edit.insertMode)
    insertChar(program, character);
  else
    overwriteChar(program, character);
  redisplayText(program);
}

void toggleInsertMode(Program& program) {
  program.edit.insertMode = !program.edit.insertMode;
  showModeCursor(program);
}

// The result of moveSentence is not needed: with a single sentence nothing has moved, and
// redrawing and erasing do no harm.
void moveSentenceCommand(Program& program) {
  moveSentence(program);
  redisplayText(program);
  eraseEditorMessage(program.windowTable, cp437("placer avant quelle phrase ?"), SentencePromptColumn);
}

// moveWord may return early, when the cursor is on no word or the word exceeds LongestMovableWord.
// The redraw and both erasures run in those cases too.
void moveWordCommand(Program& program) {
  moveWord(program, program.edit.curSentence);
  redisplayText(program);
  eraseEditorMessage(program.windowTable, cp437("placer avant quel mot ?"), WordPromptColumn);
  eraseEditorMessage(program.windowTable, cp437("placer avant quelle phrase ?"), SentencePromptColumn);
}

// An empty result makes the last condition in handleKey false, so a key without a meaning here is
// ignored.
std::optional<Direction> arrowDirection(Key key) {
  if (key == Key::Left) return Direction::Left;
  if (key == Key::Right) return Direction::Right;
  if (key == Key::Up) return Direction::Up;
  if (key == Key::Down) return Direction::Down;
  return std::nullopt;
}

// Carries out one key; returns true when the user has confirmed leaving.
bool handleKey(Program& program, Key key) {
  if (key == Key::Escape) return confirmLeaving(program);
  if (key.isTypedCharacter()) {
    typeCharacter(program, key.typedCharacter());
  } else if (key == Key::ctrl('P')) {
    moveSentenceCommand(program);
  } else if (key == Key::Insert) {
    toggleInsertMode(program);
  } else if (key == Key::Delete) {
    deleteCharUnder(program);
    redisplayText(program);
  } else if (key == Key::Backspace) {
    deleteCharBefore(program);
    redisplayText(program);
  } else if (key == Key::CtrlRight) {
    // The second argument is the index of the last sentence, 2 for a text of three.
    toNextSentence(program, program.text.sentenceCount - 1);
    redisplayText(program);
  } else if (key == Key::CtrlLeft) {
    toPreviousSentence(program);
    redisplayText(program);
  } else if (key == Key::Enter) {
    toEndOfNextSentence(program);
    redisplayText(program);
  } else if (key == Key::ctrl('S')) {
    askToDeleteSentence(program);
  } else if (key == Key::ctrl('D')) {
    moveWordCommand(program);
  } else if (const std::optional<Direction> direction = arrowDirection(key)) {
    // The sentence is noted before the step, since stepCursor may change it. A step inside the
    // sentence needs no redraw: the next pass of the loop places the cursor.
    const uint16_t sentence = program.edit.curSentence;
    stepCursor(program, *direction);
    if (program.edit.curSentence != sentence) redisplayText(program);
  }
  return false;
}

}  // namespace

void editText(Program& program) {
  // The driver enters the editor only with a text; without one there is nothing to edit.
  if (program.text.sentenceCount == 0) return;
  startEditing(program);
  for (;;) {
    // Recomputed on each pass because the previous key may have moved the cursor or shifted the
    // bytes beneath it.
    program.edit.cursorPtr = cursorAddress(program);
    placeCursor(program);
    program.textShown.showEditorSentence(program.edit.curSentence);
    if (handleKey(program, readKey(program.windowTable))) break;
  }
  program.textShown.showProduction(program.text.sentenceCount);
  clearWindow(program.windowTable, MessageLine, Colour::BlackOnGrey);
  // Undoes the left edge of 45 that startEditing set for the wider edit legend.
  program.windowTable.windows[LegendBox].left = LegendLeft;
  hideCursor(program.windowTable);
}
