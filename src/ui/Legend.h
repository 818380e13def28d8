#pragma once
// The command legend: the framed "POUR" / "PRESSER" table in window 2, the action
// labels from the window's first column, the key names in the key column, the seven
// columns right of the divider.

#include <cstdint>
#include <span>
#include <string>

#include "ui/WindowTable.h"

struct LegendEntry {
  std::string action;  // code page 437
  std::string key;
};

// Most screens write each key name from the key column's first column; some centre
// them in the key column's seven.
enum class KeyPlacement { FromKeyColumn, Centred };

struct LegendLook {
  uint8_t headerAttribute = Colour::CyanOnBlack;
  KeyPlacement keys = KeyPlacement::FromKeyColumn;
};

// 1-based column of the legend window where the key column starts.
int legendKeyColumn(const WindowTable& windowTable);
// Gives window 2 the rows from top for a header, its separator and one row per entry,
// draws its frame and writes the table. The window's columns are the caller's.
void drawLegend(WindowTable& windowTable, int top, std::span<const LegendEntry> entries, const LegendLook& look = {});
