/*
 * Draws boxes and lines on a scripted machine's text screen and reads single cells back to see
 * which box-drawing character each junction received. A line drawn later must join what is already
 * on the screen, so the order of the drawing calls decides the characters expected at its ends.
 * The fixture's window table carries the drawing to the machine, and the legend frame also takes
 * its place from that table.
 */
#include "ui/Boxes.h"

#include <gtest/gtest.h>

#include "machines/scripted/ScriptedMachine.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

// The machine is declared first because members are built in that order and the table is
// constructed from it.
struct BoxesTest : ::testing::Test {
  ScriptedMachine machine;
  WindowTable windowTable{machine};
  uint8_t at(int column, int row) const { return machine.character(column, row); }
};

TEST_F(BoxesTest, LinesJoinTheBoxAndEachOther) {
  drawBox(windowTable, 45, 3, 80, 9, 0x0F, BoxStyle::Single);
  drawHorizontalLine(windowTable, 45, 80, 5, LineKind::Single, 0x0F);
  EXPECT_EQ(at(45, 5), 0xC3);
  EXPECT_EQ(at(80, 5), 0xB4);
  EXPECT_EQ(at(60, 5), 0xC4);
  drawVerticalLine(windowTable, 72, 3, 9, LineKind::Single, 0x0F);
  EXPECT_EQ(at(72, 3), 0xC2);
  EXPECT_EQ(at(72, 5), 0xC5);
  EXPECT_EQ(at(72, 9), 0xC1);
  EXPECT_EQ(at(72, 7), 0xB3);
  // The vertical line was drawn last and ends on row 9, where it leaves the cursor.
  EXPECT_EQ(machine.cursorPosition().row, 9);
}

TEST_F(BoxesTest, CrossingKindsChooseTheJunction) {
  struct Case {
    int horizontalKind, verticalKind;
    uint8_t crossing;
  };
  // Kind 1 is a single line and kind 2 a double one. In code page 437, 0xD8 is double across and
  // single down, and 0xD7 the reverse.
  const Case cases[] = {{2, 1, 0xD8}, {1, 2, 0xD7}, {2, 2, 0xCE}, {1, 1, 0xC5}};
  for (const auto& c : cases) {
    // Each order gets a fresh screen, so no junction from an earlier case can influence the cell.
    ScriptedMachine m;
    WindowTable verticalFirst{m};
    drawVerticalLine(verticalFirst, 10, 1, 10, c.verticalKind, 0x0F);
    drawHorizontalLine(verticalFirst, 5, 15, 4, c.horizontalKind, 0x0F);
    EXPECT_EQ(m.character(10, 4), c.crossing);
    // the order does not matter for the crossing cell
    ScriptedMachine m2;
    WindowTable horizontalFirst{m2};
    drawHorizontalLine(horizontalFirst, 5, 15, 4, c.horizontalKind, 0x0F);
    drawVerticalLine(horizontalFirst, 10, 1, 10, c.verticalKind, 0x0F);
    EXPECT_EQ(m2.character(10, 4), c.crossing);
  }
}

TEST_F(BoxesTest, PlainEndsAndCornersReplaced) {
  drawBox(windowTable, 10, 2, 20, 6, 0x70, BoxStyle::Double);
  EXPECT_EQ(at(10, 2), 0xC9);
  EXPECT_EQ(at(20, 6), 0xBC);
  EXPECT_EQ(at(15, 2), 0xCD);
  EXPECT_EQ(at(10, 4), 0xBA);
  // The line starts on the box's top left corner and runs past its right side along the top edge.
  drawHorizontalLine(windowTable, 10, 30, 2, LineKind::Single, 0x70);
  EXPECT_EQ(at(10, 2), 0xC4);  // a corner is not a line
  // Nothing lies under this line, so its ends stay plain instead of becoming junctions.
  drawHorizontalLine(windowTable, 40, 50, 10, LineKind::Double, 0x70);
  EXPECT_EQ(at(40, 10), 0xCD);
  EXPECT_EQ(at(50, 10), 0xCD);
}

TEST_F(BoxesTest, LegendFrameLiesOneCellOutsideItsWindow) {
  // The window spans columns 46 to 79 and rows 4 to 8, so the frame runs from (45, 3) to (80, 9),
  // with dividers at row 5 and column 72.
  windowTable.windows[Windows::LegendBox] = {46, 4, 79, 8};
  drawLegendFrame(windowTable);
  EXPECT_EQ(at(45, 3), 0xDA);
  EXPECT_EQ(at(80, 9), 0xD9);
  EXPECT_EQ(at(45, 5), 0xC3);
  EXPECT_EQ(at(80, 5), 0xB4);
  EXPECT_EQ(at(72, 3), 0xC2);
  EXPECT_EQ(at(72, 5), 0xC5);
  EXPECT_EQ(at(72, 9), 0xC1);
  EXPECT_EQ(at(72, 6), 0xB3);
  EXPECT_EQ(at(50, 6), ' ');
  EXPECT_EQ(machine.attribute(50, 8), 0x0F);
}

}  // namespace
