// The translation of PC attributes and cursor shapes into terminal terms; what reaches
// a real terminal is checked through tmux in tests/terminal.

#include <gtest/gtest.h>

#include "machines/terminal/display/TerminalColours.h"
#include "machines/terminal/display/TerminalCursor.h"

namespace {

struct LookCase {
  uint8_t attribute = 0;
  int colours = 0;
  TerminalLook look;
};

TEST(TerminalColours, PcAttributesBecomeTerminalColours) {
  const LookCase cases[] = {
      // 16 colours: bright foregrounds are colours 8 to 15.
      {0x70, 16, {0, 7, false, false}},    // black on light grey
      {0x0F, 16, {15, 0, false, false}},   // bright white on black
      {0x03, 16, {6, 0, false, false}},    // cyan: PC 3 is ANSI 6
      {0x1F, 16, {15, 4, false, false}},   // on blue: PC 1 is ANSI 4
      {0x4C, 16, {9, 1, false, false}},    // bright red on red: PC 4 is ANSI 1
      {0x5F, 16, {15, 5, false, false}},   // magenta stays 5
      {0x6E, 256, {11, 3, false, false}},  // yellow on brown: PC 6 is ANSI 3
      {0xF1, 16, {4, 7, false, false}},    // the blink bit does not brighten the background
      // 8 colours: bold stands for a bright foreground.
      {0x0F, 8, {7, 0, true, false}},
      {0x1E, 8, {3, 4, true, false}},
      {0x07, 8, {7, 0, false, false}},
      // No colours: reverse video for any background, bold for bright.
      {0x70, 0, {-1, -1, false, true}},
      {0x0F, 0, {-1, -1, true, false}},
  };
  for (const auto& c : cases) {
    const TerminalLook look = terminalLookOf(c.attribute, c.colours);
    EXPECT_EQ(look, c.look) << "attribute " << std::hex << int(c.attribute) << " with " << std::dec << c.colours
                            << " colours gave fg " << look.foreground << " bg " << look.background << " bold "
                            << look.bold << " reverse " << look.reverse;
  }
}

TEST(TerminalCursor, ScanLinesGiveHiddenBlockOrUnderline) {
  EXPECT_EQ(cursorLookOf(14, 8), CursorLook::Hidden);  // hidden on a colour display
  EXPECT_EQ(cursorLookOf(8, 8), CursorLook::Hidden);   // hidden on a monochrome one
  EXPECT_EQ(cursorLookOf(0, 7), CursorLook::Block);
  EXPECT_EQ(cursorLookOf(6, 7), CursorLook::Underline);
  EXPECT_EQ(cursorLookOf(7, 7), CursorLook::Underline);
}

}  // namespace
