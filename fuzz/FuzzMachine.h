#pragma once
// A machine for the fuzz targets: single-threaded, its console bytes come from the
// fuzzer's input, and a console read past the end of that input stops the program
// (MachineStopped) the way a closed terminal would. Before every read it calls an
// observer, so that a target can check the program's state whenever the program waits.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Machine.h"

class FuzzPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0x90; }
  bool open() override { return true; }
  void write(uint8_t) override {}
  bool close() override { return true; }
};

class FuzzMachine : public Machine {
 public:
  FuzzMachine() : files_([this] { reportCriticalError(); }) {
    for (std::size_t i = 0; i < display_.size(); i += 2) {
      display_[i] = ' ';
      display_[i + 1] = 0x07;
    }
  }

  uint8_t* displayMemory() override { return display_.data(); }
  void setCursorPosition(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursorPosition() const override { return cursor_; }
  void setCursorShape(uint8_t, uint8_t) override {}
  uint16_t equipmentWord() const override { return 0x0020; }

  uint8_t readConsoleChar() override {
    if (beforeRead) beforeRead();
    if (next_ >= console.size()) throw MachineStopped();
    return static_cast<uint8_t>(console[next_++]);
  }
  bool keyWaiting() override { return next_ < console.size(); }
  void pause(std::chrono::milliseconds) override {}
  DosDate date() const override { return {}; }
  uint32_t secondsNow() const override { return 0; }
  DosFileSystem& files() override { return files_; }
  PrinterDevice& printer() override { return printer_; }

  uint8_t character(int column, int row) const { return display_[((row - 1) * ScreenColumns + column - 1) * 2]; }
  bool consoleLeft() const { return next_ < console.size(); }

  std::string console;               // the bytes the program will read, in order
  std::function<void()> beforeRead;  // called at every console read, before the byte is taken

 private:
  std::array<uint8_t, DisplayBytes> display_{};
  CursorPosition cursor_;
  DosFileSystem files_;
  FuzzPrinter printer_;
  std::size_t next_ = 0;
};

// libFuzzer's entry point, and the way every target reports a broken property: the
// message and an abort, which the fuzzer records with the input that caused it.
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFailure(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void fuzzCheck(bool holds, const std::string& what) {
  if (!holds) fuzzFailure(what);
}
