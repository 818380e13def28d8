/*
 * Sets the legend window's rows from the number of entries, has the frame drawn around them, then
 * prints the header and the entries inside.
 */
#include "ui/Legend.h"

#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {
// The divider stands at the window's right - 7, which leaves columns right - 6 to right for the
// keys.
constexpr int KeyColumnWidth = 7;
}  // namespace

int legendKeyColumn(const WindowTable& windowTable) {
  return windowTable.windows[Windows::LegendBox].width() - (KeyColumnWidth - 1);
}

void drawLegend(WindowTable& windowTable, int top, std::span<const LegendEntry> entries, const LegendLook& look) {
  Window& legend = windowTable.windows[Windows::LegendBox];
  legend.top = static_cast<uint16_t>(top);
  // With top 5 and three entries, bottom is 9: header 5, separator 6, entries 7 to 9.
  legend.bottom = static_cast<uint16_t>(top + 1 + static_cast<int>(entries.size()));
  drawLegendFrame(windowTable);
  const int keyColumn = legendKeyColumn(windowTable);
  printText(windowTable, "POUR", 1, 1, Windows::LegendBox, look.headerAttribute);
  printText(windowTable, "PRESSER", keyColumn, 1, Windows::LegendBox, look.headerAttribute);
  int row = 3;
  for (const LegendEntry& entry : entries) {
    // A two-character key moves (7 - 2) / 2 = 2 columns right.
    const int shift =
        look.keys == KeyPlacement::Centred ? (KeyColumnWidth - static_cast<int>(entry.key.size())) / 2 : 0;
    printText(windowTable, entry.action, 1, row, Windows::LegendBox, Colour::CyanOnBlack);
    printText(windowTable, entry.key, keyColumn + shift, row, Windows::LegendBox, Colour::WhiteOnBlack);
    ++row;
  }
}
