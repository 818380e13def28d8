"""A check of the benchmark's own terminal emulator against a real one: the output of a
scenario is replayed in a tmux pane of 80 x 25 and, at a few points along it, every
cell that shows a character (its character and colours) must read the same in both.

tmux keeps no colour for blanks that were never written, so blank cells are left out.
"""

import os
import shutil
import subprocess
import tempfile
import time

from terminal_emulator import COLUMNS, ROWS, ChangeCountingTerminal, cell_look


def _looks(terminal):
    return [[cell_look(terminal.screen.buffer[row][column]) for column in range(COLUMNS)] for row in range(ROWS)]


def _emulated(data):
    terminal = ChangeCountingTerminal()
    terminal.feed(data)
    return _looks(terminal)


def _in_tmux(data, directory, socket):
    replay = os.path.join(directory, "replay")
    with open(replay, "wb") as out:
        out.write(data)
    subprocess.run(
        ["tmux", "-L", socket, "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), f"cat {replay}; sleep 60"],
        check=True,
    )
    try:
        previous = None
        for _ in range(50):  # until the pane stops changing
            time.sleep(0.1)
            capture = subprocess.run(
                ["tmux", "-L", socket, "capture-pane", "-p", "-e", "-N"], capture_output=True, check=True
            ).stdout
            if capture == previous:
                break
            previous = capture
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], check=False)
    # The capture carries its colours from one line to the next.
    lines = previous.split(b"\n")[:ROWS]
    terminal = ChangeCountingTerminal()
    terminal.feed(b"".join(b"\x1b[%d;1H" % (row + 1) + line for row, line in enumerate(lines)))
    return _looks(terminal)


def compare_with_tmux(data, points=5):
    """Cells that differ, summed over `points` prefixes of `data`; None without tmux."""
    if shutil.which("tmux") is None:
        return None
    socket = f"varilexe-bench-{os.getpid()}"
    differences = 0
    with tempfile.TemporaryDirectory(prefix="varilexe-bench-check-") as directory:
        for k in range(1, points + 1):
            prefix = data[: len(data) * k // points]
            mine, theirs = _emulated(prefix), _in_tmux(prefix, directory, socket)
            differences += sum(
                1
                for row in range(ROWS)
                for column in range(COLUMNS)
                if mine[row][column] != theirs[row][column] and (mine[row][column][0] != " " or theirs[row][column][0] != " ")
            )
    return differences
