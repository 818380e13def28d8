#include "machines/terminal/session/TerminalSession.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "machines/terminal/session/StandardErrorCapture.h"
#include "machines/terminal/session/TerminalOutput.h"

namespace {

// The display is Unicode (box drawing, arrows). A terminal started without any locale
// settings is a UTF-8 terminal in practice; a locale that names another character set
// is left as it is and ncursesw converts what that set can show.
void useTerminalCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Sent last on a terminal without an alternate screen, which keeps the last screen
// drawn: the program's last clear, after which the cursor stands in the top-left
// corner, as the program leaves it.
std::string lastClear() { return terminfoString("rmcup").empty() ? terminfoString("clear") : std::string(); }

// What a crash sends to give the terminal back: plain colours, the usual cursor in its
// usual shape, and the screen the shell was using.
std::string emergencyResetSequence() {
  return terminfoString("sgr0") + terminfoString("cnorm") + terminfoString("Se") + terminfoString("rmcup") +
         lastClear();
}

std::string unusableTerminal() {
  const char* term = std::getenv("TERM");
  return std::string("terminal inconnu ou inutilisable (TERM=") + (term ? term : "") + ")";
}

// The size the terminal reports, bounded as curses is told it.
std::optional<TerminalSize> reportedSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return boundedTerminalSize(size.ws_row, size.ws_col);
}

// Whether the terminal reports a size beyond what curses is told.
bool beyondTheBounds(const TerminalSize& told) {
  winsize size{};
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
         (size.ws_row != told.rowCount || size.ws_col != told.columnCount);
}

// Sets an environment variable for the life of the object, then puts back what it was.
class VariableForNow {
 public:
  VariableForNow(const char* name, int value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, std::to_string(value).c_str(), 1);
  }
  ~VariableForNow() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  VariableForNow(const VariableForNow&) = delete;
  VariableForNow& operator=(const VariableForNow&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// curses on standard output, the terminal's own size in it. LINES and COLUMNS in the
// environment must not stand for the terminal's real size: curses asks the terminal
// alone, except for a size beyond its bounds, which it is told through those variables.
SCREEN* startCursesScreen() {
  const std::optional<TerminalSize> size = reportedSize();
  if (size && beyondTheBounds(*size)) {
    const VariableForNow linesVariable("LINES", size->rowCount);
    const VariableForNow columnsVariable("COLUMNS", size->columnCount);
    use_env(TRUE);
    use_tioctl(FALSE);
    return newterm(nullptr, stdout, stdin);
  }
  use_env(FALSE);
  use_tioctl(TRUE);
  return newterm(nullptr, stdout, stdin);
}

}  // namespace

TerminalSize boundedTerminalSize(int rowCount, int columnCount) {
  return {std::min(rowCount, TerminalSize::LargestRows), std::min(columnCount, TerminalSize::LargestColumns)};
}

bool TerminalSession::standardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

TerminalSession::TerminalSession() {
  useTerminalCharacterSet();
  // Given back last, once the terminal is the shell's again.
  holdBackStandardError();
  onRestore([] { releaseStandardError(); });
  try {
    termios original{};
    if (tcgetattr(STDIN_FILENO, &original) != 0) throw std::runtime_error("le terminal ne répond pas");
    onRestore([original] { tcsetattr(STDIN_FILENO, TCSADRAIN, &original); });

    // Before curses starts, so that it leaves these signals to us.
    signals_.emplace();
    onRestore([this] { signals_.reset(); });

    startCurses();
    setRawModes();
    TerminalSignals::prepareEmergencyRestore(STDIN_FILENO, original, emergencyResetSequence());
    onRestore([] { TerminalSignals::forgetEmergencyRestore(); });
  } catch (...) {
    restore();
    throw;
  }
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::onRestore(std::function<void()> step) { restoreSteps_.push_back(std::move(step)); }

void TerminalSession::restore() {
  TerminalSignals::OutputInProgress sending;
  while (!restoreSteps_.empty()) {
    auto step = std::move(restoreSteps_.back());
    restoreSteps_.pop_back();
    step();
  }
}

void TerminalSession::startCurses() {
  SCREEN* screen = startCursesScreen();
  if (screen == nullptr) throw std::runtime_error(unusableTerminal());
  onRestore([screen, clear = lastClear()] {
    endwin();
    delscreen(screen);
    sendToTerminal(clear);
  });
  // A terminal that cannot place the cursor (TERM=dumb) would show the screens as one
  // long line.
  if (terminfoString("cup").empty()) throw std::runtime_error(unusableTerminal());
}

// curses resumes after endwin as it does after its own suspension: the program's modes,
// then its screen. The modes come first and alone: in the background, setting them stops
// the program again (SIGTTOU) before anything is written, until it is in the foreground.
void TerminalSession::takeTerminalAgain() {
  reset_prog_mode();
  TerminalSignals::OutputInProgress sending;
  endwin();
  TerminalSignals::terminalTakenAgain();
}

bool TerminalSession::adoptTerminalSize() {
  const std::optional<TerminalSize> size = reportedSize();
  return size && resizeterm(size->rowCount, size->columnCount) == OK;
}

// No echo, no signal keys, no flow control and no translation of Enter, so that every
// key reaches the program as typed: Ctrl+S, Ctrl+P, Ctrl+D and Ctrl+C as 19, 16, 4, 3.
// The modes are recorded as curses' program modes, which endwin leaves and which curses
// takes again after a suspension.
void TerminalSession::setRawModes() {
  raw();
  noecho();
  nonl();
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  def_prog_mode();
}
