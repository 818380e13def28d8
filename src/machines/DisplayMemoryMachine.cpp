/*
 * Blanks the display memory at construction and reads the host's clock, as local time for the
 * date.
 */
#include "machines/DisplayMemoryMachine.h"

#include <ctime>

namespace {

constexpr uint8_t BlankAttribute = 0x07;  // light grey on black, the PC's plain text

}  // namespace

DisplayMemoryMachine::DisplayMemoryMachine() {
  for (std::size_t i = 0; i < display_.size(); i += 2) {
    display_[i] = ' ';
    display_[i + 1] = BlankAttribute;
  }
}

DosDate DisplayMemoryMachine::date() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0 but days from 1.
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

uint32_t DisplayMemoryMachine::secondsNow() const { return static_cast<uint32_t>(std::time(nullptr)); }
