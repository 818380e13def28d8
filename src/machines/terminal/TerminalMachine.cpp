#include "machines/terminal/TerminalMachine.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "machines/terminal/TerminalDataFiles.h"
#include "machines/terminal/session/TerminalOutput.h"

namespace {

constexpr uint8_t CtrlC = 0x03;
constexpr uint8_t CtrlQ = 0x11;

std::string_view thisTerminal() {
  const char* term = std::getenv("TERM");
  return term ? term : "";
}

}  // namespace

TerminalMachine::TerminalMachine(SpoolerSettings printer)
    : sizeRequest_(WindowSizeRequest::canAsk(thisTerminal())),
      keyboard_(terminalFamilyOf(thisTerminal()), nl_langinfo(CODESET)),
      files_([this] { reportCriticalError(); }),
      printer_(makeSpoolerPrinter(std::move(printer))) {
  session_.onRestore([this] { sendToTerminal(sizeRequest_.sizeBack()); });
  askForAFittingSize();
}

// A terminal that stopped reading would hold the restore up for as long as it does not
// read: the program ends at once instead, as after a crash.
TerminalMachine::~TerminalMachine() {
  if (!terminalTakesOutput()) TerminalSignals::endNow(stopStatus_);
}

uint8_t TerminalMachine::readConsoleChar() {
  actOnSignals();
  showDisplay();
  while (!keyboard_.hasConsoleByte()) waitOnce(std::nullopt, /*forAKey=*/true);
  return keyboard_.takeConsoleByte();
}

bool TerminalMachine::keyWaiting() {
  waitOnce(Clock::now());
  // An Escape that may still begin a sequence is settled first (at most the Escape
  // delay), so that the answer does not depend on when the question is asked.
  while (!keyboard_.hasConsoleByte() && keyboard_.hasPendingBytes()) waitOnce(std::nullopt);
  return keyboard_.hasConsoleByte();
}

void TerminalMachine::pause(std::chrono::milliseconds length) {
  const auto end = Clock::now() + length;
  do {
    waitOnce(end);
  } while (Clock::now() < end);
}

bool TerminalMachine::readDataFile(const std::string& name, std::string& contents) {
  return ::readDataFile(dataDirectories_, name, contents);
}

void TerminalMachine::showDisplay() {
  display_.show(displayMemory(), cursorPosition(), cursorLookOf(cursorFirstLine(), cursorLastLine()));
}

// One wait: act on signals, show the display, wait for input, `until` or a signal.
void TerminalMachine::waitOnce(std::optional<Clock::time_point> until, bool forAKey) {
  actOnSignals();
  showDisplay();
  if (forAKey && !keyboard_.hasPendingBytes()) keyWaits_.waitingForAKey(keyboard_.bytesRead());
  keyboard_.wait(until, session_.signals().waitMask());
  actOnSignals();
  if (display_.showsNotice()) actOnKeysAtNotice();
}

void TerminalMachine::actOnSignals() {
  if (const int signal = TerminalSignals::stopSignal()) {
    stopStatus_ = 128 + signal;
    throw MachineStopped();
  }
  if (keyboard_.terminalGone()) {
    stopStatus_ = 128 + SIGHUP;
    throw MachineStopped();
  }
  if (TerminalSignals::takeResume()) {
    TerminalSession::takeTerminalAgain();
    adoptTerminalSize();  // it may have changed meanwhile
  } else if (TerminalSignals::takeResize()) {
    adoptTerminalSize();
  }
}

void TerminalMachine::adoptTerminalSize() {
  TerminalSession::adoptTerminalSize();
  display_.resized();
  askForAFittingSize();
}

void TerminalMachine::askForAFittingSize() {
  display_.sendAfterNextUpdate(sizeRequest_.sizeIs(LINES, COLS, Clock::now()));
  TerminalSignals::setEmergencyEpilogue(sizeRequest_.sizeBack());
}

// The notice hides the program's screen: keys typed there would act on a screen nobody
// sees, so they are dropped, but Ctrl+C and Ctrl+Q end the program.
void TerminalMachine::actOnKeysAtNotice() {
  while (keyboard_.hasConsoleByte()) {
    const uint8_t byte = keyboard_.takeConsoleByte();
    if (byte == 0 && keyboard_.hasConsoleByte()) {
      keyboard_.takeConsoleByte();  // the scan code of an extended key
    } else if (byte == CtrlC || byte == CtrlQ) {
      stopStatus_ = StatusLeftAtNotice;
      throw MachineStopped();
    }
  }
}
