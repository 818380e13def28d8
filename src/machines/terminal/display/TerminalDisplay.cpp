/*
 * Turns display memory into curses cells and sends them to the terminal, or puts up a notice when
 * the window is too small. Each show() first picks between the two, then updates curses, and only
 * after doupdate() writes the cursor style and the pending bytes. The copy of sent cells counts
 * only while sentIsValid_ holds; a resize or the notice clears it, which forces a full redraw.
 */
#include "machines/terminal/display/TerminalDisplay.h"

#include <curses.h>

#include "machines/terminal/session/TerminalOutput.h"
#include "machines/terminal/session/TerminalSignals.h"

namespace {

const wchar_t TooSmallNotice[] = L"Agrandissez le terminal à 80 x 25 au moins\nCtrl+C ou Ctrl+Q pour quitter";

// The benchmark's comparison build sends every cell on every update.
#ifdef VARILEXE_FULL_REPAINT
constexpr bool FullRepaint = true;
#else
constexpr bool FullRepaint = false;
#endif

// Every glyph is a picture or a printable character: no control byte reaches the terminal.
void sendCell(int row, int column, const TerminalGlyphs::Glyph& glyph, const TerminalColours::CursesStyle& style) {
  if (glyph.lineDrawing) {
    mvwaddch(stdscr, row, column, NCURSES_ACS(glyph.character) | style.attributes | COLOR_PAIR(style.pair));
    return;
  }
  const wchar_t text[2] = {glyph.character, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, style.attributes, style.pair, nullptr);
  mvwadd_wch(stdscr, row, column, &cell);
}

}  // namespace

void TerminalDisplay::show(const uint8_t* memory, CursorPosition cursor, CursorLook look) {
  TerminalSignals::OutputInProgress sending;
  if (!terminalFits()) {
    if (!noticeShown_) showNotice();
    // Needed on this path too: the request for a larger window is wanted just while the notice is
    // up.
    sendPending();  // curses flushed at the end of its last update
    return;
  }
  if (noticeShown_ || !sentIsValid_) {
    werase(stdscr);
    noticeShown_ = false;
  }
  sendChangedCells(memory);
  if (FullRepaint) redrawwin(stdscr);  // curses forgets what the terminal shows
  // Comes after the cells, since adding them moves the curses cursor. The position counts from 1
  // and curses from 0, so row 1, column 1 becomes 0, 0.
  cursor_.show(look, cursor.row - 1, cursor.column - 1);
  wnoutrefresh(stdscr);
  doupdate();
  cursor_.sendStyle();
  sendPending();
}

void TerminalDisplay::resized() {
  sentIsValid_ = false;
  noticeShown_ = false;
  cursor_.forget();
  clearok(curscr, TRUE);  // the terminal may have moved its contents about
}

bool TerminalDisplay::terminalFits() { return LINES >= ScreenRows && COLS >= ScreenColumns; }

void TerminalDisplay::showNotice() {
  werase(stdscr);
  mvwaddwstr(stdscr, 0, 0, TooSmallNotice);
  cursor_.show(CursorLook::Hidden, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
  cursor_.sendStyle();
  noticeShown_ = true;
  sentIsValid_ = false;
}

void TerminalDisplay::sendPending() {
  if (pending_.empty()) return;
  sendToTerminal(pending_);
  pending_.clear();
}

void TerminalDisplay::sendChangedCells(const uint8_t* memory) {
  for (int offset = 0; offset < DisplayBytes; offset += 2) {
    const uint8_t character = memory[offset];
    const uint8_t attribute = memory[offset + 1];
    if (sentIsValid_ && sent_[offset] == character && sent_[offset + 1] == attribute) continue;
    // Two bytes make a cell, character first: offset 162 is cell 81, so row 1, column 1 on the
    // 80-column screen.
    const int cell = offset / 2;
    sendCell(cell / ScreenColumns, cell % ScreenColumns, glyphs_.of(character), colours_.styleOf(attribute));
    sent_[offset] = character;
    sent_[offset + 1] = attribute;
  }
  sentIsValid_ = true;
}
