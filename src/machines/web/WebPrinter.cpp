#include "machines/web/WebPrinter.h"

#include "machines/SpoolerText.h"
#include "machines/web/PageImports.h"

namespace {
constexpr uint8_t Ready = 0x90;  // not busy, selected, no error
constexpr uint8_t NotReady = 0x00;
}  // namespace

uint8_t WebPrinter::status() { return varilexe_printer_ready() ? Ready : NotReady; }

bool WebPrinter::open() {
  printout_.clear();
  open_ = true;
  return true;
}

void WebPrinter::write(uint8_t byte) {
  if (!open_) return;
  if (byte == '\n') printout_ += '\r';  // the device's text mode
  printout_ += static_cast<char>(byte);
}

bool WebPrinter::close() {
  if (!open_) return false;
  open_ = false;
  // A printout given up at the sheet prompt is no print at all. A print dialog that the
  // user cancels cannot be told from one that printed: both count as printed.
  if (printout_.empty()) return true;
  const std::string text = spoolerText(printout_);
  printout_.clear();
  varilexe_print(text.data(), static_cast<int>(text.size()));
  return true;
}
