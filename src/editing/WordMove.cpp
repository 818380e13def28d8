#include "editing/WordMove.h"

#include <array>
#include <cstring>

#include "editing/EditorCursor.h"
#include "editing/EditorLayout.h"
#include "editing/EditorScreen.h"
#include "platform/CodePage437.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;
using EditorLayout::Width;

constexpr int NotOnWordColumn = 13;
constexpr int WordPromptColumn = 22;
constexpr uint8_t MarkedWord = Colour::CyanOnBlack;

// The word and the byte after it.
using SavedWord = std::array<char, LongestMovableWord + 1>;

bool separates(char byte) { return byte == ' ' || byte == '\0'; }

// The sentence being worked on: its first byte and its end (just past its terminator).
// Targets are offsets from start to end: a word start, the terminator, or the end
// itself when the terminator has been blanked.
struct Move {
  uint16_t sentence = 0;
  int start = 0;
  int end = 0;
  int word = 0;    // address of the word's first byte (D)
  int length = 0;  // L
  bool terminatorBlanked = false;
};

// Scans stop at the sentence's end, so that a blanked terminator never lets them run
// into the bytes stored after the sentence.
int nextWordWithin(const Text& text, int position, int end) {
  while (position < end && !separates(text.buffer[position])) ++position;
  while (position < end && text.buffer[position] == ' ') ++position;
  return position;
}

int previousWordStartWithin(const Text& text, int position, int start) {
  int p = position - 1;
  while (p >= start && text.buffer[p] == ' ') --p;
  while (p >= start && text.buffer[p] != ' ') --p;
  return p + 1;
}

void reportNotOnWord(WindowTable& windowTable) {
  flashMessageLine(windowTable);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  showEditorMessage(windowTable, cp437("Positionner le curseur sur un mot (ESC)"), NotOnWordColumn);
  readRawKey(windowTable);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
}

void restoreEditLegend(WindowTable& windowTable) {
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawEditLegend(windowTable);
}

void goToWordStart(Program& program, const Move& move) {
  while (cursorAddress(program) != move.start && !separates(program.text.buffer[cursorAddress(program) - 1]))
    stepCursor(program, Direction::Left);
}

// The word and the byte after it, in cyan on black.
void markWord(Program& program, const Move& move) {
  const int sentenceRow = rowsOfSentences(program, move.sentence);
  for (int offset = move.word - move.start; offset <= move.word - move.start + move.length; ++offset)
    putTextCell(program, shownCharacter(program, move.sentence, offset), MarkedWord, offset % Width,
                sentenceRow + offset / Width);
}

// The cursor shows the target; the end is shown on the terminator's cell before it.
void showTarget(Program& program, const Move& move, int target) {
  const int cell = (target == move.end ? move.end - 1 : target) - move.start;
  while (program.edit.curOffset > cell) stepCursor(program, Direction::Left);
  while (program.edit.curOffset < cell) stepCursor(program, Direction::Right);
}

int chooseTarget(Program& program, const Move& move) {
  int target = move.word;
  for (;;) {
    if (placeCursor(program)) markWord(program, move);
    const Key key = readKey(program.windowTable);
    if (key == Key::Enter) return target;
    if ((key == Key::Left || key == Key::CtrlLeft) && target != move.start) {
      target = previousWordStartWithin(program.text, target, move.start);
    } else if ((key == Key::Right || key == Key::CtrlRight) && target != move.end) {
      target = nextWordWithin(program.text, target, move.end);
    } else {
      continue;
    }
    showTarget(program, move, target);
  }
}

// Forward, the byte in front of the target stays and separates the word from it. When
// that byte is no blank (the target is the terminator of a sentence whose final blank
// was deleted), the blank that followed the word goes in front of it instead.
void placeWordForward(Text& text, const Move& move, int target, const SavedWord& saved) {
  char* buffer = text.buffer.data();
  const int after = move.word + move.length + 1;
  const bool blankBeforeTarget = buffer[target - 1] == ' ';
  std::memmove(buffer + move.word, buffer + after, target - after);
  if (blankBeforeTarget) {
    std::memcpy(buffer + target - move.length - 1, saved.data(), move.length);
  } else {
    buffer[target - move.length - 1] = saved[move.length];
    std::memcpy(buffer + target - move.length, saved.data(), move.length);
  }
}

void placeWordBackward(Text& text, const Move& move, int target, const SavedWord& saved) {
  char* buffer = text.buffer.data();
  std::memmove(buffer + target + move.length + 1, buffer + target, move.word - target);
  std::memcpy(buffer + target, saved.data(), move.length + 1);
}

}  // namespace

void moveWord(Program& program, uint16_t sentence) {
  WindowTable& windowTable = program.windowTable;
  Text& text = program.text;
  const SentenceEntry entry = text.table[sentence];
  Move move{sentence, entry.start, entry.start + entry.size, 0, 0};
  if (program.edit.curOffset == entry.size - 1 || separates(text.buffer[cursorAddress(program)])) {
    reportNotOnWord(windowTable);
    return;
  }
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawPositionLegend(windowTable, cp437("Curseur début mot suivant"), cp437("Curseur début mot précéd."));
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  showEditorMessage(windowTable, cp437("placer avant quel mot ?"), WordPromptColumn);
  redisplayText(program);

  goToWordStart(program, move);
  move.word = cursorAddress(program);
  move.length = wordLength(text.at(move.word));
  if (move.length > LongestMovableWord) {
    clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
    restoreEditLegend(windowTable);
    return;
  }
  markWord(program, move);
  // The last word with no blank after it: the terminator stands in as its blank, so
  // that the word can be moved with a separator and the end becomes a target.
  if (text.buffer[move.word + move.length] == '\0') {
    text.buffer[move.word + move.length] = ' ';
    move.terminatorBlanked = true;
  }

  const int target = chooseTarget(program, move);
  if (target != move.word) {
    SavedWord saved{};
    std::memcpy(saved.data(), text.at(move.word), move.length + 1);
    if (target > move.word) {
      placeWordForward(text, move, target, saved);
      if (target == move.end) stepCursor(program, Direction::Left);
    } else {
      placeWordBackward(text, move, target, saved);
    }
  }
  if (move.terminatorBlanked) text.buffer[move.end - 1] = '\0';
  restoreEditLegend(windowTable);
}
