"""The terminal's side of the benchmark: an 80 x 25 screen that takes the program's bytes
as xterm would and counts the cells whose look changed.

pyte parses the bytes. Its screen differs from xterm in what ncurses relies on when it
talks to an xterm-256color terminal, so these are done here as xterm does them:
- erasing, scrolling and inserting fill with the current background colour (bce), and
  clearing the display reaches cells that were never written;
- REP (CSI n b) repeats the last character, SU and SD (CSI n S, CSI n T) scroll the
  scrolling region;
- the bright colours 90-97 and 100-107 are colours of their own (pyte turns them into
  bold plus the normal colour, which a later plain colour leaves bold).
A cell counts as changed when what it shows differs from before the chunk of output
that touched it: its character and colours, bold and reverse applied; a blank shows
only its background.
"""

import pyte
from pyte import graphics
from pyte.screens import Margins, StaticDefaultDict

COLUMNS = 80
ROWS = 25

_COLOUR_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
_BRIGHT_FOREGROUND = {90 + i: "bright" + name for i, name in enumerate(_COLOUR_NAMES)}
_BRIGHT_BACKGROUND = {100 + i: "bright" + name for i, name in enumerate(_COLOUR_NAMES)}


def colour_index(name):
    """The 0-15 terminal colour of a pyte colour name, None for the terminal's default."""
    if name == "default":
        return None
    if name.startswith("bright") and name[6:] in _COLOUR_NAMES:
        return 8 + _COLOUR_NAMES.index(name[6:])
    if name in _COLOUR_NAMES:
        return _COLOUR_NAMES.index(name)
    if name in graphics.FG_BG_256:
        return graphics.FG_BG_256.index(name)
    return None


class XtermScreen(pyte.Screen):
    def __init__(self):
        super().__init__(COLUMNS, ROWS)
        self._last_drawn = " "

    # Blanks as xterm makes them: the current background colour and nothing else.
    def _blank(self):
        return self.default_char._replace(fg=self.cursor.attrs.fg, bg=self.cursor.attrs.bg)

    def _blank_line(self):
        return StaticDefaultDict(self._blank())

    def _region(self):
        return self.margins or Margins(0, self.lines - 1)

    def draw(self, data):
        super().draw(data)
        if data:
            self._last_drawn = data[-1]

    def repeat_last_character(self, count=1, **_private):
        self.draw(self._last_drawn * max(count, 1))

    def erase_in_line(self, how=0, private=False):
        self.dirty.add(self.cursor.y)
        x = min(self.cursor.x, self.columns - 1)
        interval = {0: range(x, self.columns), 1: range(x + 1)}.get(how, range(self.columns))
        line = self.buffer[self.cursor.y]
        blank = self._blank()
        for column in interval:
            line[column] = blank

    def erase_in_display(self, how=0, private=False):
        interval = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y)}.get(how, range(self.lines))
        for row in interval:
            self.buffer[row] = self._blank_line()
        self.dirty.update(interval)
        if how in (0, 1):
            self.erase_in_line(how)

    def erase_characters(self, count=None):
        self.dirty.add(self.cursor.y)
        line = self.buffer[self.cursor.y]
        blank = self._blank()
        for column in range(self.cursor.x, min(self.cursor.x + (count or 1), self.columns)):
            line[column] = blank

    def insert_characters(self, count=None):
        self.dirty.add(self.cursor.y)
        line = self.buffer[self.cursor.y]
        count = count or 1
        for column in range(self.columns - 1, self.cursor.x - 1, -1):
            line[column] = line[column - count] if column - count >= self.cursor.x else self._blank()

    def delete_characters(self, count=None):
        self.dirty.add(self.cursor.y)
        line = self.buffer[self.cursor.y]
        count = count or 1
        for column in range(self.cursor.x, self.columns):
            line[column] = line[column + count] if column + count < self.columns else self._blank()

    def _shift_lines(self, first, last, count, up):
        """Moves lines first..last by `count` (up or down); the lines freed are blank."""
        count = min(count, last - first + 1)
        if up:
            for row in range(first, last + 1):
                self.buffer[row] = self.buffer[row + count] if row + count <= last else self._blank_line()
        else:
            for row in range(last, first - 1, -1):
                self.buffer[row] = self.buffer[row - count] if row - count >= first else self._blank_line()
        self.dirty.update(range(first, last + 1))

    def index(self):
        top, bottom = self._region()
        if self.cursor.y == bottom:
            self._shift_lines(top, bottom, 1, up=True)
        else:
            self.cursor_down()

    def reverse_index(self):
        top, bottom = self._region()
        if self.cursor.y == top:
            self._shift_lines(top, bottom, 1, up=False)
        else:
            self.cursor_up()

    def scroll_up(self, count=None, **_private):
        top, bottom = self._region()
        self._shift_lines(top, bottom, count or 1, up=True)

    def scroll_down(self, count=None, **_private):
        top, bottom = self._region()
        self._shift_lines(top, bottom, count or 1, up=False)

    def insert_lines(self, count=None):
        top, bottom = self._region()
        if top <= self.cursor.y <= bottom:
            self._shift_lines(self.cursor.y, bottom, count or 1, up=False)
            self.carriage_return()

    def delete_lines(self, count=None):
        top, bottom = self._region()
        if top <= self.cursor.y <= bottom:
            self._shift_lines(self.cursor.y, bottom, count or 1, up=True)
            self.carriage_return()

    def select_graphic_rendition(self, *attrs, **kwargs):
        if not attrs:
            super().select_graphic_rendition()
            return
        plain = []
        replace = {}
        for attr in attrs:
            if attr in _BRIGHT_FOREGROUND:
                replace["fg"] = _BRIGHT_FOREGROUND[attr]
            elif attr in _BRIGHT_BACKGROUND:
                replace["bg"] = _BRIGHT_BACKGROUND[attr]
            else:
                if replace:
                    self._apply(plain, replace, **kwargs)
                    plain, replace = [], {}
                plain.append(attr)
        self._apply(plain, replace, **kwargs)

    def _apply(self, plain, replace, **kwargs):
        if plain:
            super().select_graphic_rendition(*plain, **kwargs)
        if replace:
            self.cursor.attrs = self.cursor.attrs._replace(**replace)


class XtermStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last_character", S="scroll_up", T="scroll_down")


def cell_look(char):
    """What a cell shows: a blank only its background."""
    foreground, background = char.fg, char.bg
    if char.reverse:
        foreground, background = background, foreground
    if char.data in ("", " "):
        return (" ", background)
    return (char.data, foreground, background, char.bold)


class ChangeCountingTerminal:
    """Takes output chunk by chunk and adds up the cells that each chunk changed."""

    def __init__(self):
        self.screen = XtermScreen()
        self._stream = XtermStream(self.screen)
        self._shown = [[cell_look(self.screen.buffer[row][column]) for column in range(COLUMNS)] for row in range(ROWS)]
        self.screen.dirty.clear()
        self.changed_cells = 0

    def feed(self, chunk):
        """Feeds one chunk of output; returns the number of cells it changed."""
        self._stream.feed(chunk)
        changed = 0
        for row in self.screen.dirty:
            if row >= ROWS:
                continue
            line = self.screen.buffer[row]
            shown = self._shown[row]
            for column in range(COLUMNS):
                look = cell_look(line[column])
                if look != shown[column]:
                    shown[column] = look
                    changed += 1
        self.screen.dirty.clear()
        self.changed_cells += changed
        return changed

    def text(self, row):
        """Row 1 to 25 as text."""
        line = self.screen.buffer[row - 1]
        return "".join(line[column].data for column in range(COLUMNS))

    def contains(self, text):
        return any(text in self.text(row) for row in range(1, ROWS + 1))

    def cell(self, column, row):
        """(character, foreground, background) of a 1-based cell, colours as 0-15 or None."""
        char = self.screen.buffer[row - 1][column - 1]
        foreground, background = colour_index(char.fg), colour_index(char.bg)
        if char.reverse:
            foreground, background = background, foreground
        if char.bold and foreground is not None and foreground < 8:
            foreground += 8
        return char.data, foreground, background
