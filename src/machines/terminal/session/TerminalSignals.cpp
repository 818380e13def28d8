#include "machines/terminal/session/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "machines/terminal/session/StandardErrorCapture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARILEXE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARILEXE_SANITIZED 1
#endif
#endif
#ifdef VARILEXE_SANITIZED
#include <dlfcn.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr int FlagSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr int StopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The signals that stop a job from the terminal or from kill: each gives the terminal
// back, stops the program as it would have, and has it taken again when it goes on.
constexpr int JobStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// The faults the processor reports on an instruction that runs again after the handler.
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

template <std::size_t N>
bool isOneOf(int signal, const int (&signals)[N]) {
  return std::find(std::begin(signals), std::end(signals), signal) != std::end(signals);
}

enum class DefaultAction { EndsTheProcess, Ignored, StopsTheProcess, ContinuesTheProcess };

// What the system does with a signal that has no handler. Only the signals with
// another default action are named: every other one, the real-time signals and any
// signal this list does not know included, ends the process.
DefaultAction defaultActionOf(int signal) {
  switch (signal) {
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return DefaultAction::Ignored;
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return DefaultAction::StopsTheProcess;
    case SIGCONT:
      return DefaultAction::ContinuesTheProcess;
    default:
      return DefaultAction::EndsTheProcess;
  }
}

// Every other signal whose default action ends the process (a crash, SIGQUIT, SIGPIPE,
// SIGUSR1, SIGPWR, SIGIO, a real-time signal...) and that a handler can catch.
sigset_t endingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal = 1; signal < NSIG; ++signal)
    if (defaultActionOf(signal) == DefaultAction::EndsTheProcess && signal != SIGKILL && !isOneOf(signal, FlagSignals))
      sigaddset(&set, signal);
  return set;
}

volatile sig_atomic_t active = 0;  // an instance of TerminalSignals lives
volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t resizeSeen = 0;
volatile sig_atomic_t sendingOutput = 0;
volatile sig_atomic_t resumed = 0;  // the program went on after a job stop
int outputDepth = 0;

struct sigaction previousActions[NSIG];
bool installed[NSIG] = {};

// Filled before the terminal is changed and read only by the emergency restore.
struct EmergencyRestore {
  volatile sig_atomic_t ready = 0;
  volatile sig_atomic_t terminalHeld = 0;  // not given back for a job stop
  int modesFd = -1;
  termios modes{};
  // The terminal opened once more without blocking, so that a terminal that stopped
  // reading cannot hold the restore up; standard output when that fails.
  int outputFd = -1;
  bool ownOutputFd = false;
  char reset[512] = {};
  std::size_t resetLength = 0;
  char epilogue[64] = {};
  volatile sig_atomic_t epilogueLength = 0;
};
EmergencyRestore emergency;

void writeInEmergency(const char* bytes, std::size_t length) {
  std::size_t written = 0;
  bool flushed = false;
  while (written < length) {
    const ssize_t n = write(emergency.outputFd, bytes + written, length - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (!flushed) {
      // The terminal stopped reading: what it has not taken yet is dropped, so that the
      // reset finds room.
      tcflush(emergency.outputFd, TCOFLUSH);
      flushed = true;
    } else {
      return;
    }
  }
}

// Only async-signal-safe calls: tcsetattr, tcflush, write, and those of releaseStandardError.
void restoreInEmergency() {
  if (emergency.ready) {
    emergency.ready = 0;
    tcsetattr(emergency.modesFd, TCSANOW, &emergency.modes);
    writeInEmergency(emergency.reset, emergency.resetLength);
    writeInEmergency(emergency.epilogue, static_cast<std::size_t>(emergency.epilogueLength));
  }
  releaseStandardError();
}

void onFlagSignal(int signal) {
  if (signal == SIGWINCH) {
    resizeSeen = 1;
    return;
  }
  if (stopRequested == 0) stopRequested = signal;
  if (sendingOutput) TerminalSignals::endNow(128 + signal);
}

void onEndingSignal(int signal, siginfo_t* info, void*) {
  restoreInEmergency();
  // The handler from before ours (a sanitizer's) or the default action takes it from
  // here. A fault comes again with the same details when the faulting instruction runs
  // again on return; any other signal is sent again, and arrives once we return.
  sigaction(signal, &previousActions[signal], nullptr);
  if (isOneOf(signal, FaultSignals) && info != nullptr && info->si_code > 0) return;
  raise(signal);
}

// The signal's own default action, now: the process stops there (unless its process
// group is orphaned, which the system does not stop) and goes on after SIGCONT.
void stopAsByDefault(int signal) {
  struct sigaction byDefault {
  }, ours{};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);  // pending while the handler blocks it
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(signal, &ours, nullptr);
}

