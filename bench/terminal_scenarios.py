"""The fixed scenarios of the terminal benchmark, as a user would type them.

Each scenario starts the program afresh and marks the stretch it measures: the bytes
and the changed cells between its two marks are its figures. Keys are sent as an
xterm sends them; after each key the driver waits until the program waits again.
"""

import codecs

KEYS = {
    "up": b"\x1b[A",
    "down": b"\x1b[B",
    "right": b"\x1b[C",
    "left": b"\x1b[D",
    "enter": b"\r",
    "delete": b"\x1b[3~",
    "insert": b"\x1b[2~",
    "backspace": b"\x7f",
    "ctrl_right": b"\x1b[1;5C",
    "ctrl_left": b"\x1b[1;5D",
    "ctrl_p": b"\x10",
}

DRIVE_PROMPT = "Choisissez le lecteur sur lequel"
FILE_PROMPT = "Choisissez le fichier sur lequel"
MODE_HEADING = "Choix du mode de production"
SENTENCE_TITLE = "PHRASES PAR PHRASES"
TEXT_FULL = "Votre texte a atteint la taille maximun"
AUTOMATIC_END = "Appuyer sur ENTREE pour passer à la suite"
END_MENU_HEADING = "Souhaitez-vous:"
EDITOR_LEGEND = "Quitter les modifications"
SENTENCE_PROMPT = "placer avant quelle phrase ?"

# Code page 437 control codes show as the PC's glyphs; code 0 as a blank.
_LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def _glyph(code):
    if code < 0x20:
        return _LOW_GLYPHS[code]
    if code == 0x7F:
        return "⌂"
    return codecs.decode(bytes([code]), "cp437")


def _ansi(pc_colour):
    # PC colours count blue as bit 0 and red as bit 2, ANSI colours the other way round.
    return ((pc_colour & 1) << 2) | (pc_colour & 2) | ((pc_colour & 4) >> 2)


def logo_is_shown(logo):
    """A test of the emulated terminal: does it show every cell of the logo image?"""
    expected = []
    for cell in range(len(logo) // 2):
        character, attribute = logo[2 * cell], logo[2 * cell + 1]
        foreground = _ansi(attribute & 7) + (8 if attribute & 8 else 0)
        background = _ansi((attribute >> 4) & 7)
        expected.append((cell % 80 + 1, cell // 80 + 1, _glyph(character), foreground, background))

    def shown(terminal):
        for column, row, character, foreground, background in expected:
            data, fg, bg = terminal.cell(column, row)
            if data != character or (7 if fg is None else fg) != foreground or (0 if bg is None else bg) != background:
                return False
        return True

    return shown


class Measure:
    """Marks the start and the end of the measured stretch of one scenario."""

    def __init__(self, session):
        self.session = session
        self.start = None
        self.end = None
        self.notes = []

    def _now(self):
        terminal = self.session.screen()
        return self.session.bytes_received(), terminal.changed_cells

    def begin(self):
        self.start = self._now()

    def begin_at_start(self):
        self.start = (0, 0)

    def finish(self):
        self.end = self._now()

    @property
    def bytes(self):
        return self.end[0] - self.start[0]

    @property
    def changed_cells(self):
        return self.end[1] - self.start[1]


def reach_drive_menu(session):
    session.wait_until_waiting()  # the logo
    session.press(b"x")
    session.wait_for_text(DRIVE_PROMPT)


def open_lecon_base(session):
    for _ in range(2):
        session.press(KEYS["down"])
    session.press(KEYS["enter"])
    session.wait_for_text(FILE_PROMPT)
    terminal = session.screen()
    labels = []
    for row in range(4, 23):
        text = terminal.text(row)
        labels += [text[1 + 12 * k : 13 + 12 * k].strip() for k in range(4)]
    if "LECON" not in labels:
        raise RuntimeError("LECON is not in the file list:\n" + session.dump())
    for _ in range(labels.index("LECON")):
        session.press(KEYS["right"])
    session.press(KEYS["enter"])
    session.wait_for_text(MODE_HEADING)


def choose_mode(session, entry):
    for _ in range(entry):
        session.press(KEYS["down"])
    session.press(KEYS["enter"])


def accept_sentences(session, count, measure):
    """Accepts up to `count` proposals; a full text ends the run of accepts early."""
    accepted = 0
    while accepted < count:
        session.press(b"A")
        accepted += 1
        if session.screen().contains(TEXT_FULL):
            measure.notes.append(f"text full after {accepted} sentences")
            break
    return accepted


def scenario_start(session, measure):
    """Start to the drive menu: logo, a key, the selection screen."""
    measure.begin_at_start()  # the logo has been read already, to time it
    reach_drive_menu(session)
    measure.finish()


def scenario_sentences(session, measure):
    """Drive C:, LECON.VLX, sentence by sentence, ten sentences accepted."""
    reach_drive_menu(session)
    measure.begin()
    open_lecon_base(session)
    choose_mode(session, 1)
    session.wait_for_text(SENTENCE_TITLE)
    accepted = accept_sentences(session, 10, measure)
    measure.finish()
    measure.notes.append(f"{accepted} sentences accepted")


def scenario_automatic(session, measure):
    """Drive C:, LECON.VLX, automatic text to its end message."""
    reach_drive_menu(session)
    measure.begin()
    open_lecon_base(session)
    choose_mode(session, 2)
    session.wait_for_text(AUTOMATIC_END, timeout=120)
    measure.finish()


EDITOR_COMMANDS = [
    ("right", [KEYS["right"]]),
    ("down", [KEYS["down"]]),
    ("type a letter", [b"x"]),
    ("Delete", [KEYS["delete"]]),
    ("Backspace", [KEYS["backspace"]]),
    ("Insert (overwrite)", [KEYS["insert"]]),
    ("type over a letter", [b"y"]),
    ("Ctrl+right", [KEYS["ctrl_right"]]),
    ("Ctrl+P, right, right, Enter", [KEYS["ctrl_p"], KEYS["right"], KEYS["right"], KEYS["enter"]]),
    ("Enter", [KEYS["enter"]]),
]


# The commands whose bytes the scenario notes one by one: an arrow key and a typed letter.
KEY_BYTES_NOTED = ("right", "down", "type a letter")


def scenario_editor(session, measure):
    """A text of four sentences, "Modifier votre texte", then ten editor commands."""
    reach_drive_menu(session)
    open_lecon_base(session)
    choose_mode(session, 1)
    session.wait_for_text(SENTENCE_TITLE)
    accept_sentences(session, 4, measure)
    if session.screen().contains(TEXT_FULL):
        session.press(KEYS["enter"])
    else:
        session.press(b"S")
    session.wait_for_text(END_MENU_HEADING)
    measure.begin()
    session.press(KEYS["enter"])  # the menu opens on "Modifier votre texte"
    session.wait_for_text(EDITOR_LEGEND)
    for name, keys in EDITOR_COMMANDS:
        before = session.bytes_received()
        for key in keys:
            session.press(key)
        if name in KEY_BYTES_NOTED:
            measure.notes.append(f"{name}: {session.bytes_received() - before} bytes")
        if name.startswith("Ctrl+P") and session.screen().contains(SENTENCE_PROMPT):
            raise RuntimeError("the sentence move did not end:\n" + session.dump())
    measure.finish()
    measure.notes.append(f"{len(EDITOR_COMMANDS)} editor commands")


SCENARIOS = {
    "start": scenario_start,
    "sentences": scenario_sentences,
    "automatic": scenario_automatic,
    "editor": scenario_editor,
}
