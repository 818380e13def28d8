/*
 * Blanks the title bar, then writes the product name, the caller's fields and the language in that
 * order, so a later text overwrites an earlier one where they meet.
 */
#include "ui/TitleBar.h"

#include "platform/CodePage437.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {
// The language text has 11 characters and so fills columns 70 to 80.
constexpr int LanguageColumn = 70;
}  // namespace

void drawTitleBar(WindowTable& windowTable, std::initializer_list<TitleField> fields) {
  static const std::string productName = cp437("║ VARILEXE");
  static const std::string language = cp437("║ ANGLAIS ║");
  clearWindow(windowTable, Windows::TitleBar, Colour::BlackOnGrey);
  printText(windowTable, productName, 1, 1, Windows::TitleBar, Colour::BlackOnGrey);
  for (const TitleField& field : fields)
    printText(windowTable, field.text, field.column, 1, Windows::TitleBar, Colour::BlackOnGrey);
  printText(windowTable, language, LanguageColumn, 1, Windows::TitleBar, Colour::BlackOnGrey);
}
