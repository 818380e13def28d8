#pragma once
// The printer device "PRN" over the system's print spooler.

#include <memory>

#include "platform/PrinterDevice.h"

std::unique_ptr<PrinterDevice> makeSpoolerPrinter();
