#include "machines/terminal/printing/SpoolerConnection.h"

#include <sys/socket.h>

#include <algorithm>

namespace {

// How often a silent wait looks at the clock.
constexpr double WaitSliceSeconds = 0.2;
// A connection is made at once on the local socket and within a round trip over the
// network; the helper's deadline bounds whatever it does beyond.
constexpr std::chrono::milliseconds LongestConnect{2000};

}  // namespace

SpoolerConnection::SpoolerConnection(const SpoolerLibrary& spooler, std::chrono::milliseconds budget)
    : spooler_(spooler), deadline_(Clock::now() + budget), budget_(budget) {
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
  if (Clock::now() >= connection->deadline_) connection->timedOut_ = true;
  return connection->timedOut_ ? 0 : 1;
}

std::string noAnswerReason(const std::string& server, std::chrono::milliseconds budget) {
  return "le serveur d'impression " + (server.empty() ? std::string() : server + " ") + "n'a pas répondu en " +
         std::to_string((budget.count() + 999) / 1000) + " s";
}

std::string SpoolerConnection::failure() const {
  if (timedOut_) return noAnswerReason(spooler_.server(), budget_);
  if (http_ == nullptr) return "pas de serveur d'impression à " + std::string(spooler_.server());
  const char* reason = spooler_.lastErrorString();
  return reason != nullptr && reason[0] != '\0' ? reason : "refus du serveur d'impression";
}
