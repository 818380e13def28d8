#include "platform/CupsPrinter.h"

namespace {
// Placeholder until the spooler is reached: never ready.
class NoPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0x00; }
  bool open() override { return false; }
  void write(uint8_t) override {}
  bool close() override { return false; }
};
}  // namespace

std::unique_ptr<PrinterDevice> makeSpoolerPrinter() { return std::make_unique<NoPrinter>(); }
