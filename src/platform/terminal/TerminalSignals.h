#pragma once
// Signals while the program holds the terminal.
//
// SIGTERM, SIGHUP and SIGINT ask the program to stop and SIGWINCH tells of a new
// terminal size: their handlers only set flags. The four signals stay blocked except
// while the machine waits (ppoll with waitMask()), so a signal can never slip in between
// the look at the flags and the wait, and the wait loops act on them in their own time.
//
// A crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, and SIGQUIT, which asks for one) cannot unwind to the normal
// restore: its handler writes the saved terminal modes and a prepared reset sequence back with async-signal-safe calls
// only, then lets the signal take its default course.

#include <signal.h>
#include <termios.h>

#include <string_view>

class TerminalSignals {
 public:
  // Installs the handlers and blocks the flag signals. One instance at a time.
  TerminalSignals();
  // Puts the previous handlers and signal mask back.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // What a crash writes back: the terminal modes of modesFd from before the program,
  // and to outputFd the bytes that leave the alternate screen, show the cursor and
  // reset the colours.
  static void prepareEmergencyRestore(int modesFd, const termios& modes, int outputFd, std::string_view resetSequence);
  static void forgetEmergencyRestore();

  // The signal that asked the program to stop, or 0.
  static int stopSignal();
  // Whether the terminal changed size since the last call.
  static bool takeResize();
  // The signal mask to wait with: the flag signals are let through.
  const sigset_t* waitMask() const { return &waitMask_; }

  static constexpr int HandledSignals = 10;

 private:
  sigset_t previousMask_{};
  sigset_t waitMask_{};
  struct sigaction previousActions_[HandledSignals] = {};
};
