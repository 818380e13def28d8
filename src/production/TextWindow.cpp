#include "production/TextWindow.h"

#include <cstring>

#include "state/Text.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"
#include "ui/WrapRule.h"

namespace {

using namespace Windows;

constexpr WindowArray ProductionWindows = {{
    {3, 7, 38, 13},                 // MenuBox
    {2, 3, 41, 22},                 // TextWindow
    DefaultLegendArea,              // LegendBox
    TitleBarArea,                   // TitleBar
    {MessageAreaLeft, 25, 80, 25},  // MessageLine
    {0, 4, 0, 4},                   // not used during production
    BodyArea,                       // WorkArea
    {44, 2, 80, 24},                // SidePanel
    {1, 2, 43, 24},                 // not used during production
    {46, 16, 58, 22},               // ChoiceBox
    {60, 0, 78, 0},                 // ScratchBox
}};

constexpr uint8_t UpperHalfBlock = 0xDF;
constexpr uint8_t FullBlock = 0xDB;
// The title of a mode follows the driver's "║ PRODUCTION " on the title bar.
constexpr int ModeTitleColumn = 38;
constexpr int ProductionMessageWidth = 65;

// Writes one cell at 1-based screen coordinates through the work area, which covers
// the whole body of the screen.
void putScreenCell(WindowTable& windowTable, int column, int row, uint8_t character, uint8_t attribute) {
  const WindowScope scope(windowTable, WorkArea);
  const Window& area = windowTable.windows[WorkArea];
  putCell(windowTable, character, attribute, column - area.left, row - area.top);
}

// Leading blanks go, and every run of blanks becomes one blank; a single final blank
// stays. Returns the new length.
std::size_t squeezeBlanks(char* text) {
  std::size_t from = 0;
  while (text[from] == ' ') ++from;
  std::size_t to = 0;
  for (; text[from] != '\0'; ++from) {
    if (text[from] == ' ' && text[from + 1] == ' ') continue;
    text[to++] = text[from];
  }
  text[to] = '\0';
  return to;
}

}  // namespace

void setProductionWindows(WindowTable& windowTable) { windowTable.windows = ProductionWindows; }

void drawTextWindow(WindowTable& windowTable) {
  clearWindow(windowTable, WorkArea, Colour::WhiteOnMagenta);
  clearWindow(windowTable, TextWindow, Colour::BlackOnGrey);
  for (int column = 3; column <= 42; ++column)
    putScreenCell(windowTable, column, 23, UpperHalfBlock, Colour::WhiteOnMagenta);
  for (int row = 4; row <= 22; ++row) putScreenCell(windowTable, 42, row, FullBlock, Colour::WhiteOnMagenta);
}

// Not the wrap rule but a layout written into the text, so that it can be shown 40
// cells to a row: filler blanks go before a word that would cross the row end. Unlike
// the wrap rule it never moves the first word, nor a word wider than the window.
void padSentence(WindowTable& windowTable, char* text, int window) {
  const int width = windowTable.windows[window].width();
  std::size_t length = squeezeBlanks(text);
  int column = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (column == width) column = 0;
    if (i > 0 && text[i - 1] == ' ') {
      const int word = wordLength(text + i);
      // A word wider than the window stays where it is: moving it would only leave an
      // empty row before the row ends cut it anyway.
      if (column + word > width && word <= width) {
        const std::size_t filler = static_cast<std::size_t>(width - column);
        std::memmove(text + i + filler, text + i, length - i + 1);
        std::memset(text + i, ' ', filler);
        length += filler;
        i += filler;
        column = 0;
      }
    }
    ++column;
  }
}

void typeText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t textAttribute,
              uint8_t trailAttribute) {
  const WindowScope scope(windowTable, window);
  // The wrap rule without printText's row limit: the modes make sure the text fits.
  WrapPosition at{windowTable.windows[window].width(), x - 1, y - 1};
  for (const char* p = text; *p != '\0'; ++p) {
    at.placeWordOf(p);
    putCell(windowTable, static_cast<uint8_t>(*p), textAttribute, at.column, at.row);
    at.advance();
    // The trail cell shows where the next character will come.
    putCell(windowTable, ' ', trailAttribute, at.column, at.row);
    windowTable.machine.pause(Pauses::TypedCharacter);
  }
  windowTable.printEndRow = static_cast<uint8_t>(at.row + 1);
  windowTable.printEndColumn = static_cast<uint8_t>(at.column + 1);
}

void showCapital(WindowTable& windowTable, const char* text, int row, uint8_t attribute) {
  const auto first = static_cast<uint8_t>(text[0]);
  if (sentenceCapital(first) == first) return;
  const WindowScope scope(windowTable, TextWindow);
  putCell(windowTable, sentenceCapital(first), attribute, 0, row - 1);
}

void showModeTitle(WindowTable& windowTable, const std::string& title) {
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  printText(windowTable, title, ModeTitleColumn, 1, TitleBar, Colour::BlackOnGrey);
}

void showProductionMessage(WindowTable& windowTable, const std::string& message) {
  flashMessageLine(windowTable);
  printText(windowTable, message, centredColumn(ProductionMessageWidth, static_cast<int>(message.size())), 1,
            MessageLine, Colour::BlackOnGrey);
}

void eraseProductionMessage(WindowTable& windowTable, const std::string& message) {
  eraseText(windowTable, message, centredColumn(ProductionMessageWidth, static_cast<int>(message.size())), 1,
            MessageLine, Colour::BlackOnGrey);
}
