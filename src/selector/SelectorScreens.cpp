/*
 * Paints the selector's screens through the window table, in code page 437 text. The legend, the
 * question, the symbol table, the drive box and the name box all borrow the one LegendBox slot, so
 * each drawing step sets its bounds before printing, and the last one set stays in force for the
 * caller. The listing goes to the window the caller names, whose bounds must already be set, since
 * its frame is computed from them. When the list changes, clearListing has to come before
 * drawListing, which paints only the cells that have an entry.
 */
#include "selector/SelectorScreens.h"

#include <array>

#include "platform/CodePage437.h"
#include "ui/Boxes.h"
#include "ui/Legend.h"
#include "ui/ProgramKeys.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace SelectorText {
// These constants get external linkage from the extern declarations in the header; without that
// include, const would keep them private to this file.
const std::string InvalidDrive = cp437("unité de disque non valide (ENTREE)");
const std::string ExistingBase = cp437("base de mots déja existante (ENTREE)");
const std::string ChooseFile = cp437("Choisissez le fichier sur lequel vous souhaitez travailler");
}  // namespace SelectorText

namespace {

struct SymbolEntry {
  std::string symbol;
  std::string meaning;
};

const std::string ChooseDrive = cp437("Choisissez le lecteur sur lequel vous souhaitez lire votre base de mots :");
const std::string NoBase = cp437("Aucune base de mots sur la disquette");
const std::string TypeName = cp437("Tapez le nom de la base de mots:");

// The codes 0x18 and 0x19 are the up and down arrows of code page 437.
const std::array<LegendEntry, 3> DriveLegend{{
    {cp437("Choisir lecteur"), legendKeys({Key::Enter})},
    {cp437("Quitter        "), " " + legendKeys({Key::Escape})},
    {cp437("Positionnement "), std::string("  \x18  \x19")},
}};
const std::array<LegendEntry, 3> FileLegend{{
    {cp437("Choisir fichier"), legendKeys({Key::Enter})},
    {cp437("Choix précédent"), " " + legendKeys({Key::Escape})},
    {cp437("Se déplacer"), legendKeys({Key::Up, Key::Down, Key::Right, Key::Left})},
}};
const std::array<SymbolEntry, 3> Symbols{{
    {cp437(" «"), cp437("répertoire précédent")},
    {cp437(" »"), cp437("répertoire suivant")},
    {"[ ]", cp437("créer nouvelle base")},
}};

constexpr Window LegendArea{54, 4, 79, 8};
// 48 columns wide, less than the length of ChooseDrive, so the question runs on to a second row.
constexpr Window QuestionArea{3, 5, 50, 7};
constexpr Window DriveBox{19, 8, 33, 17};
constexpr Window SymbolBox{53, 13, 80, 17};
constexpr int SymbolDivider = 58;
// The inside is 32 columns wide, exactly the length of TypeName; a longer prompt would no longer
// fit on one row.
constexpr Window NewNameBox{9, 10, 42, 15};
constexpr int MeaningColumn = 6;
constexpr int NoBaseRow = 19, NoBaseColumn = 7;
// The list has 19 rows of cells, so row 20 falls on the bottom edge of the frame around it.
constexpr int PathRow = 20, PathAreaWidth = 50;
// Between the corners of the box's bottom edge.
constexpr std::size_t PathRoom = 49;
constexpr int CellWidth = 12, GridColumns = 4;

// The area within a box's frame: DriveBox {19, 8, 33, 17} gives {20, 9, 32, 16}. The casts are
// needed because braces refuse to narrow the int results.
Window inside(const Window& box) {
  return {static_cast<uint16_t>(box.left + 1), static_cast<uint16_t>(box.top + 1), static_cast<uint16_t>(box.right - 1),
          static_cast<uint16_t>(box.bottom - 1)};
}

// The selector's legends stand further right than the others and show their header
// in white.
void drawSelectorLegend(WindowTable& windowTable, const std::array<LegendEntry, 3>& entries) {
  // The slot keeps these bounds after the return, so a caller that prints elsewhere through it
  // must set it again.
  windowTable.windows[Windows::LegendBox] = LegendArea;
  drawLegend(windowTable, LegendArea.top, entries, {Colour::WhiteOnBlack, KeyPlacement::FromKeyColumn});
}

void drawSymbolBox(WindowTable& windowTable) {
  drawBox(windowTable, SymbolBox.left, SymbolBox.top, SymbolBox.right, SymbolBox.bottom, Colour::WhiteOnBlack,
          BoxStyle::Single);
  windowTable.windows[Windows::LegendBox] = inside(SymbolBox);
  clearWindow(windowTable, Windows::LegendBox, Colour::WhiteOnBlack);
  // Drawn after the clearing, which would otherwise wipe the part of the divider inside the box.
  drawVerticalLine(windowTable, SymbolDivider, SymbolBox.top, SymbolBox.bottom, LineKind::Single, Colour::WhiteOnBlack);
  for (std::size_t i = 0; i < Symbols.size(); ++i) {
    // The inside of the box has three rows, one for each symbol. MeaningColumn puts the meaning in
    // screen column 59, just right of the divider in column 58.
    const int row = 1 + static_cast<int>(i);
    printText(windowTable, Symbols[i].symbol, 1, row, Windows::LegendBox, Colour::WhiteOnBlack);
    printText(windowTable, Symbols[i].meaning, MeaningColumn, row, Windows::LegendBox, Colour::CyanOnBlack);
  }
}

// The frame lies one cell outside the area on each side, so it covers none of the window's own
// cells.
void drawBoxAround(WindowTable& windowTable, const Window& area, uint8_t attribute) {
  drawBox(windowTable, area.left - 1, area.top - 1, area.right + 1, area.bottom + 1, attribute, BoxStyle::Double);
}

// A path too long for the edge keeps its end, the part the user walked into, behind
// "..." so that the corners stay whole.
std::string pathForEdge(const std::string& path) {
  if (path.size() <= PathRoom) return path;
  // A path of 60 characters loses its first 14: "..." and the last 46 make up the 49 of PathRoom.
  return "..." + path.substr(path.size() - (PathRoom - 3));
}

// Writes over the frame's bottom edge, so the frame has to be drawn first.
void drawPath(WindowTable& windowTable, const std::string& path, int listWindow) {
  const std::string shown = pathForEdge(path);
  const int x = centredColumn(PathAreaWidth, static_cast<int>(shown.size()));
  printText(windowTable, shown, x, PathRow, listWindow, Colour::BlackOnGrey);
}

}  // namespace

