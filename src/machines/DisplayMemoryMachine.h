#pragma once
// What every machine that draws the PC's display memory shares: the 80 x 25 cells,
// blank at the start as a PC's text screen (spaces in light grey on black); the
// cursor's place and shape as the program set them; the equipment word of a colour
// 80 x 25 display with one diskette drive; the date and the seconds of the host's
// clock. A machine shows the memory its own way and may set another equipment word or
// keep a clock of its own.

#include <array>
#include <cstdint>

#include "platform/Machine.h"

class DisplayMemoryMachine : public Machine {
 public:
  DisplayMemoryMachine();

  uint8_t* displayMemory() override { return display_.data(); }
  void setCursorPosition(CursorPosition position) override { cursor_ = position; }
  CursorPosition cursorPosition() const override { return cursor_; }
  void setCursorShape(uint8_t firstLine, uint8_t lastLine) override {
    cursorFirst_ = firstLine;
    cursorLast_ = lastLine;
  }
  uint16_t equipmentWord() const override { return equipment_; }
  DosDate date() const override;
  uint32_t secondsNow() const override;

  const uint8_t* displayMemory() const { return display_.data(); }
  uint8_t cursorFirstLine() const { return cursorFirst_; }
  uint8_t cursorLastLine() const { return cursorLast_; }

  // Colour 80 x 25 display (bits 4-5 = 10), one diskette drive (bits 6-7 = 0).
  static constexpr uint16_t ColourOneDiskette = 0x0020;

 protected:
  void setEquipmentWord(uint16_t word) { equipment_ = word; }

 private:
  std::array<uint8_t, DisplayBytes> display_{};
  CursorPosition cursor_;
  uint8_t cursorFirst_ = 6, cursorLast_ = 7;  // the BIOS's underline
  uint16_t equipment_ = ColourOneDiskette;
};
