/*
 * Draws the two three-item menus of production and returns the user's pick. Each public function
 * fills a MenuScreen with its texts and hands it to runMenuScreen, which repaints the work area,
 * adds the legend and the help box, and lets chooseFromMenu run the choice. The help paragraphs
 * are stacked from the print position that each print leaves in the window table.
 */
#include "production/ProductionMenus.h"

#include <string>
#include <vector>

#include "production/ProductionLegend.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/Boxes.h"
#include "ui/Menu.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

// chooseFromMenu is given this count, not items.size(), so each MenuScreen must list exactly three
// items.
constexpr int ItemCount = 3;
// The frame stands one cell outside MenuBox (3, 7, 38, 13 in the production windows), so the two
// must change together.
constexpr int MenuFrameLeft = 2, MenuFrameTop = 6, MenuFrameRight = 39, MenuFrameBottom = 14;
constexpr int HeadingRow = 3;
constexpr int HeadingAreaWidth = 40;
constexpr int HelpLeft = 46, HelpRight = 78, HelpTop = 12;
constexpr int HelpParagraphColumn = 3;

struct MenuScreen {
  std::string heading;
  int helpBottom;  // last row inside the help box
  std::vector<std::string> paragraphs;
  std::vector<std::string> items;
};

// The entries one after another, each with its terminator, as the menu selector reads them.
std::string entryBlock(const std::vector<std::string>& items) {
  std::string block;
  // The added character is a real zero byte: items A and B give the four bytes A, 0, B, 0.
  for (const std::string& item : items) block += item + '\0';
  return block;
}

void drawHelpBox(Program& program, const MenuScreen& screen) {
  WindowTable& windowTable = program.windowTable;
  // In the scratch box for as long as it is drawn: group mode's value fields have it
  // back as they had it.
  const WindowBoundsScope box(windowTable, ScratchBox,
                              Window{HelpLeft, HelpTop, HelpRight, static_cast<uint16_t>(screen.helpBottom)});
  drawBox(windowTable, HelpLeft - 1, HelpTop - 1, HelpRight + 1, screen.helpBottom + 1, Colour::BlackOnGrey,
          BoxStyle::Single);
  clearWindow(windowTable, ScratchBox, Colour::BlackOnGrey);
  int row = 1;
  for (const std::string& paragraph : screen.paragraphs) {
    printText(windowTable, paragraph, HelpParagraphColumn, row, ScratchBox, Colour::BlackOnGrey);
    // Read straight after the print, since another print would move the end position. A paragraph
    // ending on row 4 puts the next on row 5, and a paragraph of one blank leaves an empty row.
    row = lastPrintedRow(program) + 1;
  }
}

uint8_t runMenuScreen(Program& program, const MenuScreen& screen, uint8_t initial) {
  WindowTable& windowTable = program.windowTable;
  clearWindow(windowTable, WorkArea, Colour::WhiteOnMagenta);
  drawBox(windowTable, MenuFrameLeft, MenuFrameTop, MenuFrameRight, MenuFrameBottom, Colour::BlackOnGrey,
          BoxStyle::Double);
  clearWindow(windowTable, MenuBox, Colour::BlackOnGrey);
  const int headingX = centredColumn(HeadingAreaWidth, static_cast<int>(screen.heading.size()));
  printText(windowTable, screen.heading, headingX, HeadingRow, WorkArea, Colour::WhiteOnMagenta);
  showProductionMenuLegend(program);
  drawHelpBox(program, screen);
  const std::string entries = entryBlock(screen.items);
  const MenuLayout layout{.window = MenuBox, .rowStep = 2, .firstRow = 2};
  return chooseFromMenu(windowTable, entries.data(), ItemCount, layout, initial);
}

}  // namespace

int lastPrintedRow(const Program& program) {
  const WindowTable& windowTable = program.windowTable;
  // With printEndRow 5, column 1 gives row 4 and column 7 gives row 5.
  return windowTable.printEndColumn == 1 ? windowTable.printEndRow - 1 : windowTable.printEndRow;
}

// The items must keep the order of ProductionMode, because the index is returned unchanged. The
// help text has rows 12 to 22, eleven lines.
uint8_t chooseProductionMode(Program& program, uint8_t initial) {
  const MenuScreen screen{
      cp437("Choix du mode de production :"),
      22,
      {cp437("Dans le PREMIER MODE, le texte est produit groupe de mots par groupe de mots (on a le choix du "
             "type de groupe qui va être affiché). Tout élément proposé peut être refusé."),
       cp437("Dans le SECOND MODE, des phrases sont proposées, que l'on accepte ou refuse."),
       cp437("En mode VARILEXE, un texte entier s'affichera.")},
      {" Au niveau des groupes de mots      ", " Phrase par phrase                  ",
       " VARILEXE                           "}};
  return runMenuScreen(program, screen, initial);
}

// Here the items must keep the order of EndChoice, and the help text has eight lines, rows 12 to
// 19.
uint8_t endOfTextMenu(Program& program, uint8_t initial) {
  const MenuScreen screen{
      cp437("Souhaitez-vous:"),
      19,
      {cp437("En modification de texte, vous pourrez corriger, supprimer ou intervertir des phrases, changer des "
             "mots de place."),
       " ", cp437("Attention, si vous choisissez l'option 'nouveau texte', le texte actuel sera perdu.")},
      {" Modifier votre texte               ", " Imprimer votre texte               ",
       " Ecrire un nouveau texte            "}};
  return runMenuScreen(program, screen, initial);
}
