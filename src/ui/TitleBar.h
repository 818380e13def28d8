#pragma once
// The title bar of every screen, row 1 in black on grey: the product's name at column
// 1, the screen's own fields, and the language edition ending in column 80.

#include <initializer_list>
#include <string>

#include "ui/WindowTable.h"

struct TitleField {
  std::string text;  // code page 437, beginning with its "║"
  int column;        // 1-based
};

// Clears the title bar and writes it; the fields are written in the order given.
void drawTitleBar(WindowTable& windowTable, std::initializer_list<TitleField> fields);
