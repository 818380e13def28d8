/*
 * Puts arrow glyphs into the labels held in program.production and draws the key legend of the
 * production menus. The legend takes its up and down arrows from what setProductionLabels stored,
 * so that call has to come before showProductionMenuLegend.
 */
#include "production/ProductionLegend.h"

#include <string>

#include "state/Program.h"
#include "ui/Legend.h"
#include "ui/ProgramKeys.h"

namespace {

constexpr char UpArrow = 0x18, DownArrow = 0x19, RightArrow = 0x1A, LeftArrow = 0x1B;
constexpr int LegendTop = 4;

// The guillemets that frame a field label become the arrows that move through the field.
void putFieldArrows(std::string& label) {
  // Index 12 is the last one written, so a shorter label stays as it is.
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
  const LegendEntry entries[] = {{cp437("Choisir une option"), legendKeys({Key::Enter})},
                                 {cp437("Revenir choix précédent"), legendKeys({Key::Escape})},
                                 {cp437("Se positionner sur option"), program.production.moveKeyLabel}};
  drawLegend(program.windowTable, LegendTop, entries, {Colour::CyanOnBlack, KeyPlacement::Centred});
}
