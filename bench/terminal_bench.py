#!/usr/bin/env python3
"""What the terminal receives, how fast the program starts and what a waiting program
costs: the real program on a pseudo-terminal of 80 x 25 (TERM=xterm-256color), through
fixed scenarios, measured from the terminal's side.

For each scenario: the bytes written to the terminal, the cells of the emulated terminal
that changed (each chunk of output compared with the screen before it), their ratio,
the time to the first byte and to the first complete screen (the logo, cell by cell),
the peak resident memory, and the processor time and wake-ups over a wait for a key.
Given a second program built with VARILEXE_FULL_REPAINT, the same scenarios run on it
and the bytes are compared.

Figures from one run on a shared machine: ratios to read, not promises.
"""

import argparse
import json
import math
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from emulator_check import compare_with_tmux  # noqa: E402
from program_session import ProgramSession, ProgramStopped  # noqa: E402
from terminal_scenarios import SCENARIOS, Measure, logo_is_shown  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent

TARGET_BYTES_PER_CELL = 12
TARGET_REPAINT_RATIO = 10  # over the sentence-by-sentence scenario
TARGET_FIRST_SCREEN_MS = 30
TARGET_PEAK_KIB = 6 * 1024
TARGET_IDLE_CPU_MS = 10


def prepare_directory(base):
    work = Path(base)
    for source in sorted((ROOT / "data").glob("*.VLX")) + [ROOT / "data" / "varilogo"]:
        shutil.copy(source, work / source.name)
    (work / "home").mkdir()
    return work


def environment(work):
    return {
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "HOME": str(work / "home"),
        "PATH": "/usr/bin:/bin",
    }


def wait_without_keys(session, seconds):
    """Processor time, wake-ups and output over a wait for a key of `seconds`."""
    ticks_before, on_cpu_before = session.processor_seconds()
    switches_before = session.context_switches()
    bytes_before = session.bytes_received()
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        session.read_output(end - time.perf_counter())
    ticks_after, on_cpu_after = session.processor_seconds()
    result = {
        "seconds": seconds,
        "cpu_ms": (ticks_after - ticks_before) * 1000,
        "wakeups": session.context_switches() - switches_before,
        "bytes": session.bytes_received() - bytes_before,
    }
    if on_cpu_before is not None and on_cpu_after is not None:
        result["on_cpu_ms"] = (on_cpu_after - on_cpu_before) * 1000
    return result


def run_scenario(program, name, idle_seconds, record=None, check_emulator=False):
    with tempfile.TemporaryDirectory(prefix="varilexe-bench-") as base:
        work = prepare_directory(base)
        logo = (work / "varilogo").read_bytes()[:4000]
        session = ProgramSession(str(program), str(work), environment(work))
        try:
            session.wait_until_waiting()
            first_byte = session.chunks[0][0] if session.chunks else None
            first_screen = session.first_time_shown(logo_is_shown(logo))
            measure = Measure(session)
            SCENARIOS[name](session, measure)
            idle = wait_without_keys(session, idle_seconds) if idle_seconds > 0 else None
            peak = session.peak_resident_kib()
            final_screen = session.dump()
            output = b"".join(data for _, data in session.chunks)
            if record:
                Path(record, f"{name}.out").write_bytes(output)
        finally:
            rusage = session.stop()
    return {
        "scenario": name,
        "emulator_differences": compare_with_tmux(output) if check_emulator else None,
        "bytes": measure.bytes,
        "changed_cells": measure.changed_cells,
        "bytes_per_cell": measure.bytes / measure.changed_cells if measure.changed_cells else None,
        "first_byte_ms": None if first_byte is None else first_byte * 1000,
        "first_screen_ms": None if first_screen is None else first_screen * 1000,
        "peak_kib": peak,
        "ru_maxrss_kib": rusage.ru_maxrss if rusage else None,
        "idle": idle,
        "notes": measure.notes,
        "final_screen": final_screen,
    }


# The ncurses program to compare the start with: it draws one box and ends.
DIALOG_ARGUMENTS = ("--infobox", "Chargement de VARILEXE...", "5", "40")


def dialog_start(dialog, work):
    """Time in ms from the fork to dialog's complete screen: the last chunk that changed a cell."""
    session = ProgramSession(dialog, str(work), environment(work), DIALOG_ARGUMENTS)
    try:
        session.read_until_closed()
        last_change = session.last_change_time()
    finally:
        session.stop()
    return None if last_change is None else last_change * 1000


