#include "platform/terminal/SpoolerConnection.h"

#include <signal.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

// How often a silent wait looks at the clock and the pending signals.
constexpr double WaitSliceSeconds = 0.2;
// A connection is made at once on the local socket and within a round trip over the
// network; it cannot look at signals, so it gets less than the whole budget.
constexpr std::chrono::milliseconds LongestConnect{2000};

}  // namespace

bool stopSignalPending() {
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  return sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGHUP) == 1 ||
         sigismember(&pending, SIGINT) == 1;
}

SpoolerConnection::SpoolerConnection(const SpoolerLibrary& spooler, std::chrono::milliseconds budget)
    : spooler_(spooler), deadline_(Clock::now() + budget), budget_(budget) {
  if (stopSignalPending()) {
    stopAsked_ = true;
    return;
  }
  const int connectMs = static_cast<int>(std::min(budget, LongestConnect).count());
  http_ = spooler_.connect(spooler_.server(), spooler_.port(), nullptr, AF_UNSPEC, spooler_.encryption(), 1, connectMs,
                           nullptr);
  if (http_ != nullptr) spooler_.setTimeout(http_, WaitSliceSeconds, keepWaiting, this);
}

SpoolerConnection::~SpoolerConnection() {
  if (http_ != nullptr) spooler_.close(http_);
}

int SpoolerConnection::keepWaiting(http_t*, void* data) {
  auto* connection = static_cast<SpoolerConnection*>(data);
  if (stopSignalPending()) connection->stopAsked_ = true;
  if (Clock::now() >= connection->deadline_) connection->timedOut_ = true;
  return connection->stopAsked_ || connection->timedOut_ ? 0 : 1;
}

std::string stoppedBySignalReason() { return "interrompu par un signal"; }

std::string noAnswerReason(const std::string& server, std::chrono::milliseconds budget) {
  return "le serveur d'impression " + (server.empty() ? std::string() : server + " ") + "n'a pas répondu en " +
         std::to_string((budget.count() + 999) / 1000) + " s";
}

std::string SpoolerConnection::failure() const {
  if (stopAsked_) return stoppedBySignalReason();
  if (timedOut_) return noAnswerReason(spooler_.server(), budget_);
  if (http_ == nullptr) return "pas de serveur d'impression à " + std::string(spooler_.server());
  const char* reason = spooler_.lastErrorString();
  return reason != nullptr && reason[0] != '\0' ? reason : "refus du serveur d'impression";
}
