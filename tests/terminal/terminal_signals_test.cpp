// Signals and standard error while the program holds the terminal: every signal that
// ends the process gives the terminal back first, a crash still reaches the handler
// that was there before (a sanitizer's report comes out after the terminal is given
// back), and what is written to standard error during a session appears after it.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "machines/terminal/session/TerminalSession.h"
#include "machines/terminal/session/TerminalSignals.h"
#include "support/ScriptedProgram.h"
#include "terminal/PtyTerminal.h"
#include "terminal/SampleDriveC.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace std::chrono_literals;
using pty_test::PtyTerminal;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

const std::string LeaveAlternateScreen = "\x1b[?1049l";  // xterm-256color's rmcup
const std::string NormalCursor = "\x1b[?12l\x1b[?25h";   // and its cnorm
const std::string Down = "\x1b[B";
const std::string Right = "\x1b[C";

// The terminal was given back: its modes as before, and after `from` in its output, the
// bytes that leave the program's screen and show the cursor again.
void expectTerminalGivenBack(const PtyTerminal& terminal, std::size_t from) {
  EXPECT_TRUE(terminal.modesGivenBack()) << "terminal modes not given back";
  EXPECT_NE(terminal.output().find(LeaveAlternateScreen, from), std::string::npos) << "still in the program's screen";
  EXPECT_NE(terminal.output().find(NormalCursor, from), std::string::npos) << "cursor not shown again";
}

// Whether the process is blocked in a pause: in ppoll with a time limit (a key wait has
// none), as the kernel shows it (the call's number, then its arguments).
bool inAPause(pid_t pid) {
  std::istringstream call(tmux_test::readWholeFile("/proc/" + std::to_string(pid) + "/syscall"));
  long number = -1;
  std::string descriptors, count, limit;
  call >> number >> descriptors >> count >> limit;
  return number == SYS_ppoll && !limit.empty() && limit != "0x0";
}

using Terminals = std::vector<std::unique_ptr<PtyTerminal>>;

// The real program, in a pseudo-terminal of the test's own.
class ProgramSignals : public ::testing::Test {
 protected:
  void SetUp() override { tmux_test::writeSampleDriveC(dir); }

  std::unique_ptr<PtyTerminal> start(const std::function<void()>& beforeStart = [] {}) const {
    auto program =
        PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                             {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}, {"LINES", ""}, {"COLUMNS", ""}});
    return std::make_unique<PtyTerminal>([=] {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      beforeStart();
      return program();
    });
  }

  // Every step is typed into each program, then awaited in each, so that their pauses (a
  // sentence typed out letter by letter) run at the same time.
  static void step(const Terminals& all, const std::string& bytes, const std::string& awaited) {
    std::vector<std::size_t> marks;
    for (const auto& terminal : all) {
      marks.push_back(terminal->output().size());
      terminal->type(bytes);
    }
    for (std::size_t i = 0; i < all.size(); ++i)
      ASSERT_TRUE(all[i]->waitFor(awaited, marks[i])) << "waiting for " << awaited << " in program " << i;
  }

  static void eachWaits(const Terminals& all) {
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_TRUE(all[i]->waitUntilWaiting()) << "program " << i;
  }

  static void reachLogo(const Terminals& all) {
    eachWaits(all);
    for (const auto& terminal : all) ASSERT_NE(terminal->output().find("VARILEXE"), std::string::npos);
  }

  static void reachModeChoice(const Terminals& all) {
    reachLogo(all);
    step(all, "x", "lecteur C");
    step(all, Down + Down + "\r", "LECON");
    step(all, Right + "\r", "Choix du mode");
  }

  // The automatic text, typed out with a pause after every letter: the program blocks in
  // a pause, the ending signals are let through only there and in a key wait (where the
  // automatic text never is), so the signal is taken in a pause.
  static void reachPause(const Terminals& all) {
    reachModeChoice(all);
    step(all, Down + Down + "\r", "TEXTE AUTOMATIQUE");
    for (const auto& terminal : all) {
      ASSERT_TRUE(tmux_test::eventually([&] {
        for (const auto& other : all) other->pump(1ms);
        return inAPause(terminal->pid());
      })) << "the program never paused in the automatic text";
    }
  }

  static void reachEditor(const Terminals& all) {
    reachModeChoice(all);
    step(all, Down + "\r", "Accepter la phrase");
    eachWaits(all);  // the sentence is typed out
    for (const auto& terminal : all) terminal->type("A");
    eachWaits(all);
    step(all, "S", "Souhaitez-vous");
    step(all, "\r", "MODIFICATION");
    eachWaits(all);
  }

  // One program for each signal, all brought to the same place at once, then each ended
  // by its signal.
  void sendEachEndingSignal(void (*reach)(const Terminals&)) const {
    const int signals[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP};
    Terminals all;
    for ([[maybe_unused]] int signal : signals) all.push_back(start());
    reach(all);
    ASSERT_FALSE(HasFatalFailure());
    for (std::size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(strsignal(signals[i]));
      const std::size_t mark = all[i]->output().size();
      ::kill(all[i]->pid(), signals[i]);
      EXPECT_EQ(all[i]->exitStatus(), 128 + signals[i]);
      expectTerminalGivenBack(*all[i], mark);
    }
  }

  TemporaryDirectory dir;
};

