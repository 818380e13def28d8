#pragma once
// Signals while the program holds the terminal.
//
// SIGTERM, SIGHUP and SIGINT ask the program to stop and SIGWINCH tells of a new
// terminal size: their handlers only set flags. The four signals stay blocked except
// while the machine waits (ppoll with waitMask()), so a signal can never slip in between
// the look at the flags and the wait, and the wait loops act on them in their own time.
//
// A stop must not wait for a terminal that stopped reading: while output is being sent
// (OutputInProgress) the stop signals are let through, and one that comes ends the
// program at once through the emergency restore.
//
// Every other signal whose default action ends the process (a crash, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGPWR, a real-time signal, ...: the list is made from the signals' default
// actions) cannot unwind to the normal restore: its handler gives the terminal back with
// async-signal-safe calls only, puts back the handler that was there before (a
// sanitizer's, which then reports the crash) and lets the signal take that course. A
// signal that was ignored when the program started stays ignored.
//
// SIGTSTP, SIGTTIN and SIGTTOU give the terminal back in the same way and stop the
// program as they would have; when it goes on, takeResume() tells the machine to take
// the terminal again. They wait while output is being sent, so that no half of an
// update reaches the shell's screen.

#include <signal.h>
#include <termios.h>

#include <string_view>

class TerminalSignals {
 public:
  // Installs the handlers and blocks the flag signals. One instance at a time.
  TerminalSignals();
  // Puts the previous handlers back where ours are still in place, and the signal mask.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // What the emergency restore writes back: the terminal modes of modesFd from before
  // the program, and to the terminal the bytes that leave the alternate screen, show the
  // cursor and reset the colours (and standard error is given back, see
  // StandardErrorCapture).
  static void prepareEmergencyRestore(int modesFd, const termios& modes, std::string_view resetSequence);
  static void forgetEmergencyRestore();
  // Bytes written after the reset sequence (the window-size request for the old size);
  // replaces the earlier ones.
  static void setEmergencyEpilogue(std::string_view bytes);
  // Gives the terminal back as a crash does and ends the process with this status.
  [[noreturn]] static void endNow(int status);

  // The signal that asked the program to stop, or 0.
  static int stopSignal();
  // Whether the program went on after a job stop since the last call: the terminal was
  // given back and is to be taken again; then terminalTakenAgain().
  static bool takeResume();
  static void terminalTakenAgain();
  // Whether the terminal changed size since the last call.
  static bool takeResize();
  // The signal mask to wait with: the flag signals are let through.
  const sigset_t* waitMask() const { return &waitMask_; }

  // While one lives, output is being sent: a stop signal ends the program at once.
  class OutputInProgress {
   public:
    OutputInProgress();
    ~OutputInProgress();
    OutputInProgress(const OutputInProgress&) = delete;
    OutputInProgress& operator=(const OutputInProgress&) = delete;

   private:
    bool outermost_;  // the one that lets the stop signals through
  };

 private:
  sigset_t previousMask_{};
  sigset_t waitMask_{};
};
