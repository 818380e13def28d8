"""The program on a pseudo-terminal of its own, driven key by key.

Every chunk of output is read as soon as it arrives and kept with its arrival time;
the emulated terminal takes the chunks only when the driver looks at the screen, so that
emulating never delays a read (and the start-up times stay those of the program).

The driver knows that the program waits for a key when it sits in ppoll without a
timeout (/proc/<pid>/syscall): a pause between typed characters has a timeout, the wait
for a key has none. After each key the driver waits for that, so a scenario never types
ahead of the program. Where /proc/<pid>/syscall cannot be read, a quiet spell of output
stands in for it.
"""

import fcntl
import os
import platform
import pty
import select
import signal
import struct
import termios
import time

from terminal_emulator import COLUMNS, ROWS, ChangeCountingTerminal

_PPOLL = {"x86_64": 271, "aarch64": 73, "riscv64": 73}.get(platform.machine())
_QUIET_SPELL = 0.4  # seconds without output, only where the wait cannot be seen
_CLOCK_TICK = os.sysconf("SC_CLK_TCK")


class ProgramStopped(Exception):
    pass


class ProgramSession:
    def __init__(self, program, directory, environment, arguments=()):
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
    def _in_wait_for_key(self):
        """Whether the program sits in ppoll without a timeout; None where that cannot be told."""
        if _PPOLL is None:
            return None
        try:
            with open(f"/proc/{self.pid}/syscall") as status:
                fields = status.read().split()
        except OSError:
            return None
        return len(fields) > 3 and fields[0] == str(_PPOLL) and int(fields[3], 16) == 0

    def context_switches(self):
        with open(f"/proc/{self.pid}/status") as status:
            return sum(int(line.split()[1]) for line in status if "ctxt_switches:" in line)

    def wait_until_waiting(self, switches_before=None, timeout=30.0):
        """Reads output until the program waits for a key and all it wrote has been read.
        With `switches_before`, the program must also have run since that count was taken
        (a key just typed may not have woken it yet)."""
        deadline = time.perf_counter() + timeout
        last_output = time.perf_counter()
        while time.perf_counter() < deadline:
            before = len(self.chunks)
            if not self.read_output(0.005):
                raise ProgramStopped("the program closed its terminal")
            if len(self.chunks) != before:
                last_output = time.perf_counter()
                continue
            waiting = self._in_wait_for_key()
            if waiting is None:
                if time.perf_counter() - last_output >= _QUIET_SPELL:
                    return
            elif waiting and (switches_before is None or self.context_switches() > switches_before):
                self.read_output(0.002)  # anything written just before the wait
                if self._in_wait_for_key():
                    return
        raise TimeoutError("the program did not come to wait for a key")

    def wait_for_text(self, text, timeout=30.0):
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
        switches = self.context_switches()
        os.write(self.fd, keys if isinstance(keys, bytes) else keys.encode())
        self.wait_until_waiting(switches)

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
        self.exit_rusage = rusage
        return rusage

    def dump(self):
        terminal = self.screen()
        return "\n".join(terminal.text(row) for row in range(1, ROWS + 1))
