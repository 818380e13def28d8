/*
 * Checks the text, window, cursor and saved-screen functions through the characters and attributes
 * they leave on a ScriptedMachine, and two queries about its hardware. The functions share a
 * WindowTable, which holds the window rectangles and the position where the last print ended.
 * Window rectangles are in screen coordinates counted from 1, while print positions are relative
 * to the window, column before row.
 */
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include "machines/scripted/ScriptedMachine.h"
#include "ui/WindowNames.h"

namespace {

struct ScreenTest : ::testing::Test {
  ScriptedMachine machine;
  WindowTable windowTable{machine};

  // A window of the given columns from column 11, rows from row 2 (whose row limit is
  // its own last row).
  int window(int width, int rows) {
    // Both edges are inclusive: a window of 10 columns and 5 rows covers columns 11 to 20 and rows
    // 2 to 6.
    windowTable.windows[Windows::MenuBox] = {11, 2, static_cast<uint16_t>(10 + width), static_cast<uint16_t>(1 + rows)};
    return 0;
  }
  std::string row(int screenRow, int width = 10) const { return machine.text(11, screenRow, width); }
};

TEST_F(ScreenTest, WordsMoveWholeToTheNextRow) {
  const int w = window(10, 5);
  // "the cat is" fills the 10 columns, so the next space opens row 2 of the window. "abcdefghij"
  // does not fit after "eating" and moves down whole; the space after it opens row 4, "x" takes
  // column 2 and the end position is column 3.
  printText(windowTable, "the cat is eating abcdefghij x", 1, 1, w, 0x70);
  EXPECT_EQ(row(2), "the cat is");
  EXPECT_EQ(row(3), " eating   ");
  EXPECT_EQ(row(4), "abcdefghij");  // a word of exactly the width fills its row
  EXPECT_EQ(row(5), " x        ");
  EXPECT_EQ(windowTable.printEndRow, 4);
  EXPECT_EQ(windowTable.printEndColumn, 3);
}

TEST_F(ScreenTest, EndPositionAfterTheLastColumnIsTheNextRow) {
  const int w = window(10, 5);
  printText(windowTable, "abc defghi", 1, 1, w, 0x70);
  EXPECT_EQ(windowTable.printEndRow, 2);
  EXPECT_EQ(windowTable.printEndColumn, 1);
}

TEST_F(ScreenTest, SpaceAfterAWordEndingInTheLastColumnStartsTheNextRow) {
  const int w = window(10, 5);
  printText(windowTable, "abcdefghij klm", 1, 1, w, 0x70);
  EXPECT_EQ(row(3, 4), " klm");
}

TEST_F(ScreenTest, EmptyTextLeavesTheStartPosition) {
  const int w = window(10, 5);
  printText(windowTable, "", 4, 3, w, 0x70);
  EXPECT_EQ(windowTable.printEndRow, 3);
  EXPECT_EQ(windowTable.printEndColumn, 4);
}

TEST_F(ScreenTest, OneRowWindowCutsAtTheLastWordThatFits) {
  windowTable.windows[Windows::TitleBar] = {1, 1, 80, 1};
  // The second word would need columns 72 to 83, so none of it is printed, and with a single row
  // it must not wrap to screen row 2 either.
  printText(windowTable, std::string(70, 'a') + " bbbbbbbbbbbb", 1, 1, 3, 0x70);
  EXPECT_EQ(machine.character(71, 1), ' ');
  EXPECT_EQ(machine.character(72, 1), ' ');
  EXPECT_EQ(machine.character(1, 2), ' ');
  EXPECT_EQ(machine.attribute(1, 2), 0x07);
}

TEST_F(ScreenTest, WindowStartingLowerLetsTextRunBelowItsLastRow) {
  windowTable.windows[Windows::MenuBox] = {1, 10, 5, 11};  // two rows; the limit is row index 10
  // Five columns hold one word, and the space after it opens a row where the next word no longer
  // fits: "aaaaa" is on row 10, "bbbbb" on 12 and "ccccc" on 14.
  printText(windowTable, "aaaaa bbbbb ccccc ddddd", 1, 1, 0, 0x70);
  EXPECT_EQ(machine.text(1, 14, 5), "ccccc");  // rows 10 to 14
}

TEST_F(ScreenTest, EraseBlanksExactlyWhatPrintWrote) {
  const int w = window(10, 5);
  // Three different attributes tell the cells apart: 0x5F was left alone, 0x1F was erased, and a
  // remaining 0x70 is printed text that the erase missed.
  clearWindow(windowTable, w, 0x5F);
  const char* text = "the cat is eating abcdefghij x";
  printText(windowTable, text, 3, 1, w, 0x70);
  // The text, start and window are those of the print, so that the words wrap at the same places.
  eraseText(windowTable, text, 3, 1, w, 0x1F);
  for (int r = 2; r <= 6; ++r)
    for (int c = 11; c <= 20; ++c) {
      const uint8_t a = machine.attribute(c, r);
      EXPECT_TRUE(a == 0x5F || (a == 0x1F && machine.character(c, r) == ' ')) << c << "," << r;
      EXPECT_NE(a, 0x70);
    }
}

TEST_F(ScreenTest, ClearWindowWithMovedLeftColumnKeepsTheBaseNameField) {
  windowTable.windows[Windows::MessageLine] = {1, 25, 80, 25};
  printText(windowTable, "nouveau", 2, 1, 4, 0x70);
  windowTable.windows[Windows::MessageLine].left = 15;
  clearWindow(windowTable, 4, 0x0F);
  EXPECT_EQ(machine.text(2, 25, 7), "nouveau");
  // Column 14 still has the attribute the screen began with: the clear starts exactly at the moved
  // left edge.
  EXPECT_EQ(machine.attribute(14, 25), 0x07);
  EXPECT_EQ(machine.attribute(15, 25), 0x0F);
  EXPECT_EQ(machine.attribute(80, 25), 0x0F);
}

TEST_F(ScreenTest, WordScanning) {
  // The limit is the position just before the text's first character.
  const char stored[] = "\0abc def ghi";
  const char* limit = stored;
  const char* text = stored + 1;
  EXPECT_EQ(previousWordStart(text + 7, limit), text + 4);
  EXPECT_EQ(previousWordStart(text + 3, limit), text);
  // With no word after "ghi" the scan stops on the terminator, at offset 11.
  EXPECT_EQ(nextWord(text + 8), text + 11);
  EXPECT_EQ(nextWord(text + 1), text + 4);
  EXPECT_EQ(wordLength(text + 4), 3);
  EXPECT_EQ(wordLength(text + 3), 0);
}

TEST_F(ScreenTest, CentringStartsAtOneWhenTheTextAlmostFills) {
  EXPECT_EQ(centredColumn(66, 65), 1);
  // Half of the 16 spare columns is 8; with one spare column, or too long a text, the result is
  // held at 1.
  EXPECT_EQ(centredColumn(66, 50), 8);
  EXPECT_EQ(centredColumn(66, 80), 1);
}

TEST_F(ScreenTest, HiddenCursorDependsOnTheDisplayKind) {
  setCursorShape(windowTable, 8, 8);
  EXPECT_EQ(machine.cursorFirstLine(), 14);
  EXPECT_EQ(machine.cursorLastLine(), 8);

  ScriptedMachine mono;
  // Bits 4 and 5 of the equipment word, both set, mean a monochrome display; there the requested
  // lines are kept, while the colour display gets a first line below its last.
  mono.setEquipmentWord(0x0030);
  WindowTable monoWindowTable{mono};
  setCursorShape(monoWindowTable, 8, 8);
  EXPECT_EQ(mono.cursorFirstLine(), 8);
}

TEST_F(ScreenTest, CursorOutsideTheScreenIsIgnored) {
  moveCursor(windowTable, 10, 5);
  moveCursor(windowTable, 81, 5);
  moveCursor(windowTable, 10, 0);
  EXPECT_EQ(machine.cursorPosition().column, 10);
  EXPECT_EQ(machine.cursorPosition().row, 5);
}

TEST_F(ScreenTest, SavedScreenIsRestoredOnce) {
  // The window is set while the arguments are evaluated, before printText runs.
  printText(windowTable, "kept", 1, 1, window(10, 2), 0x70);
  saveScreen(windowTable, 0);
  clearWindow(windowTable, 0, 0x1F);
  restoreScreen(windowTable, 0);
  EXPECT_EQ(row(2, 4), "kept");
  clearWindow(windowTable, 0, 0x1F);
  restoreScreen(windowTable, 0);
  EXPECT_EQ(row(2, 4), "    ");
}

TEST_F(ScreenTest, MachineQueries) {
  EXPECT_FALSE(hasTwoDiskDrives(windowTable));
  // Bit 0 says there are diskette drives and bits 6 and 7 hold their number less one: 0x0061 gives
  // two.
  machine.setEquipmentWord(0x0061);
  EXPECT_TRUE(hasTwoDiskDrives(windowTable));
  EXPECT_TRUE(printerReady(windowTable));
  // Ready means selected (0x10) and not busy (0x80) with no fault. The first two values lack one
  // of these, 0xB0 adds out of paper (0x20), 0x98 adds an I/O error (0x08), and 0x00 has nothing
  // set.
  for (uint8_t status : {0x10, 0x80, 0xB0, 0x98, 0x00}) {
    machine.recordingPrinter().statusByte = status;
    EXPECT_FALSE(printerReady(windowTable)) << int(status);
  }
}

}  // namespace
