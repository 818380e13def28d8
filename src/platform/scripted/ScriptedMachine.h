#pragma once
// The machine of the tests: a display memory to read, a queue of console bytes to
// type, a host directory per drive, a printer that records its bytes, a clock set by
// the test, and pauses that take no time.
//
// The program runs on a thread of its own and blocks in readConsoleChar. A test types
// bytes, then waits until the program is waiting for its next byte with nothing left
// to read (waitUntilIdle). stop() makes every later console read or pause throw
// MachineStopped, which unwinds the program, so no test can hang on a key.

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Machine.h"

class RecordingPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return statusByte; }
  bool open() override;
  void write(uint8_t byte) override;
  bool close() override;

  uint8_t statusByte = 0x90;
  bool acceptJobs = true;
  bool isOpen = false;
  std::string bytes;  // the device's exact byte stream, CR added before each LF
  std::vector<std::string> jobs;  // one per close
};

class ScriptedMachine : public Machine {
 public:
  ScriptedMachine();
  ~ScriptedMachine() override;

  uint8_t* displayMemory() override { return display_.data(); }
  void setCursorPosition(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursorPosition() const override { return cursor_; }
  void setCursorShape(uint8_t firstLine, uint8_t lastLine) override;
  uint16_t equipmentWord() const override { return equipment; }

  uint8_t readConsoleChar() override;
  bool keyWaiting() override;
  void pause(std::chrono::milliseconds length) override;
  DosDate date() const override { return today; }
  uint32_t secondsNow() const override { return seconds; }
  DosFileSystem& files() override { return files_; }
  PrinterDevice& printer() override { return printer_; }

  // --- for tests ---
  void type(const std::string& bytes);
  // Waits until the program blocks on an empty console queue or has ended.
  // Returns false when that does not happen within the time limit (a hang).
  bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void programEnded();
  bool hasEnded() const;
  void stop();

  uint8_t character(int column, int row) const;  // 1-based screen coordinates
  uint8_t attribute(int column, int row) const;
  // count characters from (column, row) as code page 437 bytes.
  std::string text(int column, int row, int count) const;
  // The same as UTF-8, for readable assertions.
  std::string utf8(int column, int row, int count) const;
  uint8_t cursorFirstLine() const { return cursorFirst_; }
  uint8_t cursorLastLine() const { return cursorLast_; }
  std::chrono::milliseconds pausedFor() const { return paused_; }
  // Number of console bytes the program has read so far.
  std::size_t bytesRead() const;

  uint16_t equipment = 0x0020;  // colour 80 x 25, one diskette drive
  DosDate today;
  uint32_t seconds = 0;
  RecordingPrinter& recordingPrinter() { return printer_; }

 private:
  std::array<uint8_t, DisplayBytes> display_{};
  CursorPosition cursor_;
  uint8_t cursorFirst_ = 6, cursorLast_ = 7;
  std::chrono::milliseconds paused_{0};
  DosFileSystem files_;
  RecordingPrinter printer_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<uint8_t> console_;
  bool waiting_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  std::size_t bytesRead_ = 0;
};
