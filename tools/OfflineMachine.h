#pragma once
// A machine without a screen, keyboard, drives or printer, so that a command-line tool
// can run the program's own generator on a word base it has read itself.

#include <array>

#include "platform/dos/DosFileSystem.h"
#include "platform/Machine.h"

class OfflineMachine : public Machine {
 public:
  OfflineMachine() : files_([] {}) {}

  uint8_t* displayMemory() override { return display_.data(); }
  void setCursorPosition(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursorPosition() const override { return cursor_; }
  void setCursorShape(uint8_t, uint8_t) override {}
  uint16_t equipmentWord() const override { return 0x0020; }
  // Nobody types: every key asked for is Escape.
  uint8_t readConsoleChar() override { return 0x1B; }
  bool keyWaiting() override { return false; }
  void pause(std::chrono::milliseconds) override {}
  DosDate date() const override { return {}; }
  uint32_t secondsNow() const override { return 0; }
  DosFileSystem& files() override { return files_; }
  PrinterDevice& printer() override { return printer_; }

 private:
  class NoPrinter : public PrinterDevice {
   public:
    uint8_t status() override { return 0; }
    bool open() override { return false; }
    void write(uint8_t) override {}
    bool close() override { return false; }
  };

  std::array<uint8_t, DisplayBytes> display_{};
  CursorPosition cursor_;
  DosFileSystem files_;
  NoPrinter printer_;
};
