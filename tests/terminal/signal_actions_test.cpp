// Every signal by what its default action does: each one that would end the process
// gives the terminal back first (the list is found here by sending each signal to a
// child with the default action, real-time signals included), and the job-control
// stops give the terminal back, stop the program, and have it take the terminal again
// when it goes on in the foreground.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>

#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

const std::string LeaveAlternateScreen = "\x1b[?1049l";  // xterm-256color's rmcup
const std::string EnterAlternateScreen = "\x1b[?1049h";  // and its smcup
const std::string NormalCursor = "\x1b[?12l\x1b[?25h";   // and its cnorm

std::string signalName(int signal) {
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
  return std::to_string(signal) + " (" + strsignal(signal) + ")";
}

// Whether a handler can be set for the signal and its default action ends a process:
// a child with the default action sends it to itself.
bool endsAProcessByDefault(int signal) {
  struct sigaction probe {};
  if (sigaction(signal, nullptr, &probe) != 0) return false;
  probe.sa_handler = SIG_DFL;
  if (sigaction(signal, &probe, nullptr) != 0) return false;  // SIGKILL, SIGSTOP, the C library's own
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    kill(getpid(), signal);  // delivered before kill returns
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

std::vector<int> signalsThatEndAProcess() {
  std::vector<int> signals;
  for (int signal = 1; signal <= SIGRTMAX; ++signal)
    if (signal != SIGKILL && endsAProcessByDefault(signal)) signals.push_back(signal);
  return signals;
}

// The sanitizers would report a signal they watch, sent from outside, as a crash of
// theirs; here each signal is to take its default course once the terminal is back.
std::string withoutSanitizerHandlers(const char* variable) {
  const char* existing = std::getenv(variable);
  return std::string(existing ? existing : "") + (existing && *existing ? ":" : "") +
         "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

class SignalActions : public ::testing::Test {
 protected:
  void SetUp() override { tmux_test::writeSampleDriveC(dir); }

  std::function<int()> program() const {
    auto run = PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                                    {{"LANG", "C.UTF-8"},
                                     {"TERM", "xterm-256color"},
                                     {"ASAN_OPTIONS", withoutSanitizerHandlers("ASAN_OPTIONS")},
                                     {"UBSAN_OPTIONS", withoutSanitizerHandlers("UBSAN_OPTIONS")}});
    return [run] {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      return run();
    };
  }

  TemporaryDirectory dir;
};

// The terminal was given back: its modes as before, and after `from` in its output, the
// bytes that leave the program's screen and show the cursor again.
void expectTerminalGivenBack(const PtyTerminal& terminal, std::size_t from) {
  EXPECT_TRUE(terminal.modesGivenBack()) << "terminal modes not given back";
  EXPECT_NE(terminal.output().find(LeaveAlternateScreen, from), std::string::npos) << "still in the program's screen";
  EXPECT_NE(terminal.output().find(NormalCursor, from), std::string::npos) << "cursor not shown again";
}

TEST_F(SignalActions, EverySignalWhoseDefaultEndsTheProcessGivesTheTerminalBackFirst) {
  const std::vector<int> signals = signalsThatEndAProcess();
  // The list must hold what a hand-made one forgot.
  for (int expected : {SIGPWR, SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMAX, SIGQUIT, SIGSEGV})
    ASSERT_NE(std::find(signals.begin(), signals.end(), expected), signals.end()) << signalName(expected);
  // A few programs at a time, each at the logo.
  constexpr std::size_t Together = 6;
  for (std::size_t first = 0; first < signals.size(); first += Together) {
    std::vector<std::unique_ptr<PtyTerminal>> terminals;
    const std::size_t end = std::min(signals.size(), first + Together);
    for (std::size_t i = first; i < end; ++i) terminals.push_back(std::make_unique<PtyTerminal>(program()));
    for (std::size_t i = first; i < end; ++i) {
      SCOPED_TRACE(signalName(signals[i]));
      PtyTerminal& terminal = *terminals[i - first];
      ASSERT_TRUE(terminal.waitFor("VARILEXE"));
      ASSERT_TRUE(terminal.waitUntilWaiting());
      const std::size_t mark = terminal.output().size();
      ::kill(terminal.pid(), signals[i]);
      EXPECT_EQ(terminal.exitStatus(), 128 + signals[i]);
      expectTerminalGivenBack(terminal, mark);
    }
  }
}

// A shell's part in job control, in the test's own terminal: the program runs in a
// process group of its own in the foreground; a stop gives the terminal to the shell,
// which tells the test; the test has it go on in the foreground or in the background.
class JobShell {
 public:
  explicit JobShell(std::function<int()> program) {
    if (pipe(reports_) != 0 || pipe(orders_) != 0) throw std::runtime_error("pipe");
    terminal_ = std::make_unique<PtyTerminal>([this, program] { return run(program); });
    close(reports_[1]);
    close(orders_[0]);
    FILE* reports = fdopen(reports_[0], "r");
    if (reports == nullptr || fscanf(reports, "%d", &programPid_) != 1) throw std::runtime_error("no program");
    reports_file_ = reports;
  }
  ~JobShell() {
    close(orders_[1]);
    terminal_.reset();
    fclose(reports_file_);
  }

  PtyTerminal& terminal() { return *terminal_; }
  pid_t programPid() const { return programPid_; }

  // The signal that stopped the program, or 0 when it did not stop in time.
  int stoppedBy() {
    pollfd report{fileno(reports_file_), POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + key_wait::Patience;
    while (poll(&report, 1, 20) == 0) {
      terminal_->pump(0ms);
      if (std::chrono::steady_clock::now() > end) return 0;
    }
    int signal = 0;
    if (fscanf(reports_file_, "%d", &signal) != 1) return 0;
    // A stopped program writes nothing more: one read takes all it wrote before.
    terminal_->pump(0ms);
    return signal;
  }
  void goOnInTheForeground() { order('f'); }
  void goOnInTheBackground() { order('b'); }

 private:
  void order(char what) {
    if (write(orders_[1], &what, 1) != 1) throw std::runtime_error("order");
  }

  // In the child: the session leader of the pseudo-terminal, as a shell is.
  int run(const std::function<int()>& program) {
    close(reports_[0]);
    close(orders_[1]);
    std::signal(SIGTTOU, SIG_IGN);  // a shell in the background takes the terminal back
    int ready[2];
    if (pipe(ready) != 0) return 120;
    const pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      std::signal(SIGTTOU, SIG_DFL);
      char go = 0;
      close(ready[1]);
      if (read(ready[0], &go, 1) != 1) _exit(121);
      _exit(program());
    }
    setpgid(child, child);
    tcsetpgrp(STDIN_FILENO, child);
    if (write(ready[1], "g", 1) != 1) return 124;
    close(ready[1]);
    dprintf(reports_[1], "%d\n", child);
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WUNTRACED) != child) return 122;
      if (!WIFSTOPPED(status)) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      tcsetpgrp(STDIN_FILENO, getpgrp());
      dprintf(reports_[1], "%d\n", WSTOPSIG(status));
      char what = 0;
      if (read(orders_[0], &what, 1) != 1) return 123;
      if (what == 'f') tcsetpgrp(STDIN_FILENO, child);
      kill(-child, SIGCONT);
    }
  }

  int reports_[2] = {-1, -1};
  int orders_[2] = {-1, -1};
  FILE* reports_file_ = nullptr;
  pid_t programPid_ = -1;
  std::unique_ptr<PtyTerminal> terminal_;
};

