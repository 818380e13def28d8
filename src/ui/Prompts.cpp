/*
 * Draws the legend's frame, flashes the message line and reads keys until one of them answers a
 * yes/no question.
 */
#include "ui/Prompts.h"

#include "ui/Boxes.h"
#include "ui/Help.h"
#include "ui/KeyReader.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

void drawLegendFrame(WindowTable& windowTable) {
  const Window w = windowTable.windows[Windows::LegendBox];
  drawBox(windowTable, w.left - 1, w.top - 1, w.right + 1, w.bottom + 1, Colour::WhiteOnBlack, BoxStyle::Single);
  clearWindow(windowTable, Windows::LegendBox, Colour::WhiteOnBlack);
  // The separator and the divider run through the window's inside, so they must be drawn after the
  // clearing, which would blank them.
  drawHorizontalLine(windowTable, w.left - 1, w.right + 1, w.top + 1, LineKind::Single, Colour::WhiteOnBlack);
  drawVerticalLine(windowTable, w.right - 7, w.top - 1, w.bottom + 1, LineKind::Single, Colour::WhiteOnBlack);
}

void flashMessageLine(WindowTable& windowTable) {
  // The caller is held for six FlashStep pauses, two in each round.
  for (int i = 0; i < 3; ++i) {
    clearWindow(windowTable, Windows::MessageLine, Colour::WhiteOnBlack);
    windowTable.machine.pause(Pauses::FlashStep);
    clearWindow(windowTable, Windows::MessageLine, Colour::BlackOnGrey);
    windowTable.machine.pause(Pauses::FlashStep);
  }
}

Answer askYesNo(WindowTable& windowTable, HelpKey f1) {
  for (;;) {
    const Key key = readKey(windowTable);
    if (key == Key::F1) {
      if (f1 == HelpKey::ShowsHelp) showHelp(windowTable);
      // F1 is no answer: the next key is read whether or not the pages were shown.
      continue;
    }
    if (key == Key::Escape) return Answer::Escape;
    if (key == Key::character('o') || key == Key::character('O')) return Answer::Yes;
    if (key == Key::character('n') || key == Key::character('N')) return Answer::No;
  }
}
