#pragma once
// One connection to the print server, for one printer operation, in the spooler helper
// (SpoolerHelper): a server that takes the connection and then says nothing ends the
// waits that the library lets its caller bound. The others are bounded by the helper's
// deadline.

#include <chrono>
#include <string>

#include "machines/terminal/printing/SpoolerLibrary.h"

class SpoolerConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the server that the library is set for (CUPS_SERVER, client.conf or
  // the local socket); every wait on it that the library lets its caller bound ends at
  // most `budget` after this call.
  SpoolerConnection(const SpoolerLibrary& spooler, std::chrono::milliseconds budget);
  ~SpoolerConnection();
  SpoolerConnection(const SpoolerConnection&) = delete;
  SpoolerConnection& operator=(const SpoolerConnection&) = delete;

  // nullptr when the server could not be reached.
  http_t* http() const { return http_; }
  // Why the last call failed: the library's own reason, or that the time was up.
  std::string failure() const;
  // Whether a wait ended because the time was up.
  bool gaveUp() const { return timedOut_; }

 private:
  static int keepWaiting(http_t*, void* connection);

  const SpoolerLibrary& spooler_;
  Clock::time_point deadline_;
  std::chrono::milliseconds budget_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
};

// The reason of an operation given up because the server (its name, when known) said
// nothing within the budget.
std::string noAnswerReason(const std::string& server, std::chrono::milliseconds budget);
