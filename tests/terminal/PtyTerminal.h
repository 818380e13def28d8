#pragma once
// A pseudo-terminal of the test's own: the program (or a function, in a child process)
// runs on its slave side, and the test reads every byte written to the terminal, raw,
// before any terminal has interpreted it. The test plays the terminal: it types bytes,
// changes the window size as a terminal that honours a request would, or stops reading
// as a stalled terminal does. The program tells when it waits for a key through the
// key-wait log (terminal/KeyWaits.h).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TemporaryDirectory.h"
#include "terminal/KeyWaits.h"

namespace pty_test {

// Control sequences ESC [ parameters final in the output whose parameters (digits and
// semicolons) begin with `parametersStart`.
inline std::size_t countControlSequences(const std::string& output, const std::string& parametersStart,
                                         const std::string& final) {
  const std::string start = "\x1b[" + parametersStart;
  std::size_t found = 0;
  for (auto at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
    const auto end = output.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && output.compare(end, final.size(), final) == 0) ++found;
  }
  return found;
}

// Terminal output as text a failure message can show: control bytes as \xNN.
inline std::string visible(const std::string& bytes) {
  std::string text;
  char escaped[8];
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c != 0x7f) {
      text += static_cast<char>(c);
    } else {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text;
}

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  // Runs `body` in a child process whose standard streams are the slave side, in a
  // terminal of rows x columns; _exit with its result.
  PtyTerminal(const std::function<int()>& body, int rows = 25, int columns = 80)
      : keyWaits_(logFolder_.path() / "key-waits") {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // The modes "before" are read before the child exists: read after the fork, they
    // could already be the program's own.
    tcgetattr(master_, &modesBefore_);
    pid_ = fork();
    if (pid_ < 0) {
      close(slave);
      close(master_);
      throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave) != 0) _exit(125);
      setenv(key_wait::Variable, keyWaits_.file().c_str(), 1);
      _exit(body());
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyTerminal() {
    if (status_ < 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // The program in `directory`, with these variables set (an empty value removes one).
  // Sample bases installed on this machine would appear in C:'s root as EXEMPLES and
  // shift the listing: the program looks for none.
  static std::function<int()> program(const std::string& path, const std::string& directory,
                                      const std::map<std::string, std::string>& variables) {
    return [=] {
      if (chdir(directory.c_str()) != 0) return 126;
      setenv("XDG_DATA_HOME", "/nonexistent", 1);
      setenv("XDG_DATA_DIRS", "/nonexistent", 1);
      for (const auto& [name, value] : variables) {
        if (value.empty())
          unsetenv(name.c_str());
        else
          setenv(name.c_str(), value.c_str(), 1);
      }
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      return 127;
    };
  }

  pid_t pid() const { return pid_; }
  // The slave side's device, to act on the terminal as the program sees it.
  std::string slaveName() const { return ptsname(master_); }
  // Everything the terminal received so far (read it with pump or waitFor first).
  const std::string& output() const { return output_; }

  // Reads what the program writes, for `length`.
  void pump(std::chrono::milliseconds length) {
    const auto end = Clock::now() + length;
    for (;;) {
      readAvailable();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      pollfd input{master_, POLLIN, 0};
      poll(&input, 1, static_cast<int>(std::min<long>(left, 20)));
    }
  }
  // Reads until the output from offset `from` on holds `text`; false after the limit.
  bool waitFor(const std::string& text, std::size_t from = 0, std::chrono::milliseconds limit = key_wait::Patience) {
    const auto end = Clock::now() + limit;
    for (;;) {
      readAvailable();
      if (output_.find(text, std::min(from, output_.size())) != std::string::npos) return true;
      if (Clock::now() >= end) return false;
      pollfd input{master_, POLLIN, 0};
      poll(&input, 1, 20);
    }
  }

  // Types bytes and waits for a text that the screen they lead to sends.
  bool typeAndWaitFor(const std::string& bytes, const std::string& awaited) {
    const std::size_t mark = output().size();
    type(bytes);
    return waitFor(awaited, mark);
  }

  // Reads until the program waits for a key, having read every byte typed so far, in a
  // wait that began after the last type or resize; false after the limit. Call it
  // before a resize too, so that the wait it is answered with is the one after it.
  bool waitUntilWaiting(std::chrono::milliseconds limit = key_wait::Patience) {
    const auto end = Clock::now() + limit;
    for (;;) {
      if (keyWaits_.waitedAfter(typed_, waitsBeforeAction_)) {
        // The screen was written before the log's line: a read now takes the last of it
        // (a read that finds nothing first waits for what the pseudo-terminal holds).
        readAvailable();
        return true;
      }
      if (Clock::now() >= end) return false;
      pump(std::chrono::milliseconds(10));
    }
  }

  void type(const std::string& bytes) {
    waitsBeforeAction_ = keyWaits_.waits().size();
    typed_ += bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }
  // What a terminal does when its window changes size: the program gets SIGWINCH.
  void resize(int rows, int columns) {
    waitsBeforeAction_ = keyWaits_.waits().size();
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // The exit status (128 + the signal for a process killed by one), reading the output
  // meanwhile so that the program is never held up by a full terminal; -1 after the limit.
  int exitStatus(std::chrono::milliseconds limit = key_wait::Patience, bool keepReading = true) {
    const auto end = Clock::now() + limit;
    while (status_ < 0) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      if (Clock::now() >= end) return -1;
      if (keepReading)
        pump(std::chrono::milliseconds(10));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pump(std::chrono::milliseconds(50));
    return status_;
  }

  // Whether the terminal's modes are the ones it had before the program started.
  bool modesGivenBack() const {
    termios now{};
    tcgetattr(master_, &now);
    return now.c_iflag == modesBefore_.c_iflag && now.c_oflag == modesBefore_.c_oflag &&
           now.c_lflag == modesBefore_.c_lflag && now.c_cflag == modesBefore_.c_cflag;
  }

 private:
  void readAvailable() {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  TemporaryDirectory logFolder_;
  key_wait::KeyWaits keyWaits_;
  std::uint64_t typed_ = 0;
  std::size_t waitsBeforeAction_ = 0;
  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  termios modesBefore_{};
  std::string output_;
};

}  // namespace pty_test
