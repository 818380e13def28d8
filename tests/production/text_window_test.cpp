/*
 * Checks how sentences are laid out, typed and framed in the production window, by running the
 * window routines on a scripted machine and reading back its cells, attributes and total pause
 * time. ProductionScreen pairs a fresh machine with a window table, so no screen state passes from
 * one test to the next. The padding tests go through padded() and look only at the returned
 * string, while the others draw and then inspect the screen. Window positions and screen positions
 * differ: column 1, row 1 of the text window is screen column 2, row 3.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machines/scripted/ScriptedMachine.h"
#include "platform/CodePage437.h"
#include "production/TextWindow.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

struct ProductionScreen {
  ProductionScreen() { setProductionWindows(windowTable); }
  ScriptedMachine machine;
  // Must stay declared after machine: members are built in declaration order, and the table is
  // constructed from the machine.
  WindowTable windowTable{machine};
};

std::string padded(const std::string& text) {
  ProductionScreen s;
  // padSentence lengthens the text in place, so the buffer has 400 spare bytes for the added
  // blanks. The zero fill also keeps a terminator behind the text, which the conversion to
  // std::string on return depends on.
  std::vector<char> storage(text.size() + 400, '\0');
  std::memcpy(storage.data(), text.c_str(), text.size() + 1);
  padSentence(s.windowTable, storage.data(), TextWindow);
  return storage.data();
}

TEST(PadSentence, LaysTheTextOutSoThatNoWordCrossesARowEnd) {
  const std::string longWord(45, 'w');
  // Exactly 40 characters, one full row, so the blank that follows it falls at index 40, the first
  // cell of the next row.
  const std::string endsInColumn40 = std::string(35, 'x') + " abcd";
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"the little girl with the red hat is eating a green apple in the garden ",
       "the little girl with the red hat is     eating a green apple in the garden "},
      {"a lady gave a big chocolate cake to a little girl ", "a lady gave a big chocolate cake to a   little girl "},
      {"  the  boy   eats an  apple ", "the boy eats an apple "},
      {"the boy  ", "the boy "},
      // The space after a word ending in column 40 opens the next row.
      {endsInColumn40 + " next word ", endsInColumn40 + " next word "},
      // A word wider than the window is never moved, even from the middle of a row.
      {"ab " + longWord + " cd ", "ab " + longWord + " cd "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(padded(c.text), c.expected) << "from \"" << c.text << "\"";
}

TEST(PadSentence, EveryWordStartsAtARowStartOrAfterABlankOnItsRow) {
  const std::string result = padded(
      "in the morning of a bright summer day the old fisherman with the grey beard gave a large silver fish "
      "caught in the river to the hungry children of the village ");
  // Dividing an index by 40 gives its row. In the first case above, "eating" unpadded would run
  // from index 36 to 41, rows 0 and 1; padded it starts at 40 and stays on row 1. The sentence
  // must end in a blank, or find() would give no end for the last word.
  for (std::size_t k = 1; k < result.size(); ++k) {
    if (result[k] == ' ' || result[k - 1] != ' ') continue;
    const std::size_t end = result.find(' ', k);
    EXPECT_EQ(k / 40, (end - 1) / 40) << "word at " << k << " crosses a row end in \"" << result << "\"";
  }
}

TEST(TypeText, LeavesTheEndPositionAndTheTrailCellAfterTheLastColumn) {
  ProductionScreen s;
  clearWindow(s.windowTable, TextWindow, 0x70);
  const std::string text = std::string(35, 'x') + " abcd";
  typeText(s.windowTable, text.c_str(), 1, 3, TextWindow, 0x70, 0x0F);
  // The 40 characters fill row 3, so the end position wraps to column 1 of row 4, where the trail
  // cell is then expected.
  EXPECT_EQ(s.windowTable.printEndRow, 4);
  EXPECT_EQ(s.windowTable.printEndColumn, 1);
  EXPECT_EQ(s.machine.text(2, 5, 40), text);  // window row 3 is screen row 5
  EXPECT_EQ(s.machine.attribute(41, 5), 0x70);
  EXPECT_EQ(s.machine.attribute(2, 6), 0x0F);  // the trail cell
  EXPECT_EQ(s.machine.attribute(3, 6), 0x70);
  EXPECT_EQ(s.machine.pausedFor(), 40 * Pauses::TypedCharacter);
  EXPECT_EQ(s.windowTable.currentWindow, 0);
}

TEST(TypeText, MovesAWordThatDoesNotFitToTheNextRow) {
  ProductionScreen s;
  clearWindow(s.windowTable, TextWindow, 0x70);
  // "abc " takes window columns 35 to 38. "defgh" would need 39 to 43, past column 40, so it
  // starts row 2 and column 39 stays blank.
  typeText(s.windowTable, "abc defgh ij", 35, 1, TextWindow, 0x0F, 0x70);
  EXPECT_EQ(s.machine.text(36, 3, 4), "abc ");
  EXPECT_EQ(s.machine.character(40, 3), ' ');
  EXPECT_EQ(s.machine.text(2, 4, 9), "defgh ij ");
  EXPECT_EQ(s.machine.attribute(2, 4), 0x0F);
  EXPECT_EQ(s.windowTable.printEndRow, 2);
  EXPECT_EQ(s.windowTable.printEndColumn, 9);
}

TEST(ShowCapital, UpperCasesOnlyALowerCaseLetterInColumnOne) {
  struct Case {
    std::string text;
    uint8_t shown;
    uint8_t attribute;
  } cases[] = {
      {"the boy ", 'T', 0x0F}, {"zoo ", 'Z', 0x0F},        {"1 boy ", '.', 0x70},
      {"Boy ", '.', 0x70},     {cp437("été "), '.', 0x70}, {" boy", '.', 0x70},
  };
  for (const Case& c : cases) {
    ProductionScreen s;
    clearWindow(s.windowTable, TextWindow, 0x70);
    s.windowTable.currentWindow = TextWindow;
    // The dot is a sentinel: where no capital is due, it must survive with its attribute. putCell
    // takes no window and counts from 0, so the current window is set first and row 4 here is row
    // 5 for showCapital.
    putCell(s.windowTable, '.', 0x70, 0, 4);  // screen column 2, row 7
    // Another window is made current so that the last check can tell whether showCapital leaves
    // the selection as it found it.
    s.windowTable.currentWindow = MenuBox;
    showCapital(s.windowTable, c.text.c_str(), 5, 0x0F);
    EXPECT_EQ(s.machine.character(2, 7), c.shown) << c.text;
    EXPECT_EQ(s.machine.attribute(2, 7), c.attribute) << c.text;
    EXPECT_EQ(s.windowTable.currentWindow, MenuBox);
  }
}

TEST(ProductionScreen, TextWindowWithItsShadowOnTheMagentaBody) {
  ProductionScreen s;
  drawTextWindow(s.windowTable);
  EXPECT_EQ(s.machine.attribute(1, 2), 0x5F);
  EXPECT_EQ(s.machine.attribute(80, 24), 0x5F);
  EXPECT_EQ(s.machine.attribute(2, 3), 0x70);
  EXPECT_EQ(s.machine.attribute(41, 22), 0x70);
  EXPECT_EQ(s.machine.character(2, 23), ' ');
  // The shadow lies one cell right of and below the window: upper half blocks under it, full
  // blocks beside it. The cells at both ends of the shadow stay blank.
  for (int column = 3; column <= 42; ++column) EXPECT_EQ(s.machine.character(column, 23), 0xDF) << column;
  EXPECT_EQ(s.machine.character(43, 23), ' ');
  EXPECT_EQ(s.machine.character(42, 3), ' ');
  for (int row = 4; row <= 22; ++row) EXPECT_EQ(s.machine.character(42, row), 0xDB) << row;
  EXPECT_EQ(s.machine.attribute(42, 10), 0x5F);
}

TEST(ProductionScreen, ModeTitleAndCentredMessages) {
  ProductionScreen s;
  clearWindow(s.windowTable, MessageLine, 0x0F);
  showModeTitle(s.windowTable, cp437("║ TEXTE AUTOMATIQUE   "));
  EXPECT_EQ(s.machine.utf8(38, 1, 22), "║ TEXTE AUTOMATIQUE   ");
  EXPECT_EQ(s.machine.attribute(38, 1), 0x70);
  EXPECT_EQ(s.machine.attribute(15, 25), 0x70);

  // In code page 437 "à" is one byte, so the length is 41, the number of cells shown; the UTF-8
  // form has 42 bytes and would centre differently.
  const std::string message = cp437("Appuyer sur ENTREE pour passer à la suite");
  showProductionMessage(s.windowTable, message);
  EXPECT_EQ(s.machine.utf8(26, 25, 41), "Appuyer sur ENTREE pour passer à la suite");  // (65 - 41) / 2 = 12
  EXPECT_EQ(s.machine.character(25, 25), ' ');
  EXPECT_EQ(s.machine.pausedFor(), 6 * Pauses::FlashStep);
  eraseProductionMessage(s.windowTable, message);
  EXPECT_EQ(s.machine.text(15, 25, 66), std::string(66, ' '));
}

}  // namespace
