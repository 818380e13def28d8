#pragma once
// The printer device "PRN" over the system's print spooler.
//
// The printer is ready when the spooler's library can be loaded, the print server
// answers, and the chosen destination exists, is not stopped and accepts jobs. Opening
// the device starts a printout; its bytes are kept as the device received them, and
// closing the device sends them, translated, to the destination as one plain-text job.
//
// When the printer is not ready or a job is refused, the program shows its own
// message; the reason (the loader's, the server's) goes to standard error, which the
// terminal session shows once the terminal has been given back.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "machines/terminal/printing/SpoolerLibrary.h"
#include "platform/PrinterDevice.h"

struct SpoolerSettings {
  // The destination ("name" or "name/instance") named on the command line. Without
  // one, the destination is the one lp would choose: LPDEST, then PRINTER, then the
  // user's lpoptions default, then the server's default.
  std::optional<std::string> destination;
  // The spooler's client library; tests name one that is missing.
  std::string library = SpoolerLibraryName;
  // The longest that one printer operation (the readiness test, sending the job) may
  // wait for the print server.
  std::chrono::milliseconds timeout{5000};
};

std::unique_ptr<PrinterDevice> makeSpoolerPrinter(SpoolerSettings settings = {});

// The title that the spooler shows for the program's jobs.
constexpr const char* SpoolerJobTitle = "VARILEXE";
