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


_REPLAYED = "varilexe-replayed"


def _pane_title(socket):
    shown = subprocess.run(
        ["tmux", "-S", socket, "display-message", "-p", "#{pane_title}"], capture_output=True, check=True
    )
    return shown.stdout.decode(errors="replace").strip()


def _in_tmux(data, directory, replay_number):
    replay = os.path.join(directory, "replay")
    # A server of its own for each replay: a new session on the socket of a server just
    # told to end can meet that server still closing.
    socket = os.path.join(directory, f"tmux-{replay_number}")  # goes with the directory
    with open(replay, "wb") as out:
        out.write(data)
    # The pane's title, set after the replay, tells that tmux has taken in every byte
    # before it: tmux reads a pane's output in order.
    subprocess.run(
        ["tmux", "-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS),
         f"cat {replay}; printf '\\033]2;{_REPLAYED}\\033\\\\'; sleep 3600"],
        check=True,
    )
    try:
        deadline = time.monotonic() + 60
        while _pane_title(socket) != _REPLAYED:
            if time.monotonic() > deadline:
                raise TimeoutError("tmux did not take in the whole replay")
            time.sleep(0.05)
        capture = subprocess.run(
            ["tmux", "-S", socket, "capture-pane", "-p", "-e", "-N"], capture_output=True, check=True
        ).stdout
    finally:
        subprocess.run(["tmux", "-S", socket, "kill-server"], check=False)
    # The capture carries its colours from one line to the next.
    lines = capture.split(b"\n")[:ROWS]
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
            mine, theirs = _emulated(prefix), _in_tmux(prefix, directory, k)
            differences += sum(
                1
                for row in range(ROWS)
                for column in range(COLUMNS)
                if mine[row][column] != theirs[row][column] and (mine[row][column][0] != " " or theirs[row][column][0] != " ")
            )
    return differences
