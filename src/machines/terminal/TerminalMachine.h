#pragma once
// The real machine: the PC's display memory, cursor and keyboard on the terminal the
// program was started in, DOS drives over host directories, the print spooler as
// "PRN", and the system clock.
//
// The display reaches the terminal whenever the program waits (for a key, for the
// key-waiting test, in a pause). The waits are where signals are acted upon: a resize
// repaints, and a request to stop (SIGTERM, SIGHUP, SIGINT) or a terminal that went
// away throws MachineStopped, which unwinds the program to its entry.

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "machines/DisplayMemoryMachine.h"
#include "machines/terminal/display/TerminalDisplay.h"
#include "machines/terminal/display/WindowSizeRequest.h"
#include "machines/terminal/keys/KeyWaitLog.h"
#include "machines/terminal/keys/TerminalKeyboard.h"
#include "machines/terminal/printing/CupsPrinter.h"
#include "machines/terminal/session/TerminalSession.h"
#include "platform/dos/DosFileSystem.h"

class TerminalMachine : public DisplayMemoryMachine {
 public:
  // Takes the terminal over; throws std::runtime_error with a message for the user
  // when it cannot. The terminal is given back when the machine is destroyed. "PRN"
  // prints on the spooler as the settings say.
  explicit TerminalMachine(SpoolerSettings printer = {});
  ~TerminalMachine() override;

  uint8_t readConsoleChar() override;
  bool keyWaiting() override;
  void pause(std::chrono::milliseconds length) override;

  DosFileSystem& files() override { return files_; }
  PrinterDevice& printer() override { return *printer_; }
  bool readDataFile(const std::string& name, std::string& contents) override;

  void setDataDirectories(std::vector<std::filesystem::path> directories) { dataDirectories_ = std::move(directories); }
  // After MachineStopped: the process exit status that tells why (128 + the signal; a
  // terminal that went away counts as a hang-up; StatusLeftAtNotice).
  int stopStatus() const { return stopStatus_; }
  // The user ended the program at the notice of a terminal too small (Ctrl+C, Ctrl+Q).
  static constexpr int StatusLeftAtNotice = 3;

 private:
  using Clock = TerminalKeyboard::Clock;

  void showDisplay();
  void waitOnce(std::optional<Clock::time_point> until, bool forAKey = false);
  void actOnSignals();
  void adoptTerminalSize();
  void askForAFittingSize();
  void actOnKeysAtNotice();

  WindowSizeRequest sizeRequest_;  // before the session, whose restore asks for the old size
  TerminalSession session_;
  TerminalDisplay display_;
  TerminalKeyboard keyboard_;
  DosFileSystem files_;
  std::unique_ptr<PrinterDevice> printer_;
  std::vector<std::filesystem::path> dataDirectories_;
  int stopStatus_ = 0;
  KeyWaitLog keyWaits_;
};
