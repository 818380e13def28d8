#pragma once
// One connection to the print server, for one printer operation, that never holds the
// program up: a server that takes the connection and then says nothing, or a stop
// signal, ends every wait.
//
// The terminal machine keeps SIGTERM, SIGHUP and SIGINT blocked outside its own waits,
// so a stop asked for during a spooler call stays pending: the connection sees it,
// gives up, and the program's next wait acts on it.

#include <chrono>
#include <string>

#include "platform/terminal/SpoolerLibrary.h"

class SpoolerConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the server that the library is set for (CUPS_SERVER, client.conf or
  // the local socket); every wait on it ends at most `budget` after this call.
  SpoolerConnection(const SpoolerLibrary& spooler, std::chrono::milliseconds budget);
  ~SpoolerConnection();
  SpoolerConnection(const SpoolerConnection&) = delete;
  SpoolerConnection& operator=(const SpoolerConnection&) = delete;

  // nullptr when the server could not be reached.
  http_t* http() const { return http_; }
  // Why the last call failed: the library's own reason, or that the time was up or a
  // stop signal came.
  std::string failure() const;
  // Whether a wait ended because the time was up or a stop signal came.
  bool gaveUp() const { return stopAsked_ || timedOut_; }

 private:
  static int keepWaiting(http_t*, void* connection);

  const SpoolerLibrary& spooler_;
  Clock::time_point deadline_;
  std::chrono::milliseconds budget_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
  bool stopAsked_ = false;
};

// Whether SIGTERM, SIGHUP or SIGINT waits to be delivered.
bool stopSignalPending();
