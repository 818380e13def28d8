#include "ui/Prompts.h"

#include "ui/Boxes.h"
#include "ui/Help.h"
#include "ui/KeyReader.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

void drawLegendFrame(WindowTable& console) {
  const Window w = console.windows[Windows::LegendBox];
  drawBox(console, w.left - 1, w.top - 1, w.right + 1, w.bottom + 1, Colour::WhiteOnBlack, BoxStyle::Single);
  clearWindow(console, Windows::LegendBox, Colour::WhiteOnBlack);
  drawHorizontalLine(console, w.left - 1, w.right + 1, w.top + 1, LineKind::Single, Colour::WhiteOnBlack);
  drawVerticalLine(console, w.right - 7, w.top - 1, w.bottom + 1, LineKind::Single, Colour::WhiteOnBlack);
}

void flashMessageLine(WindowTable& console) {
  for (int i = 0; i < 3; ++i) {
    clearWindow(console, Windows::MessageLine, Colour::WhiteOnBlack);
    console.machine.pause(Pauses::FlashStep);
    clearWindow(console, Windows::MessageLine, Colour::BlackOnGrey);
    console.machine.pause(Pauses::FlashStep);
  }
}

Answer askYesNo(WindowTable& console, HelpKey f1) {
  for (;;) {
    const Key key = readKey(console);
    if (key == Key::F1) {
      if (f1 == HelpKey::ShowsHelp) showHelp(console);
      continue;
    }
    if (key == Key::Escape) return Answer::Escape;
    if (key == Key::character('o') || key == Key::character('O')) return Answer::Yes;
    if (key == Key::character('n') || key == Key::character('N')) return Answer::No;
  }
}
