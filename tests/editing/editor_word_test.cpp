// Moving a word in front of another word of its sentence, or to the sentence's end.

#include <gtest/gtest.h>

#include "editing/EditorLayout.h"
#include "editor_fixture.h"

namespace editor_test {
namespace {

using Texts = std::vector<std::string>;

// Takes a string because a key may be more than one byte long; a count of 0 gives an empty string.
std::string repeat(const std::string& key, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += key;
  return keys;
}

// Offsets behind the key counts below: the 0, cat 4, sees 8, a 13, dog 15, the final blank 18 and
// the terminator 19.
const std::string CatSentence = "the cat sees a dog ";

struct WordCase {
  const char* what;
  std::string sentence;
  // Typed with the cursor at offset 0 of the sentence; Ctrl+D first brings it back to the start of
  // the word it stands in.
  std::string keys;
  std::string result;
  int offset;  // of the cursor afterwards
};

TEST(EditorWords, MovesPlaceTheWholeWordBeforeTheChosenWordOrAtTheEnd) {
  // First row: 16 Rights reach the o of dog, Ctrl+D falls back to 15, three Lefts choose a, sees
  // and then cat, and Enter puts dog at 4. The cursor keeps the offset of the chosen place in
  // either direction: cat set before dog starts at 11, yet the cursor stays at 15, on dog. The
  // exception is a last word without a final blank sent to the end, which gives 17 and not the
  // terminator's 18.
  const std::vector<WordCase> cases = {
      {"dog before cat, from inside dog", CatSentence,
       repeat(KeyBytes::Right, 16) + CtrlD + KeyBytes::Left + KeyBytes::Left + KeyBytes::Left + KeyBytes::Enter,
       "the dog cat sees a ", 4},
      {"cat to the terminator", CatSentence,
       repeat(KeyBytes::Right, 6) + CtrlD + repeat(KeyBytes::Right, 4) + KeyBytes::Enter, "the sees a dog cat ", 19},
      {"a further Right on the terminator stays", CatSentence,
       repeat(KeyBytes::Right, 6) + CtrlD + repeat(KeyBytes::Right, 6) + KeyBytes::Enter, "the sees a dog cat ", 19},
      {"cat before dog", CatSentence, repeat(KeyBytes::Right, 4) + CtrlD + repeat(KeyBytes::Right, 3) + KeyBytes::Enter,
       "the sees a cat dog ", 15},
      {"the first word to the middle", CatSentence,
       CtrlD + KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter, "cat sees the a dog ", 13},
      {"to the start past the front", CatSentence,
       repeat(KeyBytes::Right, 9) + CtrlD + repeat(KeyBytes::Left, 4) + KeyBytes::Enter, "sees the cat a dog ", 0},
      {"there and back cancels", CatSentence,
       repeat(KeyBytes::Right, 4) + CtrlD + KeyBytes::Right + KeyBytes::Left + KeyBytes::Enter, CatSentence, 4},
      {"Enter at once cancels", CatSentence, repeat(KeyBytes::Right, 5) + CtrlD + KeyBytes::Enter, CatSentence, 4},
      {"Ctrl+arrows work too", CatSentence, repeat(KeyBytes::Right, 15) + CtrlD + KeyBytes::CtrlLeft + KeyBytes::Enter,
       "the cat sees dog a ", 13},
      // Without the final blank: the terminator stands in as the last word's blank.
      {"the last word before cat", "the cat sees a dog",
       repeat(KeyBytes::Right, 15) + CtrlD + repeat(KeyBytes::Left, 3) + KeyBytes::Enter, "the dog cat sees a", 4},
      {"the last word to the end stays", "the cat sees a dog",
       repeat(KeyBytes::Right, 15) + CtrlD + KeyBytes::Right + KeyBytes::Enter, "the cat sees a dog", 17},
      {"the last word there and back", "the cat sees a dog",
       repeat(KeyBytes::Right, 15) + CtrlD + KeyBytes::Right + KeyBytes::Left + KeyBytes::Enter, "the cat sees a dog",
       15},
      // The blank that followed the moved word goes with it to the end.
      {"cat to the end", "the cat sees a dog",
       repeat(KeyBytes::Right, 4) + CtrlD + repeat(KeyBytes::Right, 4) + KeyBytes::Enter, "the sees a dog cat", 18},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The neighbours must come out unchanged, as a move may only shift characters within its own
    // sentence.
    Editor e({"before ", c.sentence, "after "}, {2, 1, 0});
    e.type(KeyBytes::CtrlRight + c.keys);
    EXPECT_EQ(e.sentences(), (Texts{"before ", c.result, "after "}));
    EXPECT_EQ(e.state().curSentence, 1);
    EXPECT_EQ(e.state().curOffset, c.offset);
    // Subtracting 32 makes an ASCII capital, so a result in the table has to start with a letter
    // from a to z.
    EXPECT_EQ(e.windowRow(2), shown(std::string(1, static_cast<char>(c.result[0] - 32)) + c.result.substr(1)));
    EXPECT_EQ(e.messageLine(), blanks(66));
    // Choosing a place puts another legend in the panel; this entry belongs to the editor's usual
    // one and must be there again after the move.
    EXPECT_EQ(e.p.utf8(45, 16, 23), "Curseur fin phrase suiv");
  }
}

TEST(EditorWords, WordMovesWorkInTheLastSentenceToo) {
  Editor e({"one ", "the cat sees a dog"});
  e.type(KeyBytes::CtrlRight + repeat(KeyBytes::Right, 15) + CtrlD + KeyBytes::Right + KeyBytes::Enter);
  EXPECT_EQ(e.sentences()[1], "the cat sees a dog");
  EXPECT_EQ(e.state().curOffset, 17);  // a move to the end leaves the cursor on the word's last letter
  // From offset 17, 12 Lefts lead to 5, inside cat. Ctrl+D goes to 4, and four Rights pass sees, a
  // and dog to reach the terminator at 18.
  e.type(repeat(KeyBytes::Left, 12) + CtrlD + repeat(KeyBytes::Right, 4) + KeyBytes::Enter);
  EXPECT_EQ(e.sentences()[1], "the sees a dog cat");
  EXPECT_EQ(e.state().curOffset, 18);
}

TEST(EditorWords, PositioningShowsItsPromptLegendAndTheMarkedWord) {
  Editor e({CatSentence});
  e.typeInsideCommand(repeat(KeyBytes::Right, 5) + CtrlD);
  EXPECT_EQ(e.p.utf8(36, 25, 23), "placer avant quel mot ?");
  EXPECT_EQ(e.p.utf8(45, 6, 25), "Curseur début mot suivant");
  EXPECT_EQ(e.p.utf8(45, 7, 25), "Curseur début mot précéd.");
  EXPECT_EQ(e.p.utf8(76, 6, 1), "→");
  EXPECT_EQ(e.cursorColumn(), 5);  // on the word's first letter
  // Four cells for a three-letter word: the blank after it is marked too, since it moves along
  // with the word.
  for (int column = 5; column <= 8; ++column) EXPECT_EQ(e.windowAttribute(column, 1), 0x03) << column;
  EXPECT_EQ(e.windowAttribute(9, 1), 0x0F);
  e.typeInsideCommand(KeyBytes::Right);
  EXPECT_EQ(e.cursorColumn(), 9);
  // Enter here asks for cat before sees, where it already stands, so only the mark and the prompt
  // go.
  e.type(KeyBytes::Enter);
  EXPECT_EQ(e.windowAttribute(5, 1), 0x0F);
  EXPECT_EQ(e.messageLine(), blanks(66));
}

TEST(EditorWords, OnABlankOrATerminatorTheEditorAsksForAWordAndTakesOneKey) {
  // Offset 3 is the blank after the first word, 19 the terminator.
  for (int offset : {3, 19}) {
    Editor e({CatSentence, "next "});
    e.type(repeat(KeyBytes::Right, offset));
    e.typeInsideCommand(CtrlD);
    EXPECT_EQ(e.p.utf8(27, 25, 39), "Positionner le curseur sur un mot (ESC)");
    e.type(KeyBytes::Up);  // any key, an extended one taken whole
    EXPECT_EQ(e.messageLine(), blanks(66));
    EXPECT_EQ(e.sentences(), (Texts{CatSentence, "next "}));
    EXPECT_EQ(e.state().curOffset, offset);
    const int after = charsAfter(*e.p.program);
    e.type(KeyBytes::Right);  // the editor's own loop reads keys again
    EXPECT_EQ(charsAfter(*e.p.program), after - 1);
  }
}

TEST(EditorWords, AWordOf35CharactersMovesButOneOf36DoesNot) {
  const std::string w35(35, 'w'), w36(36, 'v');
  {
    Editor e({"a " + w35 + " b "});
    e.type(repeat(KeyBytes::Right, 10) + CtrlD + KeyBytes::Left + KeyBytes::Enter);
    EXPECT_EQ(e.sentences()[0], w35 + " a b ");
  }
  {
    Editor e({"a " + w36 + " b "});
    e.type(repeat(KeyBytes::Right, 10) + CtrlD);  // nothing to choose: back in the editor's loop
    EXPECT_EQ(e.messageLine(), blanks(66));
    EXPECT_EQ(e.p.utf8(45, 16, 23), "Curseur fin phrase suiv");
    EXPECT_EQ(e.state().curOffset, 2);  // brought to the word's start
    // These are ordinary editor keys by now. Were a choice still open, they would put the long
    // word before the a and change the text.
    e.type(KeyBytes::Left + KeyBytes::Enter);
    EXPECT_EQ(e.sentences()[0], "a " + w36 + " b ");
  }
}

TEST(EditorWords, AWordMovedAcrossARowEndKeepsTheSentenceWhole) {
  const std::string sentence = std::string(36, 'x') + " abc defgh ";  // defgh crosses into row 2
  Editor e({sentence});
  // Offset 42 is the e of defgh, which starts at 41; the two Lefts choose abc at 37, then the run
  // of x at 0. On the screen, rows are cut at 40 cells even inside a word: defgh and its blank
  // take 6 cells, which leaves room for 34 of the 36 x.
  e.type(repeat(KeyBytes::Right, 42) + CtrlD + KeyBytes::Left + KeyBytes::Left + KeyBytes::Enter);
  EXPECT_EQ(e.sentences()[0], "defgh " + std::string(36, 'x') + " abc ");
  EXPECT_EQ(e.windowRow(1), shown("Defgh " + std::string(34, 'x')));
  EXPECT_EQ(e.windowRow(2), shown("xx abc"));
}

}  // namespace
}  // namespace editor_test
