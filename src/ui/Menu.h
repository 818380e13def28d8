#pragma once
// A vertical menu chosen with the arrows and Enter; the selected entry is a bright bar.

#include <cstdint>

#include "ui/Help.h"
#include "ui/WindowTable.h"

// Where and how a menu's entries are drawn.
struct MenuLayout {
  int window = 0;
  bool centred = false;  // each entry centred in the window, else from its first column
  int rowStep = 1;       // window rows from one entry to the next
  int firstRow = 1;      // window row of the first entry
  HelpKey f1 = HelpKey::Ignored;
};

// What chooseFromMenu gives back for Escape (or for a menu without entries).
constexpr uint8_t MenuEscaped = 255;

// entries: count zero-terminated texts stored one after another, padded to one width.
// Returns the chosen index, or MenuEscaped.
uint8_t chooseFromMenu(WindowTable& windowTable, const char* entries, uint8_t count, const MenuLayout& layout,
                       uint8_t initialSelection);
