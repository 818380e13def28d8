#include "production/ProductionLegend.h"

#include <string>

#include "Program.h"
#include "production/TextWindow.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

constexpr char UpArrow = 0x18, DownArrow = 0x19, RightArrow = 0x1A, LeftArrow = 0x1B;
constexpr int LegendTop = 4, LegendBottom = 8;
constexpr int KeyColumn = 28, KeyColumnWidth = 7;

// The guillemets that frame a field label become the arrows that move through the field.
void putFieldArrows(std::string& label) {
  if (label.size() < 13) return;
  label[0] = LeftArrow;
  label[12] = RightArrow;
}

}  // namespace

void setProductionLabels(Program& program) {
  ProductionState& production = program.production;
  production.moveKeyLabel = std::string{UpArrow, ' ', ' ', DownArrow};
  putFieldArrows(production.categoryLabel);
  putFieldArrows(production.keywordLabel);
}

void showProductionMenuLegend(Program& program) {
  Console& console = program.console;
  Window& legend = console.windows[Windows::LegendBox];
  legend.top = LegendTop;
  legend.bottom = LegendBottom;
  drawLegendFrame(console);
  printText(console, "POUR", 1, 1, Windows::LegendBox, Colour::CyanOnBlack);
  printText(console, "PRESSER", KeyColumn, 1, Windows::LegendBox, Colour::CyanOnBlack);
  const std::string actions[] = {cp437("Choisir une option"), cp437("Revenir choix précédent"),
                                 cp437("Se positionner sur option")};
  const std::string keys[] = {"ENTREE", "ESC", program.production.moveKeyLabel};
  for (int i = 0; i < 3; ++i) {
    const int row = 3 + i;
    const int keyX = KeyColumn + (KeyColumnWidth - static_cast<int>(keys[i].size())) / 2;
    printText(console, actions[i], 1, row, Windows::LegendBox, Colour::CyanOnBlack);
    printText(console, keys[i], keyX, row, Windows::LegendBox, Colour::WhiteOnBlack);
  }
}
