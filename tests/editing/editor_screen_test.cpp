// The editor's screen: title bar, legend, colours, the highlighted sentence and its
// capital letter, the leave question, and a text taller than the window.

#include <gtest/gtest.h>

#include "editing/EditorLayout.h"
#include "editor_fixture.h"
#include "support/ScreenTable.h"
#include "ui/WindowNames.h"

namespace editor_test {
namespace {

// The title row must fill the 80 columns exactly: 10 + 15 + 13 + 1 + 14 + 16 + 11 cells, so a
// changed label needs its blanks changed with it. A table entry gives column, row, text and
// attribute, with columns and rows counted from 1.
TEST(EditorScreen, EntryDrawsTitleLegendPanelAndTextWithTheFirstSentenceHighlighted) {
  Editor e({"the cat sees a dog ", "a bird sings "});
  ScriptedProgram& p = e.p;
  // The last field covers the last two blanks of "║ MODIFICATION" and its 18 blanks.
  // The legend's frame lies one cell outside columns 45 to 79; the side panel is below it.
  EXPECT_TRUE(screenShows(p.machine, {
                                         {1, 1,
                                          "║ VARILEXE" + blanks(15) + "║ PRODUCTION " + blanks(1) + "║ MODIFICATION" +
                                              blanks(16) + "║ ANGLAIS ║",
                                          0x70},
                                         {44, 3, "┌", 0x0F},
                                         {72, 3, "┬", 0x0F},
                                         {80, 3, "┐", 0x0F},
                                         {45, 4, "POUR", 0x03},
                                         {73, 4, "PRESSER", 0x03},
                                         {45, 6, "Quitter les modifications", 0x03},
                                         {73, 6, "ESC", 0x0F},
                                         {45, 7, "Déplacer le curseur", 0x03},
                                         {73, 7, "↑ ↓ → ←", 0x0F},
                                         {45, 8, "Mode insersion/recouvrement", 0x03},
                                         {73, 8, "INS", 0x0F},
                                         {45, 9, "Effacer lettre sous curseur", 0x03},
                                         {73, 9, "DEL", 0x0F},
                                         {45, 10, "Effacer lettre av. curseur", 0x03},
                                         {73, 10, "BACKSP", 0x0F},
                                         {45, 11, "Déplacer une Phrase", 0x03},
                                         {73, 11, "CTRL/P", 0x0F},
                                         {45, 12, "Déplacer un mot", 0x03},
                                         {73, 12, "CTRL/D", 0x0F},
                                         {45, 13, "Supprimer une phrase", 0x03},
                                         {73, 13, "CTRL/S", 0x0F},
                                         {45, 14, "Curseur déb. phrase suiv.", 0x03},
                                         {73, 14, "CTRL/→", 0x0F},
                                         {45, 15, "Curseur déb. phrase préce.", 0x03},
                                         {73, 15, "CTRL/←", 0x0F},
                                         {45, 16, "Curseur fin phrase suiv", 0x03},
                                         {73, 16, "ENTREE", 0x0F},
                                         {44, 17, "└", 0x0F},
                                         {44, 20, " ", 0x5F},
                                         {80, 24, " ", 0x5F},
                                         {15, 25, blanks(66), 0x70},
                                     }));

  EXPECT_EQ(e.windowRow(1), shown("The cat sees a dog"));
  EXPECT_EQ(e.windowRow(2), shown("A bird sings"));
  EXPECT_EQ(e.windowAttribute(1, 1), 0x0F);
  // The first sentence has 19 characters, so its terminator falls in column 20 and the highlight
  // has to stop before column 21. Row 2 holds the other sentence and row 3 lies below the text;
  // both keep the plain 0x70.
  EXPECT_EQ(e.windowAttribute(20, 1), 0x0F);  // the terminator cell, in the sentence's colour
  EXPECT_EQ(e.windowAttribute(21, 1), 0x70);
  EXPECT_EQ(e.windowAttribute(1, 2), 0x70);
  EXPECT_EQ(e.windowAttribute(1, 3), 0x70);
  EXPECT_EQ(e.sentences()[0], "the cat sees a dog ");  // the capital is only shown

  EXPECT_EQ(e.cursorColumn(), 1);
  EXPECT_EQ(e.cursorRow(), 1);
  EXPECT_EQ(p.machine.cursorFirstLine(), 0);  // block: insert mode
  EXPECT_EQ(p.machine.cursorLastLine(), 7);
  // The editor changes the program's shared window table while it runs: the legend box starts at
  // 45 here, but at 46 once the editor has ended.
  EXPECT_EQ(p.program->windowTable.windows[Windows::LegendBox].left, 45);
}

// The capital is made when a row is drawn and is not stored, so after the insertion the former
// first letter must appear as stored, in lower case.
TEST(EditorScreen, ALetterTypedAtTheStartBecomesTheCapitalAndTheOldOneShowsInLowerCase) {
  Editor e({"cat ", "dog "});
  e.type("b");
  EXPECT_EQ(e.sentences()[0], "bcat ");
  EXPECT_EQ(e.windowRow(1), shown("Bcat"));
  EXPECT_EQ(e.windowRow(2), shown("Dog"));
}

TEST(EditorScreen, TheHighlightFollowsTheCursorFromSentenceToSentence) {
  Editor e({"one ", "two ", "three "});
  // These sentences take one row apiece, so Down already crosses into the next one and the
  // highlight has to leave row 1 as it reaches row 2.
  e.type(KeyBytes::Down);
  EXPECT_EQ(e.windowAttribute(1, 1), 0x70);
  EXPECT_EQ(e.windowAttribute(1, 2), 0x0F);
  e.type(KeyBytes::Right);  // same sentence: nothing is drawn again, still right
  EXPECT_EQ(e.windowAttribute(1, 2), 0x0F);
  e.type(KeyBytes::CtrlRight);
  EXPECT_EQ(e.windowAttribute(1, 2), 0x70);
  EXPECT_EQ(e.windowAttribute(1, 3), 0x0F);
}

TEST(EditorScreen, NoOrEscapeAtTheLeaveQuestionKeepTextCursorAndModeShape) {
  for (const std::string& answer : {std::string("n"), std::string("N"), KeyBytes::Escape}) {
    for (bool overwrite : {false, true}) {
      Editor e({"the cat ", "a dog "});
      if (overwrite) e.type(KeyBytes::Insert);
      e.type(KeyBytes::Right + KeyBytes::Right);
      e.type(KeyBytes::Escape);
      EXPECT_EQ(e.p.utf8(20, 25, 55), "Voulez-vous réellement arrêter les modifications? (O/N)");
      EXPECT_EQ(e.p.machine.cursorFirstLine(), 14);  // hidden on a colour display
      // None of these keys answers the question, and it must swallow them: an x that got through
      // to the editor would show up in the sentences compared at the end of the loop.
      e.type("x" + KeyBytes::Enter + KeyBytes::F1);
      EXPECT_FALSE(e.p.ended());
      e.type(answer);
      ASSERT_FALSE(e.p.ended());
      EXPECT_EQ(e.messageLine(), blanks(66));
      EXPECT_EQ(e.p.machine.cursorFirstLine(), overwrite ? 6 : 0);
      EXPECT_EQ(e.p.machine.cursorLastLine(), 7);
      EXPECT_EQ(e.cursorColumn(), 3);
      EXPECT_EQ(e.sentences(), (std::vector<std::string>{"the cat ", "a dog "}));
    }
  }
}

TEST(EditorScreen, YesAtTheLeaveQuestionEndsWithTheMessageLineClearAndTheCursorHidden) {
  for (const std::string& answer : {std::string("o"), std::string("O")}) {
    Editor e({"the cat "});
    // The cursor stands at offset 0, so the typed letters go in front of the text. They are read
    // back from the program's own text after the editor has ended, which shows that leaving keeps
    // the changes.
    e.type("big " + KeyBytes::Escape);
    e.type(answer);
    ASSERT_TRUE(e.p.ended());
    EXPECT_EQ(e.messageLine(), blanks(66));
    EXPECT_EQ(e.p.machine.cursorFirstLine(), 14);
    EXPECT_EQ(e.p.program->windowTable.windows[Windows::LegendBox].left, 46);
    EXPECT_EQ(readingOrder(e.p.program->text)[0], "big the cat ");
  }
}

// Rows 23 to 25 are marked before the editor starts; it may write only the message area.
void markRowsBelowTheWindow(ScriptedProgram& p) {
  for (int row = 23; row <= 25; ++row)
    for (int column = 1; column <= 43; ++column) {
      // A cell takes two bytes, character then attribute, and rows follow one another at 80 cells.
      // Row 23, column 1 gives 2 * (22 * 80 + 0) = 3520.
      uint8_t* cell = p.machine.displayMemory() + std::ptrdiff_t{2} * ((row - 1) * 80 + column - 1);
      cell[0] = '#';
      cell[1] = 0x42;
    }
}

void expectRowUnwritten(const ScriptedProgram& p, int row) {
  // The message area of row 25 starts at column 15 and may be written, so only the 14 cells before
  // it are compared. The attribute probe at column 10 lies inside both widths.
  const int lastColumn = row == 25 ? 14 : 43;
  EXPECT_EQ(p.text(1, row, lastColumn), std::string(lastColumn, '#')) << "row " << row;
  EXPECT_EQ(p.attribute(10, row), 0x42);
}

// Eleven sentences of 40 characters take 22 rows in the editor: the window shows 20 of
// them, follows the cursor, and nothing is written below it.
TEST(EditorScreen, ATextTallerThanTheWindowIsClippedAndScrolledToKeepTheCursorInView) {
  std::vector<std::string> sentences;
  // 40 characters fill a row exactly and push the terminator onto the next, hence two rows per
  // sentence: number i, counted from 0, begins at text row 2 * i + 1. The differing first letters
  // tell the rows apart.
  for (int i = 0; i < 11; ++i) sentences.push_back(std::string(1, static_cast<char>('a' + i)) + std::string(39, 'x'));
  {
    Editor e(sentences, {}, markRowsBelowTheWindow);
    EXPECT_EQ(e.windowRow(1), shown("A" + std::string(39, 'x')));
    EXPECT_EQ(e.windowRow(20), blanks(40));  // the terminator row of sentence 10
    for (int row : {23, 24, 25}) expectRowUnwritten(e.p, row);
    EXPECT_EQ(e.messageLine(), blanks(66));

    // Ten jumps lead to the eleventh sentence, at text row 2 * 10 + 1 = 21. The view moves by just
    // one row to reach it, so window row 20 shows text row 21.
    for (int i = 0; i < 10; ++i) e.type(KeyBytes::CtrlRight);
    EXPECT_EQ(editRow(*e.p.program), 21);
    EXPECT_EQ(e.cursorRow(), 20);
    EXPECT_EQ(e.windowRow(20), shown("K" + std::string(39, 'x')));
    EXPECT_EQ(e.windowAttribute(1, 20), 0x0F);
    e.type(KeyBytes::Down);  // onto the terminator row of the last sentence
    // Text row 22 now stands at window row 20, so the view starts at text row 3, the first row of
    // the second sentence.
    EXPECT_EQ(e.cursorRow(), 20);
    EXPECT_EQ(e.windowRow(19), shown("K" + std::string(39, 'x')));
    EXPECT_EQ(e.windowRow(1), shown("B" + std::string(39, 'x')));
    for (int row : {23, 24, 25}) expectRowUnwritten(e.p, row);
    EXPECT_EQ(e.messageLine(), blanks(66));

    e.type(KeyBytes::Up + KeyBytes::Up + KeyBytes::Up);
    EXPECT_EQ(e.cursorRow(), 17);  // the view only moves when the cursor leaves it
    // Eighteen steps lead from text row 19 to row 1; the nineteenth has nowhere to go and must
    // leave the cursor there.
    for (int i = 0; i < 19; ++i) e.type(KeyBytes::Up);
    EXPECT_EQ(editRow(*e.p.program), 1);
    EXPECT_EQ(e.cursorRow(), 1);
    EXPECT_EQ(e.windowRow(1), shown("A" + std::string(39, 'x')));
    EXPECT_EQ(e.windowAttribute(1, 1), 0x0F);
  }
}

TEST(EditorScreen, InATallTextTheEndOfTheTextStaysReachableWhenMovingASentence) {
  std::vector<std::string> sentences;
  for (int i = 0; i < 11; ++i) sentences.push_back(std::string(1, static_cast<char>('a' + i)) + std::string(39, 'x'));
  Editor e(sentences, {}, markRowsBelowTheWindow);
  e.typeInsideCommand(CtrlP);
  // Ten jumps reach the last sentence and the eleventh the place after it, text row 23. With the
  // view starting at text row 3, that place is window row 21. The move is still waiting for its
  // Enter, hence typeInsideCommand.
  for (int i = 0; i < 11; ++i) e.typeInsideCommand(KeyBytes::CtrlRight);
  // The place below the text stands on the row under the window, as for a text of
  // exactly 20 rows; the rows below keep their cells.
  EXPECT_EQ(editRow(*e.p.program), 23);
  EXPECT_EQ(e.cursorRow(), 21);
  EXPECT_EQ(e.windowRow(20), blanks(40));
  EXPECT_EQ(e.windowRow(19), shown("K" + std::string(39, 'x')));
  for (int row : {23, 24}) expectRowUnwritten(e.p, row);
  e.type(KeyBytes::Enter);
  EXPECT_EQ(e.sentences().back(), sentences[0]);
  // Index 10 is the last of the eleven. The moved sentence begins at text row 21, which the view,
  // still starting at text row 3, shows at window row 19.
  EXPECT_EQ(e.state().curSentence, 10);
  EXPECT_EQ(e.cursorRow(), 19);
  EXPECT_EQ(e.windowRow(19), shown("A" + std::string(39, 'x')));
  EXPECT_EQ(e.windowAttribute(1, 19), 0x0F);
  for (int row : {23, 24, 25}) expectRowUnwritten(e.p, row);
}

}  // namespace
}  // namespace editor_test
