#include "ui/Menu.h"

#include <cstring>

#include "ui/Help.h"
#include "ui/KeyReader.h"
#include "ui/Screen.h"

namespace {

void drawEntries(WindowTable& windowTable, const char* entries, int count, const MenuLayout& layout, int selection) {
  const int width = windowTable.windows[layout.window].width();
  // The entries lie one after another, each after the terminator of the one before.
  const char* entry = entries;
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(std::strlen(entry));
    const int x = layout.centred ? centredColumn(width, length) : 1;
    const uint8_t attribute = i == selection ? Colour::WhiteOnBlack : Colour::BlackOnGrey;
    printText(windowTable, entry, x, layout.firstRow + i * layout.rowStep, layout.window, attribute);
    entry += length + 1;
  }
}

}  // namespace

uint8_t chooseFromMenu(WindowTable& windowTable, const char* entries, uint8_t count, const MenuLayout& layout,
                       uint8_t initialSelection) {
  if (count == 0) return MenuEscaped;  // nothing to choose from
  int selection = initialSelection < count ? initialSelection : 0;
  for (;;) {
    drawEntries(windowTable, entries, count, layout, selection);
    Key key = readKey(windowTable);
    // F1 neither redraws nor moves the bar, so the loop reads again at once.
    while (key == Key::F1) {
      if (layout.f1 == HelpKey::ShowsHelp) showHelp(windowTable);
      key = readKey(windowTable);
    }
    if (key == Key::Escape) return MenuEscaped;
    if (key == Key::Enter) return static_cast<uint8_t>(selection);
    if (key == Key::Down || key == Key::character(' ')) selection = (selection + 1) % count;
    if (key == Key::Up || key == Key::Backspace) selection = (selection + count - 1) % count;
  }
}
