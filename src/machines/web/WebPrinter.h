#pragma once
// "PRN" in the page: the printout goes to the page's print view, translated as for the
// terminal's spooler, and the page opens the browser's print dialog on it. The printer
// is ready whenever the page can print.

#include <string>

#include "platform/PrinterDevice.h"

class WebPrinter : public PrinterDevice {
 public:
  uint8_t status() override;
  bool open() override;
  void write(uint8_t byte) override;
  bool close() override;

 private:
  bool open_ = false;
  std::string printout_;
};
