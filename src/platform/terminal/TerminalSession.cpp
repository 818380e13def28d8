#include "platform/terminal/TerminalSession.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The display is Unicode (box drawing, arrows). A terminal started without any locale
// settings is a UTF-8 terminal in practice; a locale that names another character set
// is left as it is and ncursesw converts what that set can show.
void useTerminalCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A terminfo string without its padding marks ($<5>), which only tputs understands.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

// What a crash sends to give the terminal back: plain colours, the usual cursor in its
// usual shape, and the screen the shell was using.
std::string emergencyResetSequence() {
  return capability("sgr0") + capability("cnorm") + capability("Se") + capability("rmcup");
}

}  // namespace

bool TerminalSession::standardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

TerminalSession::TerminalSession() {
  useTerminalCharacterSet();
  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) throw std::runtime_error("le terminal ne répond pas");
  onRestore([original] { tcsetattr(STDIN_FILENO, TCSADRAIN, &original); });

  // Before curses starts, so that it leaves these signals to us.
  signals_.emplace();
  onRestore([this] { signals_.reset(); });

  try {
    startCurses();
    setRawModes();
  } catch (...) {
    restore();
    throw;
  }
  TerminalSignals::prepareEmergencyRestore(STDIN_FILENO, original, STDOUT_FILENO, emergencyResetSequence());
  onRestore([] { TerminalSignals::forgetEmergencyRestore(); });
}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::onRestore(std::function<void()> step) { restoreSteps_.push_back(std::move(step)); }

void TerminalSession::restore() {
  while (!restoreSteps_.empty()) {
    auto step = std::move(restoreSteps_.back());
    restoreSteps_.pop_back();
    step();
  }
}

void TerminalSession::startCurses() {
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("terminal inconnu ou inutilisable (TERM=") + (term ? term : "") + ")");
  }
  onRestore([screen] {
    endwin();
    delscreen(screen);
  });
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
