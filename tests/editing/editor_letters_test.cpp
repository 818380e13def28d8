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
  e.type(repeat(Key::Right, 4) + "big ");
  EXPECT_EQ(e.sentences(), (Texts{"the big cat ", "a dog "}));
  EXPECT_EQ(e.cursorColumn(), 9);
  EXPECT_EQ(e.windowRow(1), shown("The big cat"));
  EXPECT_EQ(e.windowRow(2), shown("A dog"));
}

TEST(EditorLetters, InsertionInColumn40ContinuesOnTheNextRow) {
  Editor e({std::string(39, 'a'), "b "});
  e.type(repeat(Key::Right, 39) + "x");  // on the terminator in column 40
  EXPECT_EQ(e.sentences()[0], std::string(39, 'a') + "x");
  EXPECT_EQ(e.cursorColumn(), 1);
  EXPECT_EQ(e.cursorRow(), 2);
  EXPECT_EQ(e.windowRow(3), shown("B"));  // the next sentence moved one row down
}

TEST(EditorLetters, OverwriteModeReplacesAndInsertsOnTheTerminator) {
  Editor e({"the cat ", "a dog "});
  e.type(Key::Insert);
  EXPECT_EQ(e.p.machine.cursorFirstLine(), 6);  // underline
  e.type(repeat(Key::Right, 4) + "dogs!");
  EXPECT_EQ(e.sentences(), (Texts{"the dogs!", "a dog "}));
  EXPECT_EQ(e.state().curOffset, 9);
  e.type(Key::Insert);
  EXPECT_EQ(e.p.machine.cursorFirstLine(), 0);  // block again
}

TEST(EditorLetters, DeleteRemovesUnderTheCursorButNeverJoinsSentences) {
  Editor e({"the cat ", "a dog "});
  e.type(repeat(Key::Right, 4) + Key::Delete + Key::Delete);
  EXPECT_EQ(e.sentences(), (Texts{"the t ", "a dog "}));
  EXPECT_EQ(e.cursorColumn(), 5);
  e.type(Key::Right + Key::Right + Key::Delete);  // on the terminator
  EXPECT_EQ(e.sentences(), (Texts{"the t ", "a dog "}));
  EXPECT_EQ(e.windowRow(1), shown("The t"));
}

TEST(EditorLetters, BackspaceAtColumn1OfASecondRowRemovesTheLastCharacterOfTheFirst) {
  Editor e({std::string(39, 'a') + "bcd "});
  e.type(Key::Down + Key::Backspace);
  EXPECT_EQ(e.sentences()[0], std::string(39, 'a') + "cd ");
  EXPECT_EQ(e.cursorColumn(), 40);
  EXPECT_EQ(e.cursorRow(), 1);
  EXPECT_EQ(e.windowRow(1), shown("A" + std::string(38, 'a') + "c"));
  EXPECT_EQ(e.windowRow(2), shown("d"));
  e.type(repeat(Key::Left, 39) + Key::Backspace);  // at the start of the sentence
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
       Key::Down + Key::Delete + Key::Delete,
       {"one ", "three "},
       1,
       0,
       1,
       2},
      {"Backspace in a middle sentence",
       {"one ", "ab", "three "},
       Key::Down + Key::Right + Key::Right + Key::Backspace + Key::Backspace,
       {"one ", "three "},
       1,
       0,
       1,
       2},
      {"Delete in the last sentence", {"one ", "ab"}, Key::Down + Key::Delete + Key::Delete, {"one "}, 0, 4, 5, 1},
      {"Backspace in the last sentence",
       {"one ", "ab"},
       Key::Down + Key::Right + Key::Right + Key::Backspace + Key::Backspace,
       {"one "},
       0,
       4,
       5,
       1},
      {"Delete in the only sentence", {"ab"}, Key::Delete + Key::Delete, {""}, 0, 0, 1, 1},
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
  e.type(Key::Delete + Key::Delete + "cd");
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
  e.type(Key::Insert + "zz");  // overwriting inserts only on a terminator
  EXPECT_EQ(e.sentences()[0], "zz" + std::string(37, 'x'));
  e.type(repeat(Key::Right, 37) + "q");  // on the terminator: an insertion, refused
  EXPECT_EQ(e.sentences()[0], "zz" + std::string(37, 'x'));
  e.type(Key::Insert + repeat(Key::CtrlRight, 19) + "ok ");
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
  e.type(Key::CtrlRight + "y");  // the second one has no free cell and no row is left
  EXPECT_EQ(e.sentences()[1], text[1]);
  e.type(Key::CtrlLeft + "w");  // the first one has free cells in its second row
  EXPECT_EQ(e.sentences()[0], "wya" + std::string(38, 'x'));
}

// Sentences stored in another order than they are read: every shift works by address.
TEST(EditorLetters, EditsShiftTheSentencesStoredAfterThemWhateverTheirReadingOrder) {
  const Texts text = {"first one ", "second one ", "third one "};
  Editor e(text, {2, 0, 1});  // stored third, first, second
  e.type(repeat(Key::Right, 5) + "ly");
  e.type(Key::CtrlRight + Key::Delete + Key::Delete);
  e.type(Key::CtrlRight + Key::Right + Key::Backspace);
  EXPECT_EQ(e.sentences(), (Texts{"firstly one ", "cond one ", "hird one "}));
  EXPECT_EQ(e.windowRow(1), shown("Firstly one"));
  EXPECT_EQ(e.windowRow(2), shown("Cond one"));
  EXPECT_EQ(e.windowRow(3), shown("Hird one"));
}

TEST(EditorLetters, EditsAfterASentenceMoveChangeTheRightBytes) {
  Editor e({"aa ", "bb ", "cc "});
  e.type(CtrlP + Key::Right + Key::Right + Key::Right + Key::Enter);  // aa to the end
  e.type(Key::CtrlLeft + Key::CtrlLeft + "x" + Key::CtrlRight + Key::Delete + Key::Enter + Key::Backspace);
  EXPECT_EQ(e.sentences(), (Texts{"xbb ", "c ", "aa"}));
}

}  // namespace
}  // namespace editor_test
