#pragma once
// What the machines without a terminal share (the scripted machine of the tests, the
// fuzz targets' machine, the tools' offline machine): display memory that is only
// memory, read back cell by cell; the equipment word, the date and the clock set by
// whoever drives the machine; pauses that take no time and a printer that is never
// ready, unless a machine has its own; DOS drives over the Linux file system, whose
// device errors go to the program's disk-error handler.
//
// Header only and free of threads, so that the tools can use it without the scripted
// machine's library.

#include <cstdint>
#include <string>

#include "machines/DisplayMemoryMachine.h"
#include "platform/CodePage437.h"
#include "platform/dos/DosFileSystem.h"

// The printer of a machine that prints nothing: never ready.
class NoPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0; }
  bool open() override { return false; }
  void write(uint8_t) override {}
  bool close() override { return false; }
};

class HeadlessMachine : public DisplayMemoryMachine {
 public:
  HeadlessMachine() : files_([this] { reportCriticalError(); }) {}

  DosDate date() const override { return today; }
  uint32_t secondsNow() const override { return seconds; }
  DosFileSystem& files() override { return files_; }
  // Pauses take no time, and nothing is printed, unless a machine says otherwise.
  void pause(std::chrono::milliseconds) override {}
  PrinterDevice& printer() override { return noPrinter_; }

  using DisplayMemoryMachine::setEquipmentWord;

  // 1-based screen coordinates.
  uint8_t character(int column, int row) const { return displayMemory()[displayOffset(column, row)]; }
  uint8_t attribute(int column, int row) const { return displayMemory()[displayOffset(column, row) + 1]; }
  // count characters from (column, row) on, as code page 437 bytes; rows follow each
  // other, and the text stops at the end of the screen.
  std::string text(int column, int row, int count) const {
    std::string out;
    const int first = (row - 1) * ScreenColumns + (column - 1);
    for (int cell = first; cell < first + count && cell < ScreenColumns * ScreenRows; ++cell)
      out += static_cast<char>(displayMemory()[static_cast<std::size_t>(cell) * 2]);
    return out;
  }
  // The same as UTF-8, for readable assertions.
  std::string utf8(int column, int row, int count) const { return cp437ToUtf8(text(column, row, count)); }

  DosDate today;
  uint32_t seconds = 0;

 private:
  DosFileSystem files_;
  NoPrinter noPrinter_;
};
