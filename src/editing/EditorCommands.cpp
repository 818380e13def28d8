/*
 * Binds keys to editing actions: a table pairs a legend label and its keys with a handler, which
 * receives the program and the key pressed. The handlers share the cursor, mode and text held in
 * Program and leave the editing itself to the cursor, letter, sentence and word functions. Their
 * own part is mostly the screen, redrawing the text or restoring the cursor's shape. Only
 * confirmLeaving can return true, which reports a confirmed wish to leave.
 */
#include "editing/EditorCommands.h"

#include <string>

#include "editing/EditorCursor.h"
#include "editing/EditorLetters.h"
#include "editing/EditorScreen.h"
#include "editing/SentenceCommands.h"
#include "editing/WordMove.h"
#include "platform/CodePage437.h"
#include "ui/Prompts.h"

namespace {

constexpr int LeaveQuestionColumn = 6;
constexpr int SentencePromptColumn = 20;
constexpr int WordPromptColumn = 22;

bool confirmLeaving(Program& program, Key) {
  WindowTable& windowTable = program.windowTable;
  const std::string question = cp437("Voulez-vous réellement arrêter les modifications? (O/N)");
  if (askEditorQuestion(windowTable, question, LeaveQuestionColumn) == Answer::Yes) return true;
  // askEditorQuestion leaves the question standing and the cursor hidden, so a refusal has to undo
  // both.
  eraseEditorMessage(windowTable, question, LeaveQuestionColumn);
  showModeCursor(program);
  return false;
}

Direction arrowDirection(Key key) {
  if (key == Key::Left) return Direction::Left;
  if (key == Key::Right) return Direction::Right;
  if (key == Key::Up) return Direction::Up;
  return Direction::Down;
}

bool moveCursor(Program& program, Key key) {
  const uint16_t sentence = program.edit.curSentence;
  stepCursor(program, arrowDirection(key));
  // A step inside the sentence leaves the highlight valid; only a change of sentence needs the
  // text drawn again.
  if (program.edit.curSentence != sentence) redisplayText(program);
  return false;
}

bool toggleInsertMode(Program& program, Key) {
  program.edit.insertMode = !program.edit.insertMode;
  showModeCursor(program);
  return false;
}

bool deleteUnder(Program& program, Key) {
  deleteCharUnder(program);
  redisplayText(program);
  return false;
}

bool deleteBefore(Program& program, Key) {
  deleteCharBefore(program);
  redisplayText(program);
  return false;
}

bool moveSentenceCommand(Program& program, Key) {
  moveSentence(program);
  // While the target is chosen the highlight stays on the source, so the new order and the new
  // current sentence show only after this drawing.
  redisplayText(program);
  eraseEditorMessage(program.windowTable, cp437("placer avant quelle phrase ?"), SentencePromptColumn);
  return false;
}

bool moveWordCommand(Program& program, Key) {
  moveWord(program, program.edit.curSentence);
  redisplayText(program);
  eraseEditorMessage(program.windowTable, cp437("placer avant quel mot ?"), WordPromptColumn);
  eraseEditorMessage(program.windowTable, cp437("placer avant quelle phrase ?"), SentencePromptColumn);
  return false;
}

bool deleteSentenceCommand(Program& program, Key) {
  // askToDeleteSentence redraws the text itself, and only after a yes.
  askToDeleteSentence(program);
  return false;
}

bool nextSentence(Program& program, Key) {
  // The limit is the last index: with three sentences a cursor in sentence 2 stays where it is,
  // offset included.
  toNextSentence(program, program.text.sentenceCount - 1);
  redisplayText(program);
  return false;
}

bool previousSentence(Program& program, Key) {
  toPreviousSentence(program);
  redisplayText(program);
  return false;
}

// To the terminator of the next sentence, or of the current one when it is the last:
// two jumps to a sentence's start and a step back. The cursor goes to each start at
// once, so that a text taller than the window is shown around it on the way.
bool endOfNextSentence(Program& program, Key) {
  // With three sentences, a cursor in 0 goes to 1, then 2, and the step left lands on 1's
  // terminator. From 2 the first jump reaches 3, just below the text, the second is refused, and
  // the step left lands on 2's terminator.
  for (int jump = 0; jump < 2; ++jump) {
    toNextSentence(program, program.text.sentenceCount);
    placeCursor(program);
  }
  stepCursor(program, Direction::Left);
  redisplayText(program);
  return false;
}

const std::vector<EditorCommand> Commands = {
    {"Quitter les modifications", {Key::Escape}, confirmLeaving},
    {"Déplacer le curseur", {Key::Up, Key::Down, Key::Right, Key::Left}, moveCursor},
    {"Mode insersion/recouvrement", {Key::Insert}, toggleInsertMode},
    {"Effacer lettre sous curseur", {Key::Delete}, deleteUnder},
    {"Effacer lettre av. curseur", {Key::Backspace}, deleteBefore},
    {"Déplacer une Phrase", {Key::CtrlP}, moveSentenceCommand},
    {"Déplacer un mot", {Key::CtrlD}, moveWordCommand},
    {"Supprimer une phrase", {Key::CtrlS}, deleteSentenceCommand},
    {"Curseur déb. phrase suiv.", {Key::CtrlRight}, nextSentence},
    {"Curseur déb. phrase préce.", {Key::CtrlLeft}, previousSentence},
    {"Curseur fin phrase suiv", {Key::Enter}, endOfNextSentence},
};

}  // namespace

std::span<const EditorCommand> editorCommands() { return Commands; }
