#pragma once
// What the machines without a terminal share (the scripted machine of the tests, the
// fuzz targets' machine, the tools' offline machine): display memory that is only
// memory, blank at the start as a PC's text screen, and read back cell by cell; the
// cursor's place and shape kept; the equipment word, the date and the clock set by
// whoever drives the machine; DOS drives over the Linux file system, whose device
// errors go to the program's disk-error handler.
//
// Header only and free of threads, so that the tools can use it without the scripted
// machine's library.

#include <array>
#include <cstdint>
#include <string>

#include "platform/CodePage437.h"
#include "platform/Machine.h"
#include "platform/dos/DosFileSystem.h"

// The printer of a machine that prints nothing: never ready.
class NoPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0; }
  bool open() override { return false; }
  void write(uint8_t) override {}
  bool close() override { return false; }
};

class HeadlessMachine : public Machine {
 public:
  HeadlessMachine() : files_([this] { reportCriticalError(); }) {
    for (std::size_t i = 0; i < display_.size(); i += 2) {
      display_[i] = ' ';
      display_[i + 1] = 0x07;
    }
  }

  uint8_t* displayMemory() override { return display_.data(); }
  void setCursorPosition(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursorPosition() const override { return cursor_; }
  void setCursorShape(uint8_t firstLine, uint8_t lastLine) override {
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
  }
  uint16_t equipmentWord() const override { return equipment; }
  DosDate date() const override { return today; }
  uint32_t secondsNow() const override { return seconds; }
  DosFileSystem& files() override { return files_; }

  // 1-based screen coordinates.
  uint8_t character(int column, int row) const { return display_[cellOffset(column, row)]; }
  uint8_t attribute(int column, int row) const { return display_[cellOffset(column, row) + 1]; }
  // count characters from (column, row) on, as code page 437 bytes; rows follow each
  // other, and the text stops at the end of the screen.
  std::string text(int column, int row, int count) const {
    std::string out;
    const int first = (row - 1) * ScreenColumns + (column - 1);
    for (int cell = first; cell < first + count && cell < ScreenColumns * ScreenRows; ++cell)
      out += static_cast<char>(display_[static_cast<std::size_t>(cell) * 2]);
    return out;
  }
  // The same as UTF-8, for readable assertions.
  std::string utf8(int column, int row, int count) const { return cp437ToUtf8(text(column, row, count)); }
  uint8_t cursorFirstLine() const { return cursorFirst_; }
  uint8_t cursorLastLine() const { return cursorLast_; }

  uint16_t equipment = 0x0020;  // colour 80 x 25, one diskette drive
  DosDate today;
  uint32_t seconds = 0;

 private:
  static std::size_t cellOffset(int column, int row) {
    return static_cast<std::size_t>(((row - 1) * ScreenColumns + (column - 1)) * 2);
  }

  std::array<uint8_t, DisplayBytes> display_{};
  CursorPosition cursor_;
  uint8_t cursorFirst_ = 6, cursorLast_ = 7;
  DosFileSystem files_;
};
