#include "machines/terminal/printing/CupsPrinter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "machines/SpoolerText.h"
#include "machines/terminal/printing/PrinterChoice.h"
#include "machines/terminal/printing/SpoolerConnection.h"
#include "machines/terminal/printing/SpoolerHelper.h"

namespace {

constexpr uint8_t Ready = 0x90;
constexpr uint8_t NotReady = 0x00;
constexpr const char* StoppedState = "5";

// The library's own way to ask for a password reads it from the terminal, under the
// program's screen; a server that wants one refuses the job instead. The setting
// belongs to the calling thread, so it is made before every operation.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// The reason may quote the server or a name from the command line: no control
// character of theirs reaches the terminal.
void tellWhy(const std::string& reason) {
  std::fprintf(stderr, "varilexe\u00a0: impression impossible\u00a0: %s\n", withControlsShown(reason).c_str());
}

std::string quoted(const std::string& name) { return "«\u00a0" + name + "\u00a0»"; }

// One printer operation (the readiness test, or sending one job), in the spooler
// helper: the library, a connection to the server and the destination. The first
// failure is kept, for the program to tell.
class SpoolerOperation {
 public:
  SpoolerOperation(const SpoolerSettings& settings, const ServerNamed& serverNamed) {
    spooler_ = loadSpoolerLibrary(settings.library, failure_);
    if (spooler_ == nullptr) return;
    serverNamed(spooler_->server());
    spooler_->setPasswordCallback(noPassword, nullptr);
    connection_.emplace(*spooler_, settings.timeout);
    if (connection_->http() == nullptr) {
      failure_ = connection_->failure();
      return;
    }
    dest_ = lookUp(settings.destination);
    if (dest_ == nullptr) failure_ = noDestinationReason(settings.destination);
  }
  ~SpoolerOperation() {
    if (dest_ != nullptr) spooler_->freeDests(1, dest_);
  }
  SpoolerOperation(const SpoolerOperation&) = delete;
  SpoolerOperation& operator=(const SpoolerOperation&) = delete;

  SpoolerOutcome takesJobs() const {
    if (dest_ == nullptr) return {false, failure_};
    const char* state = option("printer-state");
    const char* accepting = option("printer-is-accepting-jobs");
    if (state == nullptr || std::strcmp(state, StoppedState) == 0)
      return {false, "l'imprimante " + quoted(dest_->name) + " est arrêtée"};
    if (accepting == nullptr || std::strcmp(accepting, "true") != 0)
      return {false, "l'imprimante " + quoted(dest_->name) + " n'accepte pas de travaux"};
    return {true, {}};
  }

  // Sends the text as one job of one text/plain document; fails when the spooler
  // refuses it at any step.
  SpoolerOutcome send(const std::string& text) const {
    if (dest_ == nullptr) return {false, failure_};
    const std::optional<std::string> refused = sendJob(text);
    return {!refused, refused.value_or("")};
  }

 private:
  cups_dest_t* lookUp(const std::optional<std::string>& destination) const {
    if (!destination) return spooler_->getNamedDest(connection_->http(), nullptr, nullptr);
    // "name/instance", as lp takes it.
    const std::size_t slash = destination->find('/');
    const std::string name = destination->substr(0, slash);
    const std::string instance = slash == std::string::npos ? std::string() : destination->substr(slash + 1);
    return spooler_->getNamedDest(connection_->http(), name.c_str(), instance.empty() ? nullptr : instance.c_str());
  }

  std::string noDestinationReason(const std::optional<std::string>& destination) const {
    const std::string server = connection_->failure();
    if (connection_->gaveUp()) return server;
    // The name the user asked for, on the command line or in the variables lp reads.
    const char* variable = std::getenv("LPDEST") != nullptr ? std::getenv("LPDEST") : std::getenv("PRINTER");
    const std::string wanted = destination ? *destination : variable != nullptr ? variable : "";
    if (!wanted.empty()) return "pas d'imprimante " + quoted(wanted) + " (" + server + ")";
    return "pas d'imprimante par défaut (" + server + ")";
  }

  const char* option(const char* name) const { return spooler_->getOption(name, dest_->num_options, dest_->options); }

  // The spooler's reason when it refuses the job at any step, nothing once it is sent.
  std::optional<std::string> sendJob(const std::string& text) const {
    http_t* http = connection_->http();
    cups_dinfo_t* info = spooler_->copyDestInfo(http, dest_);
    if (info == nullptr) return connection_->failure();
    std::optional<std::string> refused;
    int jobId = 0;
    if (spooler_->createDestJob(http, dest_, info, &jobId, SpoolerJobTitle, 0, nullptr) > IPP_STATUS_OK_CONFLICTING) {
      refused = connection_->failure();
    } else {
      if (spooler_->startDestDocument(http, dest_, info, jobId, SpoolerJobTitle, CUPS_FORMAT_TEXT, 0, nullptr, 1) !=
              HTTP_STATUS_CONTINUE ||
          spooler_->writeRequestData(http, text.data(), text.size()) != HTTP_STATUS_CONTINUE)
        refused = connection_->failure();
      // Finishing also ends a document whose data failed, so that the connection is
      // left clean for the cancel.
      if (spooler_->finishDestDocument(http, dest_, info) > IPP_STATUS_OK_CONFLICTING && !refused)
        refused = connection_->failure();
      if (refused && !connection_->gaveUp()) spooler_->cancelDestJob(http, dest_, jobId);
    }
    spooler_->freeDestInfo(info);
    return refused;
  }

  const SpoolerLibrary* spooler_ = nullptr;
  std::optional<SpoolerConnection> connection_;
  cups_dest_t* dest_ = nullptr;
  std::string failure_;
};

// One step of an operation, in a helper process; a failure is told on standard error.
bool succeeds(const SpoolerSettings& settings, const std::function<SpoolerOutcome(const SpoolerOperation&)>& step) {
  const SpoolerOutcome outcome = runInSpoolerHelper(
      [&](const ServerNamed& serverNamed) { return step(SpoolerOperation(settings, serverNamed)); }, settings.timeout);
  if (!outcome.succeeded) tellWhy(outcome.failure);
  return outcome.succeeded;
}

class SpoolerPrinter : public PrinterDevice {
 public:
  explicit SpoolerPrinter(SpoolerSettings settings) : settings_(std::move(settings)) {}

  uint8_t status() override {
    return succeeds(settings_, [](const SpoolerOperation& operation) { return operation.takesJobs(); }) ? Ready
                                                                                                        : NotReady;
  }

  bool open() override {
    printout_.clear();
    open_ = true;
    return true;
  }

  void write(uint8_t byte) override {
    if (!open_) return;
    if (byte == '\n') printout_ += '\r';
    printout_ += static_cast<char>(byte);
  }

  bool close() override {
    if (!open_) return false;
    open_ = false;
    // A printout given up before its first byte is no job at all.
    if (printout_.empty()) return true;
    const std::string text = spoolerText(printout_);
    const bool sent = succeeds(settings_, [&](const SpoolerOperation& operation) { return operation.send(text); });
    printout_.clear();
    return sent;
  }

 private:
  SpoolerSettings settings_;
  bool open_ = false;
  std::string printout_;
};

}  // namespace

std::unique_ptr<PrinterDevice> makeSpoolerPrinter(SpoolerSettings settings) {
  return std::make_unique<SpoolerPrinter>(std::move(settings));
}