// Gives the terminal back as the emergency restore does, but leaves standard error held
// back and the restore ready for the end: the program takes the terminal again when it
// goes on (TerminalSignals::takeResume). Only a program in the foreground gives it back:
// one in the background gets SIGTTOU or SIGTTIN when it touches the terminal, and has
// nothing to give.
void onJobStopSignal(int signal) {
  const int savedErrno = errno;
  if (emergency.ready && emergency.terminalHeld && tcgetpgrp(emergency.modesFd) == getpgrp()) {
    emergency.terminalHeld = 0;
    tcsetattr(emergency.modesFd, TCSANOW, &emergency.modes);
    writeInEmergency(emergency.reset, emergency.resetLength);
  }
  stopAsByDefault(signal);
  resumed = 1;
  errno = savedErrno;
}

enum class WhenIgnored { Install, Leave };

#ifdef VARILEXE_SANITIZED
// A sanitizer that finds a fault without a signal reports it and ends the process
// itself; its report went to the held-back standard error, and comes out now.
void onSanitizerDeath() { restoreInEmergency(); }

// Each sanitizer runtime keeps its own: the one linked here and, with GCC, the separate
// runtime of the undefined-behaviour checks.
void setSanitizerDeathCallback(void (*callback)()) {
  __sanitizer_set_death_callback(callback);
  if (void* checks = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
    using Setter = void (*)(void (*)());
    if (auto set = reinterpret_cast<Setter>(dlsym(checks, "__sanitizer_set_death_callback"))) set(callback);
    dlclose(checks);
  }
}
#endif

void install(int signal, const struct sigaction& action, WhenIgnored whenIgnored) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  const bool ignored = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN;
  if (ignored && whenIgnored == WhenIgnored::Leave) return;
  if (sigaction(signal, &action, &previousActions[signal]) == 0) installed[signal] = true;
}

bool isOurs(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction == onEndingSignal;
  return action.sa_handler == onFlagSignal || action.sa_handler == onJobStopSignal;
}

sigset_t setOf(const int* signals, std::size_t count) {
  sigset_t set;
  sigemptyset(&set);
  for (std::size_t i = 0; i < count; ++i) sigaddset(&set, signals[i]);
  return set;
}

sigset_t flagSignalSet() { return setOf(FlagSignals, std::size(FlagSignals)); }
sigset_t stopSignalSet() { return setOf(StopSignals, std::size(StopSignals)); }
sigset_t jobStopSignalSet() { return setOf(JobStopSignals, std::size(JobStopSignals)); }

}  // namespace

TerminalSignals::TerminalSignals() {
  stopRequested = 0;
  resizeSeen = 0;
  const sigset_t flagSignals = flagSignalSet();
  sigprocmask(SIG_BLOCK, &flagSignals, &previousMask_);
  waitMask_ = previousMask_;
  for (int signal : FlagSignals) sigdelset(&waitMask_, signal);

  struct sigaction flag {};
  flag.sa_handler = onFlagSignal;
  sigemptyset(&flag.sa_mask);
  for (int signal : FlagSignals) install(signal, flag, WhenIgnored::Install);

  // One ending signal at a time: the others wait until the first has taken its course.
  // The glibc reserves two real-time signals for itself, which refuse a handler.
  const sigset_t endingSignals = endingSignalSet();
  struct sigaction ending {};
  ending.sa_sigaction = onEndingSignal;
  ending.sa_flags = SA_SIGINFO;
  ending.sa_mask = endingSignals;
  for (int signal : StopSignals) sigaddset(&ending.sa_mask, signal);
  for (int signal = 1; signal < NSIG; ++signal)
    if (sigismember(&endingSignals, signal) == 1) install(signal, ending, WhenIgnored::Leave);

  // Before curses starts, which would otherwise take SIGTSTP. Interrupted calls go on
  // once the program does: the terminal's modes, a read.
  struct sigaction jobStop {};
  jobStop.sa_handler = onJobStopSignal;
  jobStop.sa_flags = SA_RESTART;
  jobStop.sa_mask = jobStopSignalSet();
  for (int signal : JobStopSignals) install(signal, jobStop, WhenIgnored::Leave);
#ifdef VARILEXE_SANITIZED
  setSanitizerDeathCallback(onSanitizerDeath);
#endif
  active = 1;
}

