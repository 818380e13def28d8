#!/usr/bin/python3
"""Renders a terminal screen captured with `tmux capture-pane -e -p -N` as a PNG.

    render-screen.py CAPTURE.ansi OUT.png [--cursor COLUMN,ROW,SHAPE]

The capture's colours are the 16 terminal colours (and the 256-colour forms of them);
they are painted in the PC's own palette, so the pictures look as the program looks in a
PC-coloured terminal. Box-drawing characters and blocks are drawn as lines and rectangles
rather than taken from the font, so that frames join from cell to cell whatever the
font's line height. COLUMN and ROW are 1-based; SHAPE is "underline" or "block".
Needs Pillow (Debian: python3-pil) and DejaVu Sans Mono (fonts-dejavu-core).
"""

import argparse
import unicodedata

from PIL import Image, ImageDraw, ImageFont

COLUMNS, ROWS = 80, 25
FONT_PATHS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
]
FONT_SIZE = 20
CELL_WIDTH, CELL_HEIGHT = 12, 24

# Terminal colour numbers (ANSI order: 1 is red, 4 is blue) in the PC's palette.
PALETTE = [
    (0x00, 0x00, 0x00), (0xAA, 0x00, 0x00), (0x00, 0xAA, 0x00), (0xAA, 0x55, 0x00),
    (0x00, 0x00, 0xAA), (0xAA, 0x00, 0xAA), (0x00, 0xAA, 0xAA), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0xFF, 0x55, 0x55), (0x55, 0xFF, 0x55), (0xFF, 0xFF, 0x55),
    (0x55, 0x55, 0xFF), (0xFF, 0x55, 0xFF), (0x55, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
DEFAULT_FOREGROUND, DEFAULT_BACKGROUND = 7, 0


class Style:
    def __init__(self):
        self.foreground = None  # None: the terminal's default
        self.background = None
        self.bold = False
        self.reverse = False

    def copy(self):
        other = Style()
        other.__dict__.update(self.__dict__)
        return other

    def colours(self):
        foreground = DEFAULT_FOREGROUND if self.foreground is None else self.foreground
        background = DEFAULT_BACKGROUND if self.background is None else self.background
        if self.bold and foreground < 8:
            foreground += 8  # a terminal with 8 colours shows a bright foreground as bold
        if self.reverse:
            foreground, background = background, foreground
        return colour(foreground), colour(background)


def colour(number):
    if number < 16:
        return PALETTE[number]
    if number >= 232:  # the grey ramp of the 256 colours
        level = 8 + 10 * (number - 232)
        return (level, level, level)
    number -= 16
    steps = [0, 95, 135, 175, 215, 255]
    return (steps[number // 36], steps[(number // 6) % 6], steps[number % 6])


def apply_sgr(parameters, style):
    codes = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            style.__init__()
        elif code == 1:
            style.bold = True
        elif code == 22:
            style.bold = False
        elif code == 7:
            style.reverse = True
        elif code == 27:
            style.reverse = False
        elif 30 <= code <= 37:
            style.foreground = code - 30
        elif code == 39:
            style.foreground = None
        elif 40 <= code <= 47:
            style.background = code - 40
        elif code == 49:
            style.background = None
        elif 90 <= code <= 97:
            style.foreground = code - 90 + 8
        elif 100 <= code <= 107:
            style.background = code - 100 + 8
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            if code == 38:
                style.foreground = codes[i + 2]
            else:
                style.background = codes[i + 2]
            i += 2
        i += 1


def parse(capture):
    """The screen as rows of (character, style), COLUMNS cells each."""
    rows = [[]]
    style = Style()
    i = 0
    while i < len(capture):
        c = capture[i]
        if c == "\n":
            rows.append([])
            i += 1
        elif c == "\x1b" and capture[i + 1:i + 2] == "[":
            end = i + 2
            while end < len(capture) and not capture[end].isalpha():
                end += 1
            if capture[end:end + 1] == "m":
                apply_sgr(capture[i + 2:end], style)
            i = end + 1
        else:
            rows[-1].append((c, style.copy()))
            i += 1
    blank = (" ", Style())
    rows = [(row + [blank] * COLUMNS)[:COLUMNS] for row in rows[:ROWS]]
    return rows + [[blank] * COLUMNS for _ in range(ROWS - len(rows))]


# --- box drawing and blocks ---

ARM_NAMES = {"UP": "up", "DOWN": "down", "LEFT": "left", "RIGHT": "right"}


def box_arms(character):
    """{direction: 1 (single) or 2 (double)} for a box-drawing character, or None."""
    if not "\u2500" <= character <= "\u257f":
        return None
    name = unicodedata.name(character, "")
    if not name.startswith("BOX DRAWINGS "):
        return None
    words = name[len("BOX DRAWINGS "):].replace("HORIZONTAL", "LEFT AND RIGHT").replace(
        "VERTICAL", "UP AND DOWN").split()
    if any(w in ("DASH", "TRIPLE", "QUADRUPLE", "ARC", "DIAGONAL") for w in words):
        return None
    arms = {}
    weight = 1
    pending = []
    # "DOUBLE DOWN AND RIGHT", "DOWN SINGLE AND RIGHT DOUBLE", "LIGHT UP AND HORIZONTAL"
    for word in words:
        if word in ("LIGHT", "HEAVY", "SINGLE", "DOUBLE"):
            weight = 2 if word == "DOUBLE" else 1
            for direction in pending:
                arms[direction] = weight
            pending = []
        elif word in ARM_NAMES:
            arms[ARM_NAMES[word]] = weight
            pending.append(ARM_NAMES[word])
        elif word != "AND":
            return None
    return arms


def draw_box(draw, x, y, arms, ink):
    cx, cy = x + CELL_WIDTH // 2, y + CELL_HEIGHT // 2
    gap = 3  # half the distance between the two lines of a double line
    right, bottom = x + CELL_WIDTH - 1, y + CELL_HEIGHT - 1

    # Lines are two pixels thick, so that they survive a picture shown smaller; each
    # runs one pixel past its start so that corners close.
    def line(x0, y0, x1, y1):
        if y0 == y1:
            draw.rectangle([min(x0, x1) - 1, y0 - 1, max(x0, x1), y0], fill=ink)
        else:
            draw.rectangle([x0 - 1, min(y0, y1) - 1, x0, max(y0, y1)], fill=ink)

    def start(offset_side, crossing_a, crossing_b):
        # Where a line of a double arm begins, seen from the centre: it stops short of a
        # double line that crosses it, and reaches the far line of a double corner.
        if arms.get(crossing_a) == 2:
            return gap
        if arms.get(crossing_b) == 2:
            return -gap
        return 0

    for direction, weight in arms.items():
        horizontal = direction in ("left", "right")
        sign = 1 if direction in ("right", "down") else -1
        across = ("up", "down") if horizontal else ("left", "right")
        double_across = any(arms.get(a) == 2 for a in across)
        offsets = [0] if weight == 1 else [-gap, gap]
        for offset in offsets:
            if weight == 1:
                begin = gap if double_across else 0
            else:
                near, far = (across[0], across[1]) if offset < 0 else (across[1], across[0])
                begin = start(offset, near, far)
            if horizontal:
                edge = right if sign > 0 else x
                line(cx + sign * begin, cy + offset, edge, cy + offset)
            else:
                edge = bottom if sign > 0 else y
                line(cx + offset, cy + sign * begin, cx + offset, edge)


BLOCKS = {
    "█": (0, 0, 1, 1), "▀": (0, 0, 1, 0.5), "▄": (0, 0.5, 1, 1),
    "▌": (0, 0, 0.5, 1), "▐": (0.5, 0, 1, 1),
}
SHADES = {"░": 0.25, "▒": 0.5, "▓": 0.75}


def blend(a, b, amount):
    return tuple(round(p + (q - p) * amount) for p, q in zip(a, b))


def render(rows, font, cursor):
    image = Image.new("RGB", (COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT))
    draw = ImageDraw.Draw(image)
    ascent, _ = font.getmetrics()
    baseline = (CELL_HEIGHT - (ascent + font.getmetrics()[1])) // 2 + ascent
    for r, row in enumerate(rows):
        for c, (character, style) in enumerate(row):
            x, y = c * CELL_WIDTH, r * CELL_HEIGHT
            ink, paper = style.colours()
            if character in SHADES:
                paper = blend(paper, ink, SHADES[character])
            draw.rectangle([x, y, x + CELL_WIDTH - 1, y + CELL_HEIGHT - 1], fill=paper)
            if character in BLOCKS:
                left, top, right, bottom = BLOCKS[character]
                draw.rectangle([x + round(left * CELL_WIDTH), y + round(top * CELL_HEIGHT),
                                x + round(right * CELL_WIDTH) - 1, y + round(bottom * CELL_HEIGHT) - 1], fill=ink)
            elif (arms := box_arms(character)) is not None:
                draw_box(draw, x, y, arms, ink)
            elif character not in (" ", "") and character not in SHADES:
                draw.text((x + CELL_WIDTH / 2, y + baseline), character, font=font, fill=ink, anchor="ms")
    if cursor:
        column, row, shape = cursor
        x, y = (column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT
        ink, _ = rows[row - 1][column - 1][1].colours()
        top = y if shape == "block" else y + CELL_HEIGHT - 4
        if shape == "block":
            # A block cursor shows the cell in reverse, as terminals do.
            region = image.crop((x, y, x + CELL_WIDTH, y + CELL_HEIGHT))
            image.paste(Image.eval(region, lambda v: 255 - v), (x, y))
        else:
            draw.rectangle([x, top, x + CELL_WIDTH - 1, y + CELL_HEIGHT - 2], fill=ink)
    return image


def load_font():
    for path in FONT_PATHS:
        try:
            return ImageFont.truetype(path, FONT_SIZE)
        except OSError:
            continue
    raise SystemExit("render-screen.py: DejaVu Sans Mono not found (Debian: fonts-dejavu-core)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("capture")
    parser.add_argument("output")
    parser.add_argument("--cursor", help="COLUMN,ROW,underline|block")
    arguments = parser.parse_args()
    with open(arguments.capture, encoding="utf-8", errors="replace") as file:
        rows = parse(file.read())
    cursor = None
    if arguments.cursor:
        column, row, shape = arguments.cursor.split(",")
        cursor = (int(column), int(row), shape)
    render(rows, load_font(), cursor).save(arguments.output, optimize=True)


if __name__ == "__main__":
    main()
