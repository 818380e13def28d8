#pragma once
// The PC as the program sees it: display memory, BIOS cursor and equipment services,
// the DOS console, files and drives, the printer, the date and the clock.
// Each edition has its machine (TerminalMachine, WebMachine); the tests, the fuzz
// targets and the tools have machines without a terminal (HeadlessMachine).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/PrinterDevice.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int DisplayBytes = ScreenColumns * ScreenRows * 2;

// Where the character byte of a cell lies in display memory (1-based screen
// coordinates); its attribute byte follows it.
constexpr std::size_t displayOffset(int column, int row) {
  return (static_cast<std::size_t>(row - 1) * ScreenColumns + static_cast<std::size_t>(column - 1)) * 2;
}

class DosFileSystem;

struct CursorPosition {
  int column = 1;  // 1-based screen coordinates
  int row = 1;
};

struct DosDate {
  int year = 1989;
  int month = 1;
  int day = 1;
};

// Thrown out of a console read or a pause when the machine goes away under the
// program (the terminal closed, a test ended, a signal asked the program to stop).
// It unwinds the program's nested key loops to its entry.
struct MachineStopped : std::runtime_error {
  MachineStopped() : std::runtime_error("machine stopped") {}
};

class Machine {
 public:
  virtual ~Machine() = default;

  // Display memory: 80 x 25 cells of (character, attribute), row after row.
  virtual uint8_t* displayMemory() = 0;
  virtual void setCursorPosition(CursorPosition position) = 0;
  virtual CursorPosition cursorPosition() const = 0;
  virtual void setCursorShape(uint8_t firstLine, uint8_t lastLine) = 0;
  // BIOS equipment word: bits 4-5 initial video mode, bits 6-7 diskette drives - 1.
  virtual uint16_t equipmentWord() const = 0;

  // DOS console input without echo: one byte; extended keys come as 0 then a scan code.
  // The display is brought up to date before the wait.
  virtual uint8_t readConsoleChar() = 0;
  // Whether a console byte is waiting (shows the display too, without blocking).
  virtual bool keyWaiting() = 0;

  // A timed pause that shows the display first.
  virtual void pause(std::chrono::milliseconds length) = 0;
  virtual DosDate date() const = 0;
  virtual uint32_t secondsNow() const = 0;

  virtual DosFileSystem& files() = 0;
  virtual PrinterDevice& printer() = 0;

  // A file of the program's own data (the logo), looked for outside the DOS drives
  // when the current directory lacks it.
  virtual bool readDataFile(const std::string& /*name*/, std::string& /*contents*/) { return false; }

  // The disk-error handler, called in the middle of a file, directory or device call
  // that met a device error. The call then fails.
  void setCriticalErrorHandler(std::function<void()> handler) { criticalErrorHandler_ = std::move(handler); }
  void reportCriticalError() {
    if (criticalErrorHandler_) criticalErrorHandler_();
  }

 private:
  std::function<void()> criticalErrorHandler_;
};

// Pause lengths of the program.
namespace Pauses {
constexpr std::chrono::milliseconds TypedCharacter{12};
constexpr std::chrono::milliseconds BeforeSentence{150};
constexpr std::chrono::milliseconds FlashStep{60};
}  // namespace Pauses
