// Typing in insert and overwrite mode, Delete and Backspace, the removal of an emptied
// sentence, and the rule that refuses an insertion that would not fit in the window.

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace editor_test {
namespace {

using Texts = std::vector<std::string>;

std::string repeat(const std::string& key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

TEST(EditorLetters, InsertModeInsertsAndMovesTheCursorOn) {
  Editor e({"the cat ", "a dog "});
  e.type(repeat(KeyBytes::Right, 4) + "big ");
  EXPECT_EQ(e.sentences(), (Texts{"the big cat ", "a dog "}));
  EXPECT_EQ(e.cursorColumn(), 9);
  EXPECT_EQ(e.windowRow(1), shown("The big cat"));
  EXPECT_EQ(e.windowRow(2), shown("A dog"));
}

TEST(EditorLetters, InsertionInColumn40ContinuesOnTheNextRow) {
  Editor e({std::string(39, 'a'), "b "});
  e.type(repeat(KeyBytes::Right, 39) + "x");  // on the terminator in column 40
  EXPECT_EQ(e.sentences()[0], std::string(39, 'a') + "x");
  EXPECT_EQ(e.cursorColumn(), 1);
  EXPECT_EQ(e.cursorRow(), 2);
  EXPECT_EQ(e.windowRow(3), shown("B"));  // the next sentence moved one row down
}

TEST(EditorLetters, OverwriteModeReplacesAndInsertsOnTheTerminator) {
  Editor e({"the cat ", "a dog "});
  e.type(KeyBytes::Insert);
  EXPECT_EQ(e.p.machine.cursorFirstLine(), 6);  // underline
  e.type(repeat(KeyBytes::Right, 4) + "dogs!");
  EXPECT_EQ(e.sentences(), (Texts{"the dogs!", "a dog "}));
  EXPECT_EQ(e.state().curOffset, 9);
  e.type(KeyBytes::Insert);
  EXPECT_EQ(e.p.machine.cursorFirstLine(), 0);  // block again
}

TEST(EditorLetters, DeleteRemovesUnderTheCursorButNeverJoinsSentences) {
  Editor e({"the cat ", "a dog "});
  e.type(repeat(KeyBytes::Right, 4) + KeyBytes::Delete + KeyBytes::Delete);
  EXPECT_EQ(e.sentences(), (Texts{"the t ", "a dog "}));
  EXPECT_EQ(e.cursorColumn(), 5);
  e.type(KeyBytes::Right + KeyBytes::Right + KeyBytes::Delete);  // on the terminator
  EXPECT_EQ(e.sentences(), (Texts{"the t ", "a dog "}));
  EXPECT_EQ(e.windowRow(1), shown("The t"));
}

TEST(EditorLetters, BackspaceAtColumn1OfASecondRowRemovesTheLastCharacterOfTheFirst) {
  Editor e({std::string(39, 'a') + "bcd "});
  e.type(KeyBytes::Down + KeyBytes::Backspace);
  EXPECT_EQ(e.sentences()[0], std::string(39, 'a') + "cd ");
  EXPECT_EQ(e.cursorColumn(), 40);
  EXPECT_EQ(e.cursorRow(), 1);
  EXPECT_EQ(e.windowRow(1), shown("A" + std::string(38, 'a') + "c"));
  EXPECT_EQ(e.windowRow(2), shown("d"));
  e.type(repeat(KeyBytes::Left, 39) + KeyBytes::Backspace);  // at the start of the sentence
  EXPECT_EQ(e.sentences()[0], std::string(39, 'a') + "cd ");
}

struct EmptyingCase {
  const char* what;
  Texts text;
  std::string keys;
  Texts result;
  int sentence, offset, column, row;
};

TEST(EditorLetters, ASentenceEmptiedByDeleteOrBackspaceGoesUnlessItIsTheOnlyOne) {
  const std::vector<EmptyingCase> cases = {
      {"Delete in a middle sentence",
       {"one ", "ab", "three "},
       KeyBytes::Down + KeyBytes::Delete + KeyBytes::Delete,
       {"one ", "three "},
       1,
       0,
       1,
       2},
      {"Backspace in a middle sentence",
       {"one ", "ab", "three "},
       KeyBytes::Down + KeyBytes::Right + KeyBytes::Right + KeyBytes::Backspace + KeyBytes::Backspace,
       {"one ", "three "},
       1,
       0,
       1,
       2},
      {"Delete in the last sentence",
       {"one ", "ab"},
       KeyBytes::Down + KeyBytes::Delete + KeyBytes::Delete,
       {"one "},
       0,
       4,
       5,
       1},
      {"Backspace in the last sentence",
       {"one ", "ab"},
       KeyBytes::Down + KeyBytes::Right + KeyBytes::Right + KeyBytes::Backspace + KeyBytes::Backspace,
       {"one "},
       0,
       4,
       5,
       1},
      {"Delete in the only sentence", {"ab"}, KeyBytes::Delete + KeyBytes::Delete, {""}, 0, 0, 1, 1},
  };
  for (const EmptyingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e(c.text);
    e.type(c.keys);
    EXPECT_EQ(e.sentences(), c.result);
    EXPECT_EQ(e.state().curSentence, c.sentence);
    EXPECT_EQ(e.state().curOffset, c.offset);
    EXPECT_EQ(e.cursorColumn(), c.column);
    EXPECT_EQ(e.cursorRow(), c.row);
  }
}

TEST(EditorLetters, TheOnlySentenceLeftEmptyTakesTypingAgain) {
  Editor e({"ab"});
  e.type(KeyBytes::Delete + KeyBytes::Delete + "cd");
  EXPECT_EQ(e.sentences(), Texts{"cd"});
  EXPECT_EQ(e.windowRow(1), shown("Cd"));
}

// Nineteen sentences that fill their row exactly (39 characters and the terminator).
Texts fullRows(int count) {
  Texts text;
  for (int i = 0; i < count; ++i) text.push_back(std::string(1, static_cast<char>('a' + i)) + std::string(38, 'x'));
  return text;
}

TEST(EditorLetters, InAFullWindowOnlyASentenceWithAFreeCellInItsLastRowTakesTyping) {
  Texts text = fullRows(19);
  text.push_back("last ");
  Editor e(text);
  ASSERT_EQ(e.state().rowsShown, 20);
  e.type("zz");
  EXPECT_EQ(e.sentences(), text);
  EXPECT_EQ(e.cursorColumn(), 1);
  e.type(KeyBytes::Insert + "zz");  // overwriting inserts only on a terminator
  EXPECT_EQ(e.sentences()[0], "zz" + std::string(37, 'x'));
  e.type(repeat(KeyBytes::Right, 37) + "q");  // on the terminator: an insertion, refused
  EXPECT_EQ(e.sentences()[0], "zz" + std::string(37, 'x'));
  e.type(KeyBytes::Insert + repeat(KeyBytes::CtrlRight, 19) + "ok ");
  EXPECT_EQ(e.sentences()[19], "ok last ");
  EXPECT_EQ(e.windowRow(20), shown("Ok last"));
}

TEST(EditorLetters, WithAFreeRowLeftAFullSentenceMayGrowIntoIt) {
  Texts text = fullRows(19);
  Editor e(text);
  ASSERT_EQ(e.state().rowsShown, 19);
  e.type("y");  // the first sentence now takes two rows, the window is full
  EXPECT_EQ(e.sentences()[0], "ya" + std::string(38, 'x'));
  EXPECT_EQ(e.state().rowsShown, 20);
  EXPECT_EQ(e.windowRow(20), shown("S" + std::string(38, 'x')));
  e.type(KeyBytes::CtrlRight + "y");  // the second one has no free cell and no row is left
  EXPECT_EQ(e.sentences()[1], text[1]);
  e.type(KeyBytes::CtrlLeft + "w");  // the first one has free cells in its second row
  EXPECT_EQ(e.sentences()[0], "wya" + std::string(38, 'x'));
}

// Sentences stored in another order than they are read: every shift works by address.
TEST(EditorLetters, EditsShiftTheSentencesStoredAfterThemWhateverTheirReadingOrder) {
  const Texts text = {"first one ", "second one ", "third one "};
  Editor e(text, {2, 0, 1});  // stored third, first, second
  e.type(repeat(KeyBytes::Right, 5) + "ly");
  e.type(KeyBytes::CtrlRight + KeyBytes::Delete + KeyBytes::Delete);
  e.type(KeyBytes::CtrlRight + KeyBytes::Right + KeyBytes::Backspace);
  EXPECT_EQ(e.sentences(), (Texts{"firstly one ", "cond one ", "hird one "}));
  EXPECT_EQ(e.windowRow(1), shown("Firstly one"));
  EXPECT_EQ(e.windowRow(2), shown("Cond one"));
  EXPECT_EQ(e.windowRow(3), shown("Hird one"));
}

TEST(EditorLetters, EditsAfterASentenceMoveChangeTheRightBytes) {
  Editor e({"aa ", "bb ", "cc "});
  e.type(CtrlP + KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // aa to the end
  e.type(KeyBytes::CtrlLeft + KeyBytes::CtrlLeft + "x" + KeyBytes::CtrlRight + KeyBytes::Delete + KeyBytes::Enter +
         KeyBytes::Backspace);
  EXPECT_EQ(e.sentences(), (Texts{"xbb ", "c ", "aa"}));
}

}  // namespace
}  // namespace editor_test
