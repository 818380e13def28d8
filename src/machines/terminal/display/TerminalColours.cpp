#include "machines/terminal/display/TerminalColours.h"

namespace {

// PC colours count blue as bit 0 and red as bit 2; ANSI colours the other way round.
short ansiColourOf(int pcColour) {
  const int green = pcColour & 0x2;
  const int blue = (pcColour & 0x1) << 2;
  const int red = (pcColour & 0x4) >> 2;
  return static_cast<short>(red | green | blue);
}

}  // namespace

TerminalLook terminalLookOf(uint8_t attribute, int colours) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;  // bit 7 is blink, shown as steady
  const bool bright = (foreground & 0x08) != 0;
  TerminalLook look;
  if (colours < 8) {
    look.bold = bright;
    look.reverse = background != 0;
    return look;
  }
  look.foreground = ansiColourOf(foreground & 0x07);
  look.background = ansiColourOf(background);
  if (colours >= 16)
    look.foreground = static_cast<short>(look.foreground + (bright ? 8 : 0));
  else
    look.bold = bright;
  return look;
}

TerminalColours::TerminalColours() {
  if (has_colors() && start_color() == OK) {
    colours_ = COLORS;
    // curses puts the terminal back to pair 0 after every update. As the terminal's own
    // colours that costs a plain reset; as white on black it costs two colour changes
    // more on every update, and the typing pauses make one update per letter.
    use_default_colors();
  }
}

TerminalColours::CursesStyle TerminalColours::styleOf(uint8_t attribute) {
  const TerminalLook look = terminalLookOf(attribute, colours_);
  CursesStyle style;
  if (look.bold) style.attributes |= A_BOLD;
  if (look.reverse) style.attributes |= A_REVERSE;
  if (look.foreground >= 0) style.pair = pairFor(look);
  return style;
}

// Pairs run out only on terminals with very few; such cells keep the terminal's colours.
short TerminalColours::pairFor(const TerminalLook& look) {
  short& pair = pairs_[look.foreground * 8 + look.background];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_pair(static_cast<short>(nextPair_), look.foreground, look.background) == OK)
      pair = static_cast<short>(nextPair_++);
  }
  return pair;
}