def measure_starts(program, count, dialog=None):
    """(first byte, first complete screen) in ms for `count` more starts, each stopped at the
    logo; with `dialog`, a start of `dialog --infobox` after each, on the same terminal and
    environment, so that both meet the same load."""
    starts, dialog_starts = [], []
    with tempfile.TemporaryDirectory(prefix="varilexe-bench-") as base:
        work = prepare_directory(base)
        logo = (work / "varilogo").read_bytes()[:4000]
        for _ in range(count):
            session = ProgramSession(str(program), str(work), environment(work))
            try:
                session.wait_until_waiting()
                first_screen = session.first_time_shown(logo_is_shown(logo))
                starts.append((session.chunks[0][0] * 1000, None if first_screen is None else first_screen * 1000))
            finally:
                session.stop()
            if dialog:
                dialog_starts.append(dialog_start(dialog, work))
    return starts, dialog_starts


def number(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def print_table(title, results):
    print(f"\n{title}")
    print(
        f"{'scenario':<10} {'bytes':>8} {'cells':>7} {'bytes/cell':>10} {'1st byte':>9} {'1st screen':>10} "
        f"{'peak RSS':>9} {'maxrss*':>8} {'idle cpu':>9} {'wake-ups':>8}  notes"
    )
    for r in results:
        idle = r["idle"] or {}
        cpu = idle.get("on_cpu_ms", idle.get("cpu_ms"))
        print(
            f"{r['scenario']:<10} {r['bytes']:>8} {r['changed_cells']:>7} {number(r['bytes_per_cell'], 2):>10} "
            f"{number(r['first_byte_ms']):>7}ms {number(r['first_screen_ms']):>8}ms "
            f"{number(r['peak_kib'] and r['peak_kib'] / 1024):>7}MB "
            f"{number(r['ru_maxrss_kib'] and r['ru_maxrss_kib'] / 1024):>6}MB "
            f"{number(cpu, 2):>7}ms {idle.get('wakeups', '-'):>8}  {'; '.join(r['notes'])}"
        )


def print_legend():
    print(
        "peak RSS: the program's VmHWM. *maxrss: ru_maxrss from wait4, which also counts the pages of this\n"
        "script copied at the fork until the exec. idle cpu: over the wait for a key that ends the scenario."
    )


MISSED_TARGET_ADVICE = """
A target was MISSED (exit status 2). Bytes, changed cells, the full repaint's ratio,
peak memory and the processor time while waiting do not depend on the machine's load:
a miss there is a change in the program. The start-up times (first complete screen,
against dialog) move with the load of a shared machine: run bench/run.sh again when the
machine is quiet, and count such a miss only when it comes back."""


def check(label, passed, detail):
    print(f"  [{'met' if passed else 'MISSED'}] {label}: {detail}")
    return passed


def check_against_dialog(starts, dialog_starts):
    """The program's start against dialog's, over the interleaved starts of one run."""
    if not dialog_starts:
        print("  [info] no comparison with dialog --infobox: dialog is not installed (Debian's dialog)")
        return True
    mine = [screen for _, screen in starts]
    if None in mine or None in dialog_starts:
        return check("first complete screen against dialog --infobox", False, "a screen was never seen whole")
    ours, theirs = statistics.median(mine), statistics.median(dialog_starts)
    return check(
        f"first complete screen no slower than dialog --infobox (medians of {len(mine)} starts each, interleaved)",
        ours <= theirs,
        f"{ours:.1f} ms against {theirs:.1f} ms ({ours / theirs:.2f} times)",
    )


def print_targets(results, repaint, starts, dialog_starts):
    print("\nTargets (one run on this machine)")
    ok = True
    for r in results:
        ok &= check(
            f"at most {TARGET_BYTES_PER_CELL} bytes per changed cell ({r['scenario']})",
            r["bytes_per_cell"] is not None and r["bytes_per_cell"] <= TARGET_BYTES_PER_CELL,
            number(r["bytes_per_cell"], 2),
        )
    if repaint:
        diff = {r["scenario"]: r for r in results}
        for r in repaint:
            mine = diff.get(r["scenario"])
            if mine and mine["bytes"]:
                ratio = r["bytes"] / mine["bytes"]
                line = f"full repaint sends {ratio:.1f} times the bytes ({r['scenario']})"
                if r["scenario"] == "sentences":
                    ok &= check(f"at least {TARGET_REPAINT_RATIO} times fewer bytes than a full repaint", ratio >= 10, line)
                else:
                    print(f"  [info] {line}")
    screens = [r["first_screen_ms"] for r in results] + [screen for _, screen in starts]
    if screens and None not in screens:
        firsts = [r["first_byte_ms"] for r in results] + [first for first, _ in starts]
        ok &= check(
            f"first complete screen within {TARGET_FIRST_SCREEN_MS} ms (median of {len(screens)} starts)",
            statistics.median(screens) <= TARGET_FIRST_SCREEN_MS,
            f"median {statistics.median(screens):.1f} ms (fastest {min(screens):.1f}, slowest {max(screens):.1f}); "
            f"first byte median {statistics.median(firsts):.1f} ms",
        )
    else:
        ok &= check("first complete screen", False, "the logo was never seen whole")
    ok &= check_against_dialog(starts, dialog_starts)
    peaks = [r["peak_kib"] for r in results if r["peak_kib"]]
    if peaks:
        ok &= check("peak memory at most 6 MB", max(peaks) <= TARGET_PEAK_KIB, f"{max(peaks) / 1024:.1f} MB (VmHWM)")
    for r in results:
        idle = r["idle"]
        if idle:
            cpu = idle.get("on_cpu_ms", idle["cpu_ms"])
            ok &= check(
                f"no processor time while waiting ({r['scenario']}, {idle['seconds']:g} s)",
                cpu < TARGET_IDLE_CPU_MS and idle["cpu_ms"] < TARGET_IDLE_CPU_MS,
                f"{cpu:.2f} ms on the processor, {idle['cpu_ms']:.0f} ms in /proc/stat, "
                f"{idle['wakeups']} wake-ups, {idle['bytes']} bytes",
            )
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=str(ROOT / "build-bench" / "varilexe"))
    parser.add_argument("--full-repaint-program", help="the same program built with VARILEXE_FULL_REPAINT=ON")
    parser.add_argument("--scenarios", default=",".join(SCENARIOS), help="comma-separated: " + ", ".join(SCENARIOS))
    parser.add_argument("--idle-seconds", type=float, default=5.0)
    parser.add_argument("--starts", type=int, default=12, help="more starts, to the logo only, for the start-up times")
    parser.add_argument(
        "--dialog",
        default=shutil.which("dialog"),
        help="dialog to compare the start with, each start interleaved with one of the program (default: from PATH)",
    )
    parser.add_argument("--no-dialog", action="store_const", const=None, dest="dialog")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--record", help="keep each scenario's output bytes in this directory (NAME.out)")
    parser.add_argument(
        "--check-emulator", action="store_true", help="replay each scenario in tmux and compare the screens"
    )
    parser.add_argument("--screens", action="store_true", help="print each scenario's last screen as emulated")
    parser.add_argument(
        "--smoke", action="store_true", help="only check that every figure is produced (exit status 1 if not)"
    )
    args = parser.parse_args()
    names = [name for name in args.scenarios.split(",") if name]
    unknown = [name for name in names if name not in SCENARIOS]
    if unknown:
        parser.error("unknown scenario: " + ", ".join(unknown))

    programs = [args.program] + ([args.full_repaint_program] if args.full_repaint_program else [])
    for program in programs:
        if not os.access(program, os.X_OK):
            parser.error(f"no program at {program} (build it first, or use bench/run.sh)")
    args.program = os.path.abspath(args.program)
    if args.full_repaint_program:
        args.full_repaint_program = os.path.abspath(args.full_repaint_program)

    try:
        results = [
            run_scenario(args.program, name, args.idle_seconds, args.record, args.check_emulator) for name in names
        ]
        starts, dialog_starts = measure_starts(args.program, args.starts, args.dialog)
        repaint = []
        if args.full_repaint_program:
            repaint = [run_scenario(args.full_repaint_program, name, 0) for name in names]
    except (ProgramStopped, TimeoutError, RuntimeError) as failure:
        print(f"a scenario did not run through: {failure}", file=sys.stderr)
        return 1
    if args.screens:
        for r in results:
            print(f"\n{r['scenario']}, last screen:\n{r['final_screen']}")
    print_table(f"Changed cells only ({args.program})", results)
    checked = [r for r in results if r["emulator_differences"] is not None]
    if checked:
        print(
            "Emulator against tmux (5 points a scenario): "
            + ", ".join(f"{r['scenario']} {r['emulator_differences']} cells differ" for r in checked)
        )
    elif args.check_emulator:
        print("Emulator not checked: tmux is not installed")
    if repaint:
        print_table(f"Full repaint of every flush ({args.full_repaint_program})", repaint)
    print_legend()
    if args.json:
        figures = {"changed_cells": results, "full_repaint": repaint, "starts": starts, "dialog_starts": dialog_starts}
        Path(args.json).write_text(json.dumps(figures, indent=2))

    if args.smoke:
        produced = all(
            r["bytes_per_cell"] is not None
            and math.isfinite(r["bytes_per_cell"])
            and r["first_screen_ms"] is not None
            and not r["emulator_differences"]
            for r in results
        )
        for r in results:
            print(f"{r['scenario']}: bytes per changed cell: {number(r['bytes_per_cell'], 2)}")
        return 0 if produced else 1
    if print_targets(results, repaint, starts, dialog_starts):
        print("\nEvery target met (exit status 0).")
        return 0
    print(MISSED_TARGET_ADVICE)
    return 2


if __name__ == "__main__":
    sys.exit(main())
