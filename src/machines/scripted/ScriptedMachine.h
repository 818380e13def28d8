#pragma once
// The machine of the tests: over the headless machine's display memory, drives and
// clock, a queue of console bytes to type, a printer that records its bytes, and
// pauses that take no time.
//
// The program runs on a thread of its own and blocks in readConsoleChar. A test types
// bytes, then waits until the program is waiting for its next byte with nothing left
// to read (waitUntilIdle). stop() makes every later console read or pause throw
// MachineStopped, which unwinds the program, so no test can hang on a key.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "machines/headless/HeadlessMachine.h"

class RecordingPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return statusByte; }
  bool open() override;
  void write(uint8_t byte) override;
  bool close() override;

  uint8_t statusByte = 0x90;
  bool acceptJobs = true;
  bool isOpen = false;
  std::string bytes;              // the device's exact byte stream, CR added before each LF
  std::vector<std::string> jobs;  // one per close
};

class ScriptedMachine : public HeadlessMachine {
 public:
  ~ScriptedMachine() override;

  uint8_t readConsoleChar() override;
  bool keyWaiting() override;
  void pause(std::chrono::milliseconds length) override;
  PrinterDevice& printer() override { return printer_; }

  // --- for tests ---
  void type(const std::string& bytes);
  // Waits until the program blocks on an empty console queue or has ended.
  // Returns false when that does not happen within the time limit (a hang).
  bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(10));
  void programEnded();
  bool hasEnded() const;
  void stop();

  std::chrono::milliseconds pausedFor() const { return paused_; }
  // Number of console bytes the program has read so far.
  std::size_t bytesRead() const;

  RecordingPrinter& recordingPrinter() { return printer_; }

 private:
  std::chrono::milliseconds paused_{0};
  RecordingPrinter printer_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<uint8_t> console_;
  bool waiting_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  std::size_t bytesRead_ = 0;
};
