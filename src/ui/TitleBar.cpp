#include "ui/TitleBar.h"

#include "platform/CodePage437.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {
constexpr int LanguageColumn = 70;
}  // namespace

void drawTitleBar(WindowTable& console, std::initializer_list<TitleField> fields) {
  static const std::string productName = cp437("║ VARILEXE");
  static const std::string language = cp437("║ ANGLAIS ║");
  clearWindow(console, Windows::TitleBar, Colour::BlackOnGrey);
  printText(console, productName, 1, 1, Windows::TitleBar, Colour::BlackOnGrey);
  for (const TitleField& field : fields)
    printText(console, field.text, field.column, 1, Windows::TitleBar, Colour::BlackOnGrey);
  printText(console, language, LanguageColumn, 1, Windows::TitleBar, Colour::BlackOnGrey);
}
