// The cursor's moves by cell, row and sentence over a text whose rows end in every way
// the layout allows: a shorter last row, a terminator in column 40, a row holding only
// a terminator.

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace editor_test {
namespace {

// A count of 0 gives an empty string, so the result can be joined to other keys without a special
// case.
std::string repeat(const std::string& key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// Layout rows: s0 1-2 (its second row holds 30 cells), s1 3, s2 4 (terminator in column
// 40), s3 5-6 (row 6 holds only its terminator), s4 7-8 (its second row holds 10 cells),
// s5 9.
const std::vector<std::string> Sentences = {
    std::string(69, 'a'), "short one ", std::string(39, 'c'), std::string(40, 'd'), std::string(49, 'e'), "end ",
};

// Counts from the first sentence, where a new editor opens, so it has to come first in a key
// sequence. It leaves the cursor on the first cell of the sentence.
std::string toSentence(int index) { return repeat(KeyBytes::CtrlRight, index); }

// The cases fill this by position, so the order of the members matters.
struct CursorCase {
  const char* what;
  std::string keys;
  // Sentence and offset count from 0, column and row from 1. Rows hold 40 cells, so the column is
  // offset % 40 + 1 and the row is the sentence's first row plus offset / 40: offset 50 in
  // sentence 0 is column 11 of row 2. An offset equal to the length of the sentence is its
  // terminator.
  int sentence, offset, column, row;
};

TEST(EditorCursor, MovesFollowTheLayoutOfTheText) {
  // A move down keeps the column if the next row of the sentence has that cell, and otherwise goes
  // to the start of the next sentence. From offset 10 it reaches offset 50; from offset 34, column
  // 35, the 30-cell second row is too short and the cursor lands on sentence 1.
  const std::vector<CursorCase> cases = {
      {"Left on the first cell", KeyBytes::Left, 0, 0, 1, 1},
      {"Up on the first row", repeat(KeyBytes::Right, 5) + KeyBytes::Up, 0, 5, 6, 1},
      {"Right", KeyBytes::Right, 0, 1, 2, 1},
      {"Right from column 40 wraps", repeat(KeyBytes::Right, 40), 0, 40, 1, 2},
      {"Left from column 1 of a second row", KeyBytes::Down + KeyBytes::Left, 0, 39, 40, 1},
      {"Right from a terminator", repeat(KeyBytes::Right, 70), 1, 0, 1, 3},
      {"Left from a sentence start", toSentence(1) + KeyBytes::Left, 0, 69, 30, 2},
      {"Down keeps the column", repeat(KeyBytes::Right, 10) + KeyBytes::Down, 0, 50, 11, 2},
      {"Down over a shorter last row", repeat(KeyBytes::Right, 34) + KeyBytes::Down, 1, 0, 1, 3},
      {"Up from a second row keeps the column", KeyBytes::Down + repeat(KeyBytes::Right, 3) + KeyBytes::Up, 0, 3, 4, 1},
      {"Up from a first row lands on the terminator", toSentence(1) + KeyBytes::Up, 0, 69, 30, 2},
      {"Up from column 5 too", toSentence(1) + repeat(KeyBytes::Right, 4) + KeyBytes::Up, 0, 69, 30, 2},
      {"Down onto a terminator in column 40", toSentence(2) + repeat(KeyBytes::Right, 39), 2, 39, 40, 4},
      {"Down from a one-row sentence", toSentence(2) + KeyBytes::Down, 3, 0, 1, 5},
      {"Up onto a terminator in column 40", toSentence(3) + KeyBytes::Up, 2, 39, 40, 4},
      {"Down onto a row holding only a terminator", toSentence(3) + KeyBytes::Down, 3, 40, 1, 6},
      {"Right from column 40 onto that row", toSentence(3) + repeat(KeyBytes::Right, 40), 3, 40, 1, 6},
      {"Down from that row", toSentence(3) + KeyBytes::Down + KeyBytes::Down, 4, 0, 1, 7},
      {"Down from column 30 over a 10-cell last row", toSentence(4) + repeat(KeyBytes::Right, 29) + KeyBytes::Down, 5,
       0, 1, 9},
      {"Down in the last sentence", toSentence(5) + KeyBytes::Right + KeyBytes::Down, 5, 1, 2, 9},
      {"Right on the last terminator", toSentence(5) + repeat(KeyBytes::Right, 6), 5, 4, 5, 9},
      {"Ctrl+Left in the middle of the first sentence", repeat(KeyBytes::Right, 5) + KeyBytes::CtrlLeft, 0, 5, 6, 1},
      {"Ctrl+Left from a second row", toSentence(4) + KeyBytes::Down + KeyBytes::CtrlLeft, 3, 0, 1, 5},
      {"Ctrl+Right from a middle", repeat(KeyBytes::Right, 50) + KeyBytes::CtrlRight, 1, 0, 1, 3},
      {"Ctrl+Right in the last sentence", toSentence(5) + KeyBytes::Right + KeyBytes::CtrlRight, 5, 1, 2, 9},
      {"Enter: end of the next sentence", repeat(KeyBytes::Right, 5) + KeyBytes::Enter, 1, 10, 11, 3},
      {"Enter onto a row holding only a terminator", toSentence(2) + KeyBytes::Enter, 3, 40, 1, 6},
      {"Enter in the one before the last", toSentence(4) + KeyBytes::Enter, 5, 4, 5, 9},
      {"Enter in the last sentence", toSentence(5) + KeyBytes::Enter, 5, 4, 5, 9},
  };
  for (const CursorCase& c : cases) {
    // Names the case in a failure message, since all of them share the same checks.
    SCOPED_TRACE(c.what);
    // A new editor for each case puts the cursor back on the first cell, so no case depends on the
    // one before.
    Editor e(Sentences);
    e.type(c.keys);
    EXPECT_EQ(e.state().curSentence, c.sentence);
    EXPECT_EQ(e.state().curOffset, c.offset);
    EXPECT_EQ(e.cursorColumn(), c.column);
    EXPECT_EQ(e.cursorRow(), c.row);
    // The highlight must follow the cursor: the row where the current sentence starts has the
    // bright attribute.
    EXPECT_EQ(e.windowAttribute(1, Editor::sentenceRow(Sentences, c.sentence)), 0x0F) << "current sentence shown";
  }
}

}  // namespace
}  // namespace editor_test
