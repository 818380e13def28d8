#pragma once
// The printer as the program sees it: the BIOS status of the first parallel port and
// the DOS device "PRN".

#include <cstdint>

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // BIOS printer status byte; 0x90 means ready (not busy, selected, no error).
  virtual uint8_t status() = 0;
  // Opens "PRN" for writing; false when the device cannot be opened.
  virtual bool open() = 0;
  // One device write of one byte (the device's text mode adds CR before each LF).
  virtual void write(uint8_t byte) = 0;
  // Closes the device and hands the printout on; false when it was refused.
  virtual bool close() = 0;
};