TerminalSignals::~TerminalSignals() {
#ifdef VARILEXE_SANITIZED
  setSanitizerDeathCallback(nullptr);
#endif
  active = 0;
  sendingOutput = 0;
  forgetEmergencyRestore();
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!installed[signal]) continue;
    installed[signal] = false;
    // A handler installed after ours (by a library, a debugger's helper) stays.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && isOurs(current))
      sigaction(signal, &previousActions[signal], nullptr);
  }
  // A signal that came after the last wait is still pending: take it now, so that the
  // old handlers do not end the process in the middle of the restore.
  sigset_t flagSignals = flagSignalSet();
  const timespec noWait{0, 0};
  while (sigtimedwait(&flagSignals, nullptr, &noWait) > 0) {
  }
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

void TerminalSignals::prepareEmergencyRestore(int modesFd, const termios& modes, std::string_view resetSequence) {
  forgetEmergencyRestore();
  emergency.modesFd = modesFd;
  emergency.modes = modes;
  char name[256];
  const int own =
      ttyname_r(STDOUT_FILENO, name, sizeof name) == 0 ? open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  emergency.ownOutputFd = own >= 0;
  emergency.outputFd = own >= 0 ? own : STDOUT_FILENO;
  emergency.resetLength = std::min(resetSequence.size(), sizeof emergency.reset);
  std::memcpy(emergency.reset, resetSequence.data(), emergency.resetLength);
  emergency.terminalHeld = 1;
  emergency.ready = 1;
}

void TerminalSignals::forgetEmergencyRestore() {
  emergency.ready = 0;
  emergency.epilogueLength = 0;
  if (emergency.ownOutputFd) close(emergency.outputFd);
  emergency.ownOutputFd = false;
  emergency.outputFd = -1;
}

void TerminalSignals::setEmergencyEpilogue(std::string_view bytes) {
  emergency.epilogueLength = 0;
  const std::size_t length = std::min(bytes.size(), sizeof emergency.epilogue);
  std::memcpy(emergency.epilogue, bytes.data(), length);
  emergency.epilogueLength = static_cast<sig_atomic_t>(length);
}

void TerminalSignals::endNow(int status) {
  restoreInEmergency();
  _exit(status);
}

int TerminalSignals::stopSignal() { return stopRequested; }

bool TerminalSignals::takeResume() {
  if (!resumed) return false;
  resumed = 0;
  return true;
}

void TerminalSignals::terminalTakenAgain() { emergency.terminalHeld = 1; }

bool TerminalSignals::takeResize() {
  if (!resizeSeen) return false;
  resizeSeen = 0;
  return true;
}

TerminalSignals::OutputInProgress::OutputInProgress() : outermost_(active && outputDepth == 0) {
  ++outputDepth;
  if (!outermost_) return;
  sendingOutput = 1;
  const sigset_t jobStops = jobStopSignalSet();
  sigprocmask(SIG_BLOCK, &jobStops, nullptr);
  const sigset_t stops = stopSignalSet();
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

TerminalSignals::OutputInProgress::~OutputInProgress() {
  --outputDepth;
  if (!outermost_ || !active) return;
  const sigset_t stops = stopSignalSet();
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  sendingOutput = 0;
  const sigset_t jobStops = jobStopSignalSet();
  sigprocmask(SIG_UNBLOCK, &jobStops, nullptr);
}
