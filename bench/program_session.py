"""The program on a pseudo-terminal of its own, driven key by key.

Every chunk of output is read as soon as it arrives and kept with its arrival time;
the emulated terminal takes the chunks only when the driver looks at the screen, so that
emulating never delays a read (and the start-up times stay those of the program).

The program tells when it waits for a key through its key-wait log
(VARILEXE_KEY_WAIT_LOG): a line, each time it is about to block for a key with its
screen sent, with the bytes it has read from the terminal by then. After each key the
driver waits for a line that covers every byte it typed, so a scenario never types
ahead of the program and never takes a silence for a wait.
"""

import fcntl
import os
import pty
import select
import signal
import struct
import tempfile
import termios
import time

from terminal_emulator import COLUMNS, ROWS, ChangeCountingTerminal

_KEY_WAIT_LOG = "VARILEXE_KEY_WAIT_LOG"
_PATIENCE = 60.0  # seconds: only a failing run waits that long, a loaded machine never fails
_CLOCK_TICK = os.sysconf("SC_CLK_TCK")


class ProgramStopped(Exception):
    pass


class ProgramSession:
    def __init__(self, program, directory, environment, arguments=()):
        log, self.key_waits = tempfile.mkstemp(prefix="varilexe-key-waits-")
        os.close(log)  # the program appends only to a log that exists
        environment = {**environment, _KEY_WAIT_LOG: self.key_waits}
        self.typed = 0  # bytes typed so far
        self.waits_before_key = 0  # lines of the log before the last key
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:  # the child: a terminal of 80 x 25, then the program
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.chdir(directory)
                os.execve(program, [program, *arguments], environment)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        self.chunks = []  # (seconds since the start, bytes)
        self.terminal = ChangeCountingTerminal()
        self._emulated = 0
        self.exit_rusage = None

    # Output.
    def read_output(self, seconds):
        """Reads what arrives within `seconds`; False once the program has closed the terminal."""
        ready, _, _ = select.select([self.fd], [], [], max(seconds, 0))
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.chunks.append((time.perf_counter() - self.started, data))
        return True

    def bytes_received(self):
        return sum(len(data) for _, data in self.chunks)

    def screen(self):
        """The emulated terminal, brought up to date with every chunk read so far."""
        while self._emulated < len(self.chunks):
            self.terminal.feed(self.chunks[self._emulated][1])
            self._emulated += 1
        return self.terminal

    def read_until_closed(self, timeout=30.0):
        """Reads everything until the program closes the terminal (a program that draws and ends)."""
        deadline = time.perf_counter() + timeout
        while self.read_output(deadline - time.perf_counter()):
            if time.perf_counter() > deadline:
                raise TimeoutError("the program did not end")

    def last_change_time(self):
        """Emulates every chunk; the arrival time of the last one that changed a cell, or None."""
        last = None
        while self._emulated < len(self.chunks):
            arrival, data = self.chunks[self._emulated]
            before = self.terminal.changed_cells
            self.terminal.feed(data)
            self._emulated += 1
            if self.terminal.changed_cells != before:
                last = arrival
        return last

    def first_time_shown(self, shown):
        """Emulates chunk by chunk; the arrival time of the chunk after which `shown(terminal)`
        first holds, or None."""
        while self._emulated < len(self.chunks):
            arrival, data = self.chunks[self._emulated]
            self.terminal.feed(data)
            self._emulated += 1
            if shown(self.terminal):
                return arrival
        return None

    # Waiting.
    def _waits(self):
        """The bytes read by each wait for a key logged so far (a line being written left out)."""
        with open(self.key_waits) as log:
            lines = log.read().split("\n")[:-1]
        return [int(line) for line in lines]

    def _drain(self):
        """Reads all the terminal holds: a read that finds nothing first waits for what
        the pseudo-terminal is still passing on, so the screen sent before the log's line
        is all read."""
        os.set_blocking(self.fd, False)
        try:
            while True:
                data = os.read(self.fd, 65536)
                if not data:
                    break
                self.chunks.append((time.perf_counter() - self.started, data))
        except (BlockingIOError, OSError):
            pass
        finally:
            os.set_blocking(self.fd, True)

    def context_switches(self):
        with open(f"/proc/{self.pid}/status") as status:
            return sum(int(line.split()[1]) for line in status if "ctxt_switches:" in line)

    def wait_until_waiting(self, timeout=_PATIENCE):
        """Reads output until the program waits for a key, having read every byte typed,
        in a wait that began after the last key, and all it wrote has been read."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            if any(read >= self.typed for read in self._waits()[self.waits_before_key :]):
                self._drain()
                return
            if not self.read_output(0.01):
                raise ProgramStopped("the program closed its terminal")
        raise TimeoutError("the program did not come to wait for a key")

    def wait_for_text(self, text, timeout=_PATIENCE):
        deadline = time.perf_counter() + timeout
        while not self.screen().contains(text):
            if time.perf_counter() > deadline:
                raise TimeoutError(f"never shown: {text!r}\n" + self.dump())
            if not self.read_output(0.02):
                raise ProgramStopped(f"the program ended before showing {text!r}")
        self.wait_until_waiting(timeout=timeout)

    # Keys.
    def press(self, keys):
        """Types one key (its whole byte sequence at once) and waits for the program's answer."""
        data = keys if isinstance(keys, bytes) else keys.encode()
        self.waits_before_key = len(self._waits())
        self.typed += len(data)
        os.write(self.fd, data)
        self.wait_until_waiting()

    # The process.
    def processor_seconds(self):
        """(user + system time from /proc/<pid>/stat, time on a processor from schedstat or None)."""
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])  # utime and stime, fields 14 and 15
        on_cpu = None
        try:
            with open(f"/proc/{self.pid}/schedstat") as schedstat:
                on_cpu = int(schedstat.read().split()[0]) / 1e9
        except (OSError, ValueError, IndexError):
            pass
        return ticks / _CLOCK_TICK, on_cpu

    def peak_resident_kib(self):
        """The program's peak resident set since it started (VmHWM), in KiB."""
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def stop(self, timeout=5.0):
        """Ends the program (SIGTERM, which it answers by giving the terminal back) and
        returns its resource usage as wait4 reports it."""
        if self.exit_rusage is not None:
            return self.exit_rusage
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        deadline = time.perf_counter() + timeout
        while True:
            pid, _, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                break
            if time.perf_counter() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                deadline = float("inf")
            if not self.read_output(0.05):
                time.sleep(0.01)
        os.close(self.fd)
        os.remove(self.key_waits)
        self.exit_rusage = rusage
        return rusage

    def dump(self):
        terminal = self.screen()
        return "\n".join(terminal.text(row) for row in range(1, ROWS + 1))
