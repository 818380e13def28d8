#include "platform/terminal/TerminalSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/terminal/StandardErrorCapture.h"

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

constexpr int kFlagSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGWINCH};
constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Every other signal whose default action ends the process.
constexpr int kEndingSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGQUIT, SIGTRAP,   SIGSYS,
                                  SIGXCPU, SIGXFSZ, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};
// The faults the processor reports on an instruction that runs again after the handler.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

volatile sig_atomic_t active = 0;  // an instance of TerminalSignals lives
volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t resizeSeen = 0;
volatile sig_atomic_t sendingOutput = 0;
int outputDepth = 0;

struct sigaction previousActions[NSIG];
bool installed[NSIG] = {};

// Filled before the terminal is changed and read only by the emergency restore.
struct EmergencyRestore {
  volatile sig_atomic_t ready = 0;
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

bool isFault(int signal) {
  return std::find(std::begin(kFaultSignals), std::end(kFaultSignals), signal) != std::end(kFaultSignals);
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
  if (isFault(signal) && info != nullptr && info->si_code > 0) return;
  raise(signal);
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
  return action.sa_handler == onFlagSignal;
}

sigset_t setOf(const int* signals, std::size_t count) {
  sigset_t set;
  sigemptyset(&set);
  for (std::size_t i = 0; i < count; ++i) sigaddset(&set, signals[i]);
  return set;
}

sigset_t flagSignalSet() { return setOf(kFlagSignals, std::size(kFlagSignals)); }
sigset_t stopSignalSet() { return setOf(kStopSignals, std::size(kStopSignals)); }

}  // namespace

TerminalSignals::TerminalSignals() {
  stopRequested = 0;
  resizeSeen = 0;
  const sigset_t flagSignals = flagSignalSet();
  sigprocmask(SIG_BLOCK, &flagSignals, &previousMask_);
  waitMask_ = previousMask_;
  for (int signal : kFlagSignals) sigdelset(&waitMask_, signal);

  struct sigaction flag {};
  flag.sa_handler = onFlagSignal;
  sigemptyset(&flag.sa_mask);
  for (int signal : kFlagSignals) install(signal, flag, WhenIgnored::Install);

  // One ending signal at a time: the others wait until the first has taken its course.
  struct sigaction ending {};
  ending.sa_sigaction = onEndingSignal;
  ending.sa_flags = SA_SIGINFO;
  ending.sa_mask = setOf(kEndingSignals, std::size(kEndingSignals));
  sigaddset(&ending.sa_mask, SIGTERM);
  sigaddset(&ending.sa_mask, SIGHUP);
  sigaddset(&ending.sa_mask, SIGINT);
  for (int signal : kEndingSignals) install(signal, ending, WhenIgnored::Leave);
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

bool TerminalSignals::takeResize() {
  if (!resizeSeen) return false;
  resizeSeen = 0;
  return true;
}

TerminalSignals::OutputInProgress::OutputInProgress() : outermost_(active && outputDepth == 0) {
  ++outputDepth;
  if (!outermost_) return;
  sendingOutput = 1;
  const sigset_t stops = stopSignalSet();
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

TerminalSignals::OutputInProgress::~OutputInProgress() {
  --outputDepth;
  if (!outermost_ || !active) return;
  const sigset_t stops = stopSignalSet();
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  sendingOutput = 0;
}
