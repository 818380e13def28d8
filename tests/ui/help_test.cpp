#include "ui/Help.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/Frame.h"
#include "support/ScriptedProgram.h"
#include "ui/Screen.h"

namespace {

// The help opened over a screen with something on it; the window table is kept to
// compare after the help has gone.
struct HelpRun {
  ScriptedProgram p;
  WindowArray before{};
  WindowArray after{};

  HelpRun() {
    p.start([this](Program& program) {
      setFrameWindows(program);
      clearWindow(program.windowTable, 6, 0x0F);
      printText(program.windowTable, "under the help", 3, 5, 6, 0x0F);
      before = program.windowTable.windows;
      showHelp(program.windowTable);
      after = program.windowTable.windows;
    });
  }
  // Rows of the text area (screen rows 4 to 22) up to the last one holding text.
  int usedRows() const {
    int last = 0;
    for (int row = 4; row <= 22; ++row)
      if (p.utf8(6, row, 70) != std::string(70, ' ')) last = row - 3;
    return last;
  }
};

bool sameWindows(const WindowArray& a, const WindowArray& b) {
  for (int i = 0; i < WindowCount; ++i)
    if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
      return false;
  return true;
}

}  // namespace

TEST(Help, FirstPageInADoubleFrameOverABlueBody) {
  HelpRun run;
  EXPECT_EQ(run.p.attribute(2, 2), 0x1F);
  EXPECT_EQ(run.p.attribute(80, 24), 0x1F);
  EXPECT_EQ(run.p.utf8(5, 3, 1), "╔");
  EXPECT_EQ(run.p.utf8(76, 23, 1), "╝");
  EXPECT_EQ(run.p.attribute(5, 3), 0x70);
  // The first line starts at column 4 of the area and wraps to its column 1.
  EXPECT_EQ(run.p.utf8(6, 4, 20), "   Il faut découper ");
  EXPECT_EQ(run.p.utf8(6, 5, 10), " attribut,");
  EXPECT_EQ(run.p.utf8(6, 7, 29), "   Des renseignements sont de");
  EXPECT_EQ(run.p.utf8(6, 8, 10), "du groupe.");
  EXPECT_EQ(run.p.utf8(6, 21, 16), "   What a life !");
  EXPECT_EQ(run.p.attribute(40, 12), 0x70);
  EXPECT_EQ(run.usedRows(), 18);
}

TEST(Help, EveryPageFitsTheAreaWithItsLongLinesWrapped) {
  HelpRun run;
  struct PageCheck {
    int rows;
    int row;  // a row of the area and the text at its start
    std::string text;
  };
  const PageCheck pages[] = {
      {18, 16, "   Exemples:"},
      {18, 17, "   - VERBE INTRANSITIF (AVEC OU SANS COMPLEMENT CIRCONSTANCIEL) :"},
      {17, 5, "le sens du verbe."},
      {11, 11, "   Ainsi, ils ne feront pas l'objet d'une analyse séparée."},
  };
  for (int page = 0; page < 4; ++page) {
    const PageCheck& c = pages[page];
    EXPECT_EQ(run.usedRows(), c.rows) << "page " << page + 1 << "\n" << run.p.screen();
    EXPECT_EQ(run.p.utf8(6, c.row + 3, 70).substr(0, c.text.size()), c.text) << "page " << page + 1;
    if (page < 3) run.p.type("x");
  }
}

TEST(Help, EscapeOnTheFirstPageRestoresTheScreenAndTheWindows) {
  HelpRun run;
  run.p.type(KeyBytes::Escape);
  EXPECT_TRUE(run.p.ended());
  EXPECT_EQ(run.p.utf8(3, 6, 14), "under the help");
  EXPECT_EQ(run.p.attribute(2, 2), 0x0F);
  EXPECT_EQ(run.p.utf8(5, 3, 1), " ");
  EXPECT_TRUE(sameWindows(run.after, run.before));
}

TEST(Help, AnyKeyTurnsThePageAndTheKeyOnTheLastPageRestoresTheScreen) {
  HelpRun run;
  // An extended key is one key: its scan code does not turn a second page.
  run.p.type(KeyBytes::F1 + "a" + KeyBytes::Enter);
  EXPECT_FALSE(run.p.ended());
  EXPECT_EQ(run.usedRows(), 11);
  run.p.type(" ");
  EXPECT_TRUE(run.p.ended());
  EXPECT_EQ(run.p.utf8(3, 6, 14), "under the help");
  EXPECT_TRUE(sameWindows(run.after, run.before));
}
