#include "selector/SelectorScreens.h"

#include <array>

#include "platform/CodePage437.h"
#include "ui/Boxes.h"
#include "ui/Legend.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace SelectorText {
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

const std::array<LegendEntry, 3> DriveLegend{{
    {cp437("Choisir lecteur"), "ENTREE"},
    {cp437("Quitter        "), " ESC"},
    {cp437("Positionnement "), std::string("  \x18  \x19")},
}};
const std::array<LegendEntry, 3> FileLegend{{
    {cp437("Choisir fichier"), "ENTREE"},
    {cp437("Choix précédent"), " ESC"},
    {cp437("Se déplacer"), std::string("\x18 \x19 \x1A \x1B")},
}};
const std::array<SymbolEntry, 3> Symbols{{
    {cp437(" «"), cp437("répertoire précédent")},
    {cp437(" »"), cp437("répertoire suivant")},
    {"[ ]", cp437("créer nouvelle base")},
}};

constexpr Window LegendArea{54, 4, 79, 8};
constexpr Window QuestionArea{3, 5, 50, 7};
constexpr Window DriveBox{19, 8, 33, 17};
constexpr Window SymbolBox{53, 13, 80, 17};
constexpr int SymbolDivider = 58;
constexpr Window NewNameBox{9, 10, 42, 15};
constexpr int MeaningColumn = 6;
constexpr int NoBaseRow = 19, NoBaseColumn = 7;
constexpr int PathRow = 20, PathAreaWidth = 50;
// Between the corners of the box's bottom edge.
constexpr std::size_t PathRoom = 49;
constexpr int CellWidth = 12, GridColumns = 4;

Window inside(const Window& box) {
  return {static_cast<uint16_t>(box.left + 1), static_cast<uint16_t>(box.top + 1), static_cast<uint16_t>(box.right - 1),
          static_cast<uint16_t>(box.bottom - 1)};
}

// The selector's legends stand further right than the others and show their header
// in white.
void drawSelectorLegend(WindowTable& console, const std::array<LegendEntry, 3>& entries) {
  console.windows[Windows::LegendBox] = LegendArea;
  drawLegend(console, LegendArea.top, entries, {Colour::WhiteOnBlack, KeyPlacement::FromKeyColumn});
}

void drawSymbolBox(WindowTable& console) {
  drawBox(console, SymbolBox.left, SymbolBox.top, SymbolBox.right, SymbolBox.bottom, Colour::WhiteOnBlack,
          BoxStyle::Single);
  console.windows[Windows::LegendBox] = inside(SymbolBox);
  clearWindow(console, Windows::LegendBox, Colour::WhiteOnBlack);
  drawVerticalLine(console, SymbolDivider, SymbolBox.top, SymbolBox.bottom, LineKind::Single, Colour::WhiteOnBlack);
  for (std::size_t i = 0; i < Symbols.size(); ++i) {
    const int row = 1 + static_cast<int>(i);
    printText(console, Symbols[i].symbol, 1, row, Windows::LegendBox, Colour::WhiteOnBlack);
    printText(console, Symbols[i].meaning, MeaningColumn, row, Windows::LegendBox, Colour::CyanOnBlack);
  }
}

void drawBoxAround(WindowTable& console, const Window& area, uint8_t attribute) {
  drawBox(console, area.left - 1, area.top - 1, area.right + 1, area.bottom + 1, attribute, BoxStyle::Double);
}

// A path too long for the edge keeps its end, the part the user walked into, behind
// "..." so that the corners stay whole.
std::string pathForEdge(const std::string& path) {
  if (path.size() <= PathRoom) return path;
  return "..." + path.substr(path.size() - (PathRoom - 3));
}

void drawPath(WindowTable& console, const std::string& path, int listWindow) {
  const std::string shown = pathForEdge(path);
  const int x = centredColumn(PathAreaWidth, static_cast<int>(shown.size()));
  printText(console, shown, x, PathRow, listWindow, Colour::BlackOnGrey);
}

}  // namespace

void drawDriveScreen(WindowTable& console) {
  clearWindow(console, Windows::WorkArea, Colour::WhiteOnBlack);
  drawSelectorLegend(console, DriveLegend);
  console.windows[Windows::LegendBox] = QuestionArea;
  printText(console, ChooseDrive, 1, 1, Windows::LegendBox, Colour::CyanOnBlack);
  drawBox(console, DriveBox.left, DriveBox.top, DriveBox.right, DriveBox.bottom, Colour::BlackOnGrey, BoxStyle::Double);
  console.windows[Windows::LegendBox] = inside(DriveBox);
  clearWindow(console, Windows::LegendBox, Colour::BlackOnGrey);
}

void drawFileScreen(WindowTable& console, int listWindow) {
  drawBoxAround(console, console.windows[listWindow], Colour::BlackOnGrey);
  drawSelectorLegend(console, FileLegend);
  drawSymbolBox(console);
  // The frame's longer prompt would show at both ends of this one.
  clearWindow(console, Windows::MessageLine, Colour::BlackOnGrey);
  writeMessage(console, SelectorText::ChooseFile, MessageColumn::ChooseFileOnEntry);
}

void clearListing(WindowTable& console, const FileList& list, int listWindow) {
  clearWindow(console, listWindow, Colour::BlackOnGrey);
  if (list.hasFiles())
    eraseText(console, NoBase, NoBaseColumn, NoBaseRow, listWindow, Colour::BlackOnGrey);
  else
    printText(console, NoBase, NoBaseColumn, NoBaseRow, listWindow, Colour::BlackOnGrey);
}

void drawListing(WindowTable& console, const FileList& list, int selection, int listWindow) {
  drawBoxAround(console, console.windows[listWindow], Colour::BlackOnGrey);
  drawPath(console, list.path, listWindow);
  for (int k = 0; k < list.count(); ++k) {
    const uint8_t attribute = k == selection ? Colour::WhiteOnBlack : Colour::BlackOnGrey;
    printText(console, entryLabel(list.entries[k]), 1 + CellWidth * (k % GridColumns), 1 + k / GridColumns, listWindow,
              attribute);
  }
}

void drawNewNameBox(WindowTable& console) {
  console.windows[Windows::LegendBox] = inside(NewNameBox);
  clearWindow(console, Windows::LegendBox, Colour::WhiteOnBlack);
  drawBox(console, NewNameBox.left, NewNameBox.top, NewNameBox.right, NewNameBox.bottom, Colour::WhiteOnBlack,
          BoxStyle::Double);
  printText(console, TypeName, 1, 1, Windows::LegendBox, Colour::CyanOnBlack);
}

void writeMessage(WindowTable& console, const std::string& text, int column) {
  printText(console, text, column, 1, Windows::MessageLine, Colour::BlackOnGrey);
}
