#include "platform/terminal/TerminalSignals.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int kFlagSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t resizeSeen = 0;

// Filled before the terminal is changed and read only by the crash handler.
struct EmergencyRestore {
  volatile sig_atomic_t ready = 0;
  int modesFd = -1;
  termios modes{};
  int outputFd = -1;
  char reset[512] = {};
  std::size_t resetLength = 0;
};
EmergencyRestore emergency;

void onFlagSignal(int signal) {
  if (signal == SIGWINCH) {
    resizeSeen = 1;
  } else if (stopRequested == 0) {
    stopRequested = signal;
  }
}

// Only async-signal-safe calls here: tcsetattr, write, raise.
void onCrashSignal(int signal) {
  if (emergency.ready) {
    tcsetattr(emergency.modesFd, TCSANOW, &emergency.modes);
    std::size_t written = 0;
    while (written < emergency.resetLength) {
      const ssize_t n = write(emergency.outputFd, emergency.reset + written, emergency.resetLength - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }
  // SA_RESETHAND gave the signal back its default action, which now ends the process.
  raise(signal);
}

void setHandler(int signal, void (*handler)(int), int flags, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, &previous);
}

sigset_t flagSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kFlagSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

static_assert(std::size(kFlagSignals) + std::size(kCrashSignals) <= TerminalSignals::HandledSignals);

TerminalSignals::TerminalSignals() {
  stopRequested = 0;
  resizeSeen = 0;
  const sigset_t flagSignals = flagSignalSet();
  sigprocmask(SIG_BLOCK, &flagSignals, &previousMask_);
  waitMask_ = previousMask_;
  for (int signal : kFlagSignals) sigdelset(&waitMask_, signal);

  int slot = 0;
  for (int signal : kFlagSignals) setHandler(signal, onFlagSignal, 0, previousActions_[slot++]);
  for (int signal : kCrashSignals) setHandler(signal, onCrashSignal, SA_RESETHAND, previousActions_[slot++]);
}

TerminalSignals::~TerminalSignals() {
  forgetEmergencyRestore();
  int slot = 0;
  for (int signal : kFlagSignals) sigaction(signal, &previousActions_[slot++], nullptr);
  for (int signal : kCrashSignals) sigaction(signal, &previousActions_[slot++], nullptr);
  // A signal that came after the last wait is still pending: take it now, so that the
  // old handlers do not end the process in the middle of the restore.
  sigset_t flagSignals = flagSignalSet();
  const timespec noWait{0, 0};
  while (sigtimedwait(&flagSignals, nullptr, &noWait) > 0) {
  }
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

void TerminalSignals::prepareEmergencyRestore(int modesFd, const termios& modes, int outputFd,
                                              std::string_view resetSequence) {
  emergency.ready = 0;
  emergency.modesFd = modesFd;
  emergency.modes = modes;
  emergency.outputFd = outputFd;
  emergency.resetLength = std::min(resetSequence.size(), sizeof emergency.reset);
  std::memcpy(emergency.reset, resetSequence.data(), emergency.resetLength);
  emergency.ready = 1;
}

void TerminalSignals::forgetEmergencyRestore() { emergency.ready = 0; }

int TerminalSignals::stopSignal() { return stopRequested; }

bool TerminalSignals::takeResize() {
  if (!resizeSeen) return false;
  resizeSeen = 0;
  return true;
}
