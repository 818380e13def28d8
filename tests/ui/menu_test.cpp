/*
 * Runs chooseFromMenu on a scripted machine and follows the bright bar as keys are typed. MenuRun
 * starts the menu and leaves it waiting for a key; selected reads the bar from the screen
 * attributes, since result is set only once Enter or Escape has ended the menu. The tests cover
 * drawing, movement, leaving, the help key and centring.
 */
#include "ui/Menu.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/Frame.h"
#include "support/ScriptedProgram.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

// The production menus' layout: three entries in window 0 (columns 3 to 38, rows 7 to
// 13) from window row 2, two rows apart, so on screen rows 8, 10 and 12.
const char Entries[] = " Premier    \0 Deuxieme   \0 Troisieme  ";
constexpr int EntryRows[] = {8, 10, 12};

struct MenuRun {
  ScriptedProgram p;
  // Stays -1 until the menu returns.
  int result = -1;

  explicit MenuRun(uint8_t initial, bool centred = false, HelpKey f1 = HelpKey::Ignored) {
    p.start([this, initial, centred, f1](Program& program) {
      setFrameWindows(program);
      const MenuLayout layout{.window = Windows::MenuBox, .centred = centred, .rowStep = 2, .firstRow = 2, .f1 = f1};
      result = chooseFromMenu(program.windowTable, Entries, 3, layout, initial);
    });
  }
  // Finds the bar from the first cell of each entry. It gives -1 when no entry is bright and -2
  // when one has neither of the two expected attributes, so a badly drawn menu can't match an
  // index.
  int selected() const {
    int bar = -1;
    for (int i = 0; i < 3; ++i) {
      const uint8_t a = p.attribute(3, EntryRows[i]);
      if (a == 0x0F)
        bar = i;
      else if (a != 0x70)
        return -2;
    }
    return bar;
  }
};

}  // namespace

TEST(Menu, DrawsEveryEntryWithTheSelectedOneAsABrightBar) {
  MenuRun run(1);
  EXPECT_EQ(run.p.utf8(3, 8, 12), " Premier    ");
  EXPECT_EQ(run.p.utf8(3, 10, 12), " Deuxieme   ");
  EXPECT_EQ(run.p.utf8(3, 12, 12), " Troisieme  ");
  EXPECT_EQ(run.p.attribute(14, 10), 0x0F);  // the bar covers the padding too
  EXPECT_EQ(run.p.attribute(14, 8), 0x70);
  EXPECT_EQ(run.selected(), 1);
}

TEST(Menu, ArrowsSpaceAndBackspaceMoveTheBarAndWrapAtBothEnds) {
  struct Case {
    uint8_t initial;
    std::string keys;
    int expected;
  };
  // The bar wraps both ways: Down or Space from entry 2 gives 0, and Up or Backspace from entry 0
  // gives 2.
  const Case cases[] = {
      {2, KeyBytes::Down, 0},
      {0, KeyBytes::Up, 2},
      {0, " ", 1},
      {2, " ", 0},
      {0, KeyBytes::Backspace, 2},
      {1, KeyBytes::Backspace, 0},
      {0, KeyBytes::Down + KeyBytes::Down, 2},
      {1, "x" + KeyBytes::Left, 1},  // other keys only redraw
  };
  for (const Case& c : cases) {
    MenuRun run(c.initial);
    run.p.type(c.keys);
    // The bar is checked before Enter and the returned index after it, so the two must agree.
    EXPECT_EQ(run.selected(), c.expected) << "from " << int(c.initial);
    run.p.type(KeyBytes::Enter);
    EXPECT_TRUE(run.p.ended());
    EXPECT_EQ(run.result, c.expected) << "from " << int(c.initial);
  }
}

TEST(Menu, EscapeReturns255WhateverTheSelection) {
  for (uint8_t initial : {0, 2}) {
    MenuRun run(initial);
    run.p.type(KeyBytes::Down + KeyBytes::Escape);
    EXPECT_TRUE(run.p.ended());
    EXPECT_EQ(run.result, 255);
  }
}

TEST(Menu, F1WithoutHelpPermissionChangesNothingAndKeepsWaiting) {
  MenuRun run(0, false, HelpKey::Ignored);
  const std::string before = run.p.screen();
  run.p.type(KeyBytes::F1);
  EXPECT_FALSE(run.p.ended());
  // The comparison covers the text of the screen; the Enter that follows shows that the menu still
  // takes keys.
  EXPECT_EQ(run.p.screen(), before);
  run.p.type(KeyBytes::Enter);
  EXPECT_EQ(run.result, 0);
}

TEST(Menu, F1WithHelpPermissionOpensTheHelpOverTheMenu) {
  MenuRun run(0, false, HelpKey::ShowsHelp);
  const std::string before = run.p.screen();
  run.p.type(KeyBytes::F1);
  EXPECT_EQ(run.p.attribute(2, 2), 0x1F);  // the help's blue background
  // Escape closes only the help: the menu's text is back, and the menu goes on waiting with entry
  // 0 selected, so Down and Enter return 1.
  run.p.type(KeyBytes::Escape);
  EXPECT_EQ(run.p.screen(), before);
  EXPECT_FALSE(run.p.ended());
  run.p.type(KeyBytes::Down + KeyBytes::Enter);
  EXPECT_EQ(run.result, 1);
}

TEST(Menu, CentredEntriesStartAtTheCentringColumnOfTheWindow) {
  // Window 0 is 36 columns wide; a 12-character entry starts at (36 - 12) / 2 = 12.
  MenuRun run(0, true);
  // Window columns count from 1, so column 12 of a window that starts at screen column 3 is 3 + 12
  // - 1 = 14.
  EXPECT_EQ(run.p.utf8(3 + 11, 8, 12), " Premier    ");
  EXPECT_EQ(run.p.attribute(3 + 11, 8), 0x0F);
}
