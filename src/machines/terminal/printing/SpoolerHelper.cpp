#include "machines/terminal/printing/SpoolerHelper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "machines/terminal/printing/SpoolerConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the helper sends, one line each: "S" and the server's name, then "1" or "0" and
// the reason of a failure.
constexpr char ServerLine = 'S';
constexpr char SucceededLine = '1';
constexpr char FailedLine = '0';

std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

void sendLine(int fd, char kind, const std::string& text) {
  const std::string line = kind + oneLine(text) + '\n';
  std::size_t sent = 0;
  while (sent < line.size()) {
    const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// In the helper, before anything else: it must not act as the program does on the
// terminal, nor outlive the program.
void becomeHelper(pid_t program) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != program) _exit(1);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setsid();  // no controlling terminal: the library cannot ask anything on it
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing >= 0) {
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    close(nothing);
  }
}

[[noreturn]] void runHelper(int answer, pid_t program,
                            const std::function<SpoolerOutcome(const ServerNamed&)>& operation) {
  becomeHelper(program);
  const SpoolerOutcome outcome =
      operation([answer](const std::string& server) { sendLine(answer, ServerLine, server); });
  sendLine(answer, outcome.succeeded ? SucceededLine : FailedLine, outcome.failure);
  _exit(0);  // neither the program's exit handlers nor its buffers
}

const std::string StoppedBySignal = "interrompu par un signal";
constexpr int StopSignals[] = {SIGTERM, SIGHUP, SIGINT};

sigset_t stopSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal : StopSignals) sigaddset(&stops, signal);
  return stops;
}

// Whether SIGTERM, SIGHUP or SIGINT waits to be delivered: the terminal machine keeps
// them blocked outside its own waits, and acts on them at the next one.
bool stopSignalPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int signal : StopSignals)
    if (sigismember(&pending, signal) == 1) return true;
  return false;
}

// A descriptor that is readable while a stop signal is pending, or -1.
int stopSignalWatch() {
  const sigset_t stops = stopSignals();
  return signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
}

// The helper's lines as they come.
class HelperAnswer {
 public:
  void add(const char* bytes, std::size_t count) {
    text_.append(bytes, count);
    for (std::size_t end = 0; (end = text_.find('\n')) != std::string::npos; text_.erase(0, end + 1)) {
      const std::string line = text_.substr(0, end);
      if (line.empty()) continue;
      if (line[0] == ServerLine) server_ = line.substr(1);
      if (line[0] == SucceededLine || line[0] == FailedLine)
        outcome_ = SpoolerOutcome{line[0] == SucceededLine, line.substr(1)};
    }
  }
  const std::optional<SpoolerOutcome>& outcome() const { return outcome_; }
  const std::string& server() const { return server_; }

 private:
  std::string text_;
  std::string server_;
  std::optional<SpoolerOutcome> outcome_;
};

enum class WaitEnd { Answered, TimeUp, StopSignal };

// Reads the helper's answer until it closes its end, the deadline passes or a stop
// signal is pending.
WaitEnd readAnswer(int answer, Clock::time_point deadline, HelperAnswer& into) {
  const int stops = stopSignalWatch();
  WaitEnd end = WaitEnd::TimeUp;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd watched[2] = {{answer, POLLIN, 0}, {stops, POLLIN, 0}};
    const int ready = poll(watched, stops >= 0 ? 2 : 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (watched[1].revents & POLLIN) {
      end = WaitEnd::StopSignal;
      break;
    }
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[512];
      const ssize_t n = read(answer, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        end = WaitEnd::Answered;
        break;
      }
      into.add(buffer, static_cast<std::size_t>(n));
    }
  }
  if (stops >= 0) close(stops);
  return end;
}

std::string helperEnded(int status) {
  if (WIFSIGNALED(status))
    return "le client d'impression s'est arrêté (signal " + std::to_string(WTERMSIG(status)) + ")";
  return "le client d'impression s'est arrêté sans répondre";
}

}  // namespace

SpoolerOutcome runInSpoolerHelper(const std::function<SpoolerOutcome(const ServerNamed&)>& operation,
                                  std::chrono::milliseconds budget) {
  const auto deadline = Clock::now() + budget;
  if (stopSignalPending()) return {false, StoppedBySignal};
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return {false, "pas de processus pour le client d'impression"};
  const pid_t program = getpid();
  const pid_t helper = fork();
  if (helper < 0) {
    close(answer[0]);
    close(answer[1]);
    return {false, "pas de processus pour le client d'impression"};
  }
  if (helper == 0) {
    close(answer[0]);
    runHelper(answer[1], program, operation);
  }
  close(answer[1]);
  HelperAnswer received;
  const WaitEnd end = readAnswer(answer[0], deadline, received);
  close(answer[0]);
  if (end != WaitEnd::Answered) kill(helper, SIGKILL);
  int status = 0;
  while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
  }
  if (end == WaitEnd::StopSignal) return {false, StoppedBySignal};
  if (end == WaitEnd::TimeUp) return {false, noAnswerReason(received.server(), budget)};
  if (received.outcome()) return *received.outcome();
  return {false, helperEnded(status)};
}