TEST_F(ProgramSignals, EveryEndingSignalAtTheLogoGivesTheTerminalBack) { sendEachEndingSignal(reachLogo); }
TEST_F(ProgramSignals, EveryEndingSignalInAPauseGivesTheTerminalBack) { sendEachEndingSignal(reachPause); }
TEST_F(ProgramSignals, EveryEndingSignalInTheEditorGivesTheTerminalBack) { sendEachEndingSignal(reachEditor); }

TEST_F(ProgramSignals, ASignalIgnoredWhenTheProgramStartsStaysIgnored) {
  Terminals one;
  one.push_back(start([] { std::signal(SIGUSR1, SIG_IGN); }));
  reachLogo(one);
  // Were it not ignored, the signal would end the program before it reads the key.
  ::kill(one[0]->pid(), SIGUSR1);
  step(one, "x", "lecteur C");
  ::kill(one[0]->pid(), SIGTERM);
  EXPECT_EQ(one[0]->exitStatus(), 128 + SIGTERM);
}

// A session of the terminal machine in a child process on the test's own terminal.
int inSession(const std::function<void(TerminalSession&)>& body) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  TerminalSession session;
  body(session);
  return 0;
}

TEST(SessionStandardError, WhatIsWrittenDuringASessionAppearsAfterIt) {
  PtyTerminal terminal([] {
    return inSession([](TerminalSession& session) {
      std::fputs("message written under the screen\n", stderr);
      session.restore();
      std::fputs("message written after\n", stderr);
    });
  });
  ASSERT_EQ(terminal.exitStatus(), 0);
  const std::string& output = terminal.output();
  const std::size_t given = output.find(LeaveAlternateScreen);
  const std::size_t under = output.find("message written under the screen");
  ASSERT_NE(given, std::string::npos);
  ASSERT_NE(under, std::string::npos);
  EXPECT_GT(under, given);
  EXPECT_EQ(output.find("message written under the screen", under + 1), std::string::npos) << "written twice";
  EXPECT_GT(output.find("message written after"), under);
}

TEST(SessionStandardError, AStandardErrorThatIsNotTheTerminalReceivesItsBytesAtOnce) {
  TemporaryDirectory dir;
  const std::string log = (dir.path() / "errors").string();
  PtyTerminal terminal([log] {
    const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    return inSession([log](TerminalSession&) {
      std::fputs("at once\n", stderr);
      if (tmux_test::readWholeFile(log) != "at once\n") _exit(3);
    });
  });
  EXPECT_EQ(terminal.exitStatus(), 0);
}

// Faults in the middle of a session: the terminal is given back, what standard error
// held comes out, and then the fault takes its course. Under the sanitizers their report
// comes last: for a fault the processor reports (through the handler from before ours)
// and for one their checks find without a signal (a store through a null pointer).
TEST(SessionCrash, ACrashGivesTheTerminalBackThenTheSanitizersReport) {
  const struct {
    const char* name;
    void (*crash)();
    const char* report;
  } cases[] = {
      {"a store at an address that is not mapped",
       [] {
         volatile std::uintptr_t unmapped = 16;
         *reinterpret_cast<volatile int*>(unmapped) = 1;
       },
       "AddressSanitizer: SEGV on unknown address 0x000000000010"},
      {"a store through a null pointer",
       [] {
         volatile int* volatile nowhere = nullptr;
         *nowhere = 1;
       },
       "runtime error: store to null pointer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal([crash = c.crash] {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      return inSession([crash](TerminalSession&) {
        std::fputs("held before the crash\n", stderr);
        crash();
      });
    });
    const int status = terminal.exitStatus();
    const std::string& output = terminal.output();
    EXPECT_TRUE(terminal.modesGivenBack()) << "status " << status;
    const std::size_t given = output.find(LeaveAlternateScreen);
    const std::size_t held = output.find("held before the crash");
    ASSERT_NE(given, std::string::npos) << output;
    ASSERT_NE(held, std::string::npos) << output;
    EXPECT_GT(held, given);
    if (Sanitized) {
      EXPECT_NE(status, 0);
      const std::size_t report = output.find(c.report);
      ASSERT_NE(report, std::string::npos) << output.substr(given);
      EXPECT_GT(report, held);
    } else {
      EXPECT_EQ(status, 128 + SIGSEGV);
    }
  }
}

// Handlers of others, in this process.
volatile sig_atomic_t earlierHandlerCalls = 0;
void earlierHandler(int) { earlierHandlerCalls = earlierHandlerCalls + 1; }
void laterHandler(int) {}

TEST(SignalHandlers, AnEndingSignalReachesTheHandlerFromBeforeOurs) {
  struct sigaction earlier {
  }, saved{};
  earlier.sa_handler = earlierHandler;
  sigaction(SIGUSR2, &earlier, &saved);
  earlierHandlerCalls = 0;
  {
    TerminalSignals signals;
    raise(SIGUSR2);
    EXPECT_EQ(earlierHandlerCalls, 1);
  }
  sigaction(SIGUSR2, &saved, nullptr);
}

TEST(SignalHandlers, OnlyOurOwnHandlersArePutBack) {
  struct sigaction savedUsr1 {
  }, savedTerm{}, later{}, now{};
  sigaction(SIGUSR1, nullptr, &savedUsr1);
  sigaction(SIGTERM, nullptr, &savedTerm);
  later.sa_handler = laterHandler;
  {
    TerminalSignals signals;
    sigaction(SIGUSR1, &later, nullptr);  // a library takes the signal over meanwhile
  }
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, laterHandler) << "a handler installed after ours was replaced";
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, savedTerm.sa_handler) << "our handler was not put back";
  sigaction(SIGUSR1, &savedUsr1, nullptr);
}

}  // namespace
