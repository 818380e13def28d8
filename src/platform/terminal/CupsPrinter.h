#pragma once
// The printer device "PRN" over the system's print spooler.
//
// The printer is ready when the spooler has a default destination that is not stopped
// and accepts jobs. Opening the device starts a printout; its bytes are kept as the
// device received them, and closing the device sends them, translated, to the default
// destination as one plain-text job.

#include <memory>

#include "platform/PrinterDevice.h"

std::unique_ptr<PrinterDevice> makeSpoolerPrinter();

// The title that the spooler shows for the program's jobs.
constexpr const char* SpoolerJobTitle = "VARILEXE";
