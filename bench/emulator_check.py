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


def _in_tmux(data, directory):
    replay = os.path.join(directory, "replay")
    shown = os.path.join(directory, "shown")
    socket = os.path.join(directory, "tmux")  # goes with the directory
    with open(replay, "wb") as out:
        out.write(data)
    if os.path.exists(shown):
        os.remove(shown)
    subprocess.run(
        ["tmux", "-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
         f"cat {replay}; : > {shown}; sleep 60"],
        check=True,
    )
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(shown) and time.monotonic() < deadline:
            time.sleep(0.05)
        previous = None
        while time.monotonic() < deadline:  # then until tmux has taken it all in
            capture = subprocess.run(
                ["tmux", "-S", socket, "capture-pane", "-p", "-e", "-N"], capture_output=True, check=True
            ).stdout
            if capture == previous:
                break
            previous = capture
            time.sleep(0.05)
    finally:
        subprocess.run(["tmux", "-S", socket, "kill-server"], check=False)
        if os.path.exists(socket):
            os.remove(socket)
    # The capture carries its colours from one line to the next.
    lines = previous.split(b"\n")[:ROWS]
    terminal = ChangeCountingTerminal()
    terminal.feed(b"".join(b"\x1b[%d;1H" % (row + 1) + line for row, line in enumerate(lines)))
    return _looks(terminal)


def compare_with_tmux(data, points=5):
    """Cells that differ, summed over `points` prefixes of `data`; None without tmux."""
    if shutil.which("tmux") is None:
        return None
    differences = 0
    with tempfile.TemporaryDirectory(prefix="varilexe-bench-check-") as directory:
        for k in range(1, points + 1):
            prefix = data[: len(data) * k // points]
            mine, theirs = _emulated(prefix), _in_tmux(prefix, directory)
            differences += sum(
                1
                for row in range(ROWS)
                for column in range(COLUMNS)
                if mine[row][column] != theirs[row][column] and (mine[row][column][0] != " " or theirs[row][column][0] != " ")
            )
    return differences
