// Deleting a sentence after the question, and moving a sentence in front of another:
// only the table is reordered, the bytes stay where they are.

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "platform/CodePage437.h"

namespace editor_test {
namespace {

using Texts = std::vector<std::string>;

const std::string DeleteQuestion = "Voulez-vous réellement supprimer cette phrase ? (O/N)";

TEST(EditorSentences, NoOrEscapeAtTheDeleteQuestionChangesNothing) {
  for (const std::string& answer : {std::string("n"), std::string("N"), KeyBytes::Escape}) {
    Editor e({"one ", "two ", "three "});
    // The cursor is moved to row 2, column 2 first, so that a cursor reset to the start of the
    // text or of the sentence would be noticed.
    e.type(KeyBytes::Down + KeyBytes::Right + CtrlS);
    EXPECT_EQ(e.p.utf8(21, 25, 53), DeleteQuestion);
    EXPECT_EQ(e.p.machine.cursorFirstLine(), 14);
    // Keys that do not answer leave the question open; the x must not reach the text.
    e.type("x" + KeyBytes::Enter);
    e.type(answer);
    EXPECT_EQ(e.sentences(), (Texts{"one ", "two ", "three "}));
    EXPECT_EQ(e.messageLine(), blanks(66));
    EXPECT_EQ(e.p.machine.cursorFirstLine(), 0);
    EXPECT_EQ(e.cursorColumn(), 2);
    EXPECT_EQ(e.cursorRow(), 2);
  }
}

TEST(EditorSentences, YesDeletesAndLeavesTheCursorOnTheSameCellNowTheFollowingSentence) {
  // The long sentence has 46 cells with its terminator and takes rows 2 and 3. The storage order
  // differs from the reading order, so the sentences stored after the deleted one are not those
  // read after it.
  Editor e({"one ", std::string(45, 'b'), "three ", "four "}, {3, 1, 0, 2});
  e.type(KeyBytes::Insert + KeyBytes::Down + KeyBytes::Down + CtrlS + "O");  // on the second row of the long one
  EXPECT_EQ(e.sentences(), (Texts{"one ", "three ", "four "}));
  EXPECT_EQ(e.state().curSentence, 1);
  // The cursor was on row 3 but ends at the start of the sentence that took the deleted one's
  // place, on row 2.
  EXPECT_EQ(e.state().curOffset, 0);
  EXPECT_EQ(e.cursorColumn(), 1);
  EXPECT_EQ(e.cursorRow(), 2);
  EXPECT_EQ(e.p.machine.cursorFirstLine(), 6);  // overwrite mode's underline again
  EXPECT_EQ(e.windowRow(2), shown("Three"));
  EXPECT_EQ(e.windowAttribute(1, 2), 0x0F);
  // The text shrank from five rows to three, so the two rows it gave up must be blanked.
  EXPECT_EQ(e.windowRow(4), blanks(40));
  EXPECT_EQ(e.windowRow(5), blanks(40));
}

TEST(EditorSentences, DeletingTheLastSentencePutsTheCursorOnTheTerminatorBeforeIt) {
  Editor e({std::string(40, 'a'), "two "});
  // No sentence follows the deleted one, so the cursor goes back to the terminator of the one
  // before: offset 40 gives row 40 / 40 + 1 = 2 and column 40 % 40 + 1 = 1.
  e.type(KeyBytes::CtrlRight + KeyBytes::Right + CtrlS + "o");
  EXPECT_EQ(e.sentences(), Texts{std::string(40, 'a')});
  EXPECT_EQ(e.state().curOffset, 40);
  EXPECT_EQ(e.cursorColumn(), 1);  // the terminator of a 40-character sentence is on its second row
  EXPECT_EQ(e.cursorRow(), 2);
  EXPECT_EQ(e.windowRow(3), blanks(40));
}

TEST(EditorSentences, TheOnlySentenceIsNotDeletedEvenAfterYes) {
  Editor e({"alone "});
  // The unchanged text also shows that the question took the O; the editing loop would have
  // inserted it.
  e.type(KeyBytes::Right + CtrlS + "O");
  EXPECT_EQ(e.sentences(), Texts{"alone "});
  EXPECT_EQ(e.cursorColumn(), 2);
  EXPECT_EQ(e.messageLine(), blanks(66));
}

// Sentences A to D of different heights, the cursor in the middle of B.
const Texts Abcd = {"aaa ", std::string(50, 'b'), "ccc ", "ddd "};
// These copies rely on Abcd being defined above them, since objects at namespace scope in one
// source file are initialized in order of definition.
const std::string A = Abcd[0], B = Abcd[1], C = Abcd[2], D = Abcd[3];

// The keys start from a fresh editor on Abcd; sentence and offset count from 0, row from 1.
struct MoveCase {
  const char* what;
  std::string keys;
  Texts result;
  int sentence, offset, row;
};

TEST(EditorSentences, MovesPlaceTheSentenceBeforeTheChosenOne) {
  // B has 51 cells with its terminator and takes rows 2 and 3, so the last Down lands on offset 40
  // + 2 = 42.
  const std::string inB = KeyBytes::Down + KeyBytes::Right + KeyBytes::Right + KeyBytes::Down;  // row 3, column 3 of B
  // Places count from 0, before the first sentence, to 4, after the last, and the keys stop at
  // both ends. The cursor ends on sentence place - 1 after a final Right and on sentence place
  // after a final Left. From B, three Rights and a Left choose place 3: B becomes sentence 2 but
  // the cursor is on sentence 3, which is D.
  const std::vector<MoveCase> cases = {
      {"forward twice", inB + CtrlP + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter, {A, C, B, D}, 2, 0, 3},
      {"forward once: nothing moves", inB + CtrlP + KeyBytes::Right + KeyBytes::Enter, {A, B, C, D}, 1, 0, 2},
      {"to the end",
       inB + CtrlP + KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter,
       {A, C, D, B},
       3,
       0,
       4},
      {"from D to the front",
       KeyBytes::CtrlRight + KeyBytes::CtrlRight + KeyBytes::CtrlRight + CtrlP + KeyBytes::Left + KeyBytes::Left +
           KeyBytes::Left + KeyBytes::Enter,
       {D, A, B, C},
       0,
       0,
       1},
      {"Enter at once keeps the cursor in the middle", inB + CtrlP + KeyBytes::Enter, {A, B, C, D}, 1, 42, 3},
      {"Ctrl+arrows work too",
       inB + CtrlP + KeyBytes::CtrlRight + KeyBytes::CtrlRight + KeyBytes::Enter,
       {A, C, B, D},
       2,
       0,
       3},
      {"mixed: the cursor ends on a neighbour",
       inB + CtrlP + KeyBytes::Right + KeyBytes::Right + KeyBytes::Right + KeyBytes::Left + KeyBytes::Enter,
       {A, C, B, D},
       3,
       0,
       5},
      {"backward past the front changes nothing more",
       inB + CtrlP + KeyBytes::Left + KeyBytes::Left + KeyBytes::Left + KeyBytes::Enter,
       {B, A, C, D},
       0,
       0,
       1},
      {"back then forward",
       KeyBytes::CtrlRight + KeyBytes::CtrlRight + KeyBytes::CtrlRight + CtrlP + KeyBytes::Left + KeyBytes::Left +
           KeyBytes::Left + KeyBytes::Right + KeyBytes::Enter,
       {A, D, B, C},
       0,
       0,
       1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e(Abcd, {2, 0, 3, 1});
    // The four sentences take 5 + 51 + 5 + 5 = 66 bytes with their terminators, so 70 bytes cover
    // all of the stored text.
    const std::string storedBefore(e.p.program->text.buffer.data(), 70);
    e.type(c.keys);
    EXPECT_EQ(e.sentences(), c.result);
    EXPECT_EQ(std::string(e.p.program->text.buffer.data(), 70), storedBefore) << "bytes moved";
    EXPECT_EQ(e.state().curSentence, c.sentence);
    EXPECT_EQ(e.state().curOffset, c.offset);
    EXPECT_EQ(e.cursorRow(), c.row);
    EXPECT_EQ(e.windowAttribute(1, c.row), 0x0F);
  }
}

TEST(EditorSentences, MovesAfterEarlierMovesAndEditsKeepTheTextWhole) {
  Editor e(Abcd);
  e.type(CtrlP + KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // B, A, C, D; the cursor on A
  EXPECT_EQ(e.sentences(), (Texts{B, A, C, D}));
  // Each command starts where the last one left the cursor. From A, now sentence 1, two jumps
  // reach D, and three Lefts take it to place 0.
  e.type(KeyBytes::CtrlRight + KeyBytes::CtrlRight + CtrlP + KeyBytes::Left + KeyBytes::Left + KeyBytes::Left +
         KeyBytes::Enter);  // D first
  EXPECT_EQ(e.sentences(), (Texts{D, B, A, C}));
  // The cursor is still in D, so the two jumps pass B and reach A. Deleting A leaves the cursor on
  // C, which the next move picks up.
  e.type("x" + KeyBytes::CtrlRight + KeyBytes::CtrlRight + KeyBytes::Delete + CtrlS + "O");  // edit D, delete A
  EXPECT_EQ(e.sentences(), (Texts{"x" + D, B, C}));
  e.type(CtrlP + KeyBytes::Left + KeyBytes::Left + KeyBytes::Enter);  // C first
  EXPECT_EQ(e.sentences(), (Texts{C, "x" + D, B}));
  EXPECT_EQ(e.windowRow(1), shown("Ccc"));
  EXPECT_EQ(e.windowRow(2), shown("Xddd"));
  EXPECT_EQ(e.windowRow(3), shown("B" + std::string(39, 'b')));
}

TEST(EditorSentences, PositioningShowsItsPromptAndLegendAndTheSourceStaysHighlighted) {
  Editor e({"one ", "two ", "three "});
  // The screen is inspected while the command still waits for its position. The short legend has
  // three entries, so its frame closes on row 9 instead of row 17.
  e.typeInsideCommand(CtrlP);
  EXPECT_EQ(e.p.utf8(34, 25, 28), "placer avant quelle phrase ?");
  EXPECT_EQ(e.p.utf8(45, 6, 25), "Curseur déb. phrase suiv.");
  EXPECT_EQ(e.p.utf8(76, 6, 1), "→");
  EXPECT_EQ(e.p.utf8(45, 7, 26), "Curseur déb. phrase préce.");
  EXPECT_EQ(e.p.utf8(76, 7, 1), "←");
  EXPECT_EQ(e.p.utf8(45, 8, 25), "Validation de la position");
  EXPECT_EQ(e.p.utf8(73, 8, 6), "ENTREE");
  EXPECT_EQ(e.p.utf8(44, 9, 1), "└");
  // From the first of three sentences, the third Right reaches the place after the last one, on
  // row 4.
  e.typeInsideCommand(KeyBytes::Right + KeyBytes::Right + KeyBytes::Right);
  EXPECT_EQ(e.cursorRow(), 4);  // the place below the text
  EXPECT_EQ(e.cursorColumn(), 1);
  EXPECT_EQ(e.windowAttribute(1, 1), 0x0F);
  EXPECT_EQ(e.windowAttribute(1, 3), 0x70);
  e.type(KeyBytes::Enter);
  EXPECT_EQ(e.messageLine(), blanks(66));
  // Row 16 belongs to the editor's full legend, so finding its text there shows that the short
  // legend was replaced when the command ended.
  EXPECT_EQ(e.p.utf8(45, 16, 23), "Curseur fin phrase suiv");
  EXPECT_EQ(e.windowRow(3), shown("One"));
  EXPECT_EQ(e.windowAttribute(1, 3), 0x0F);
}

TEST(EditorSentences, MovingTheOnlySentenceShowsNothing) {
  Editor e({"alone "});
  e.type(KeyBytes::Right + CtrlP);
  EXPECT_EQ(e.messageLine(), blanks(66));
  // The short legend would have ended at row 9, so this row shows that the editor's own legend
  // stayed in place.
  EXPECT_EQ(e.p.utf8(45, 16, 23), "Curseur fin phrase suiv");
  EXPECT_EQ(e.cursorColumn(), 2);
  e.type("x");  // the editor's own key loop took that key
  EXPECT_EQ(e.sentences(), Texts{"axlone "});
}

}  // namespace
}  // namespace editor_test
