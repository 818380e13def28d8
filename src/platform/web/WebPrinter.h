#pragma once
// "PRN" in the page: no printer yet, so the program reports it as not ready.

#include "platform/PrinterDevice.h"

class WebPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return NotReady; }
  bool open() override { return false; }
  void write(uint8_t) override {}
  bool close() override { return false; }

 private:
  static constexpr uint8_t NotReady = 0x00;
};