bool terminalIsRaw(const PtyTerminal& terminal) {
  termios modes{};
  const int slave = open(terminal.slaveName().c_str(), O_RDONLY | O_NOCTTY);
  tcgetattr(slave, &modes);
  close(slave);
  return !(modes.c_lflag & (ICANON | ECHO | ISIG));
}

TEST_F(SignalActions, AJobStopGivesTheTerminalBackAndTheForegroundTakesItAgain) {
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(signalName(signal));
    JobShell shell(program());
    PtyTerminal& terminal = shell.terminal();
    ASSERT_TRUE(terminal.waitFor("VARILEXE"));
    ASSERT_TRUE(terminal.waitUntilWaiting());
    ASSERT_TRUE(terminalIsRaw(terminal));

    std::size_t mark = terminal.output().size();
    ::kill(shell.programPid(), signal);
    ASSERT_EQ(shell.stoppedBy(), signal);
    expectTerminalGivenBack(terminal, mark);

    // In the background it touches nothing and stops again as soon as it would.
    mark = terminal.output().size();
    shell.goOnInTheBackground();
    EXPECT_EQ(shell.stoppedBy(), SIGTTOU);
    EXPECT_EQ(terminal.output().substr(mark), "") << "written from the background";
    EXPECT_TRUE(terminal.modesGivenBack());

    mark = terminal.output().size();
    shell.goOnInTheForeground();
    EXPECT_TRUE(terminal.waitFor(EnterAlternateScreen, mark)) << "the program's screen again";
    EXPECT_TRUE(terminal.waitFor("VARILEXE", mark)) << "repainted";
    EXPECT_TRUE(terminalIsRaw(terminal));
    EXPECT_TRUE(terminal.typeAndWaitFor("x", "lecteur C")) << "keys work again";

    mark = terminal.output().size();
    ::kill(shell.programPid(), SIGTERM);
    EXPECT_EQ(terminal.exitStatus(), 128 + SIGTERM);
    expectTerminalGivenBack(terminal, mark);
  }
}

}  // namespace