void drawDriveScreen(WindowTable& windowTable) {
  clearWindow(windowTable, Windows::WorkArea, Colour::WhiteOnBlack);
  drawSelectorLegend(windowTable, DriveLegend);
  windowTable.windows[Windows::LegendBox] = QuestionArea;
  printText(windowTable, ChooseDrive, 1, 1, Windows::LegendBox, Colour::CyanOnBlack);
  drawBox(windowTable, DriveBox.left, DriveBox.top, DriveBox.right, DriveBox.bottom, Colour::BlackOnGrey,
          BoxStyle::Double);
  // From here on the slot means the inside of the drive box; the question must be printed before
  // this.
  windowTable.windows[Windows::LegendBox] = inside(DriveBox);
  clearWindow(windowTable, Windows::LegendBox, Colour::BlackOnGrey);
}

void drawFileScreen(WindowTable& windowTable, int listWindow) {
  drawBoxAround(windowTable, windowTable.windows[listWindow], Colour::BlackOnGrey);
  drawSelectorLegend(windowTable, FileLegend);
  drawSymbolBox(windowTable);
  // The frame's longer prompt would show at both ends of this one.
  clearWindow(windowTable, Windows::MessageLine, Colour::BlackOnGrey);
  writeMessage(windowTable, SelectorText::ChooseFile, MessageColumn::ChooseFileOnEntry);
}

// Leaves the window without entries. The notice depends on files alone, so it can stand in the
// last row while directories are listed above it.
void clearListing(WindowTable& windowTable, const FileList& list, int listWindow) {
  clearWindow(windowTable, listWindow, Colour::BlackOnGrey);
  if (list.hasFiles())
    eraseText(windowTable, NoBase, NoBaseColumn, NoBaseRow, listWindow, Colour::BlackOnGrey);
  else
    printText(windowTable, NoBase, NoBaseColumn, NoBaseRow, listWindow, Colour::BlackOnGrey);
}

void drawListing(WindowTable& windowTable, const FileList& list, int selection, int listWindow) {
  // Redrawing the frame also renews its bottom edge, so nothing remains there of a longer path
  // shown before.
  drawBoxAround(windowTable, windowTable.windows[listWindow], Colour::BlackOnGrey);
  drawPath(windowTable, list.path, listWindow);
  // Entries fill the grid row by row: k = 6 goes to column 25 of row 2. A selection that matches
  // no index leaves every entry unhighlighted.
  for (int k = 0; k < list.count(); ++k) {
    const uint8_t attribute = k == selection ? Colour::WhiteOnBlack : Colour::BlackOnGrey;
    printText(windowTable, entryLabel(list.entries[k]), 1 + CellWidth * (k % GridColumns), 1 + k / GridColumns,
              listWindow, attribute);
  }
}

void drawNewNameBox(WindowTable& windowTable) {
  // The slot is left on the inside of this box, with the prompt in its first row and three blank
  // rows under it.
  windowTable.windows[Windows::LegendBox] = inside(NewNameBox);
  clearWindow(windowTable, Windows::LegendBox, Colour::WhiteOnBlack);
  drawBox(windowTable, NewNameBox.left, NewNameBox.top, NewNameBox.right, NewNameBox.bottom, Colour::WhiteOnBlack,
          BoxStyle::Double);
  printText(windowTable, TypeName, 1, 1, Windows::LegendBox, Colour::CyanOnBlack);
}

// Clears nothing first: a shorter text leaves the ends of a longer one visible unless the caller
// clears the message line, as drawFileScreen does.
void writeMessage(WindowTable& windowTable, const std::string& text, int column) {
  printText(windowTable, text, column, 1, Windows::MessageLine, Colour::BlackOnGrey);
}
