#include "platform/terminal/CupsPrinter.h"

#include <cups/cups.h>

#include <cstring>
#include <string>

#include "platform/SpoolerText.h"

namespace {

constexpr uint8_t Ready = 0x90;
constexpr uint8_t NotReady = 0x00;
constexpr const char* StoppedState = "5";

// The library's own way to ask for a password reads it from the terminal, under the
// program's screen; a server that wants one refuses the job instead. The setting
// belongs to the calling thread, so it is made before every lookup.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

cups_dest_t* findDefaultDestination() {
  cupsSetPasswordCB2(noPassword, nullptr);
  return cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
}

// The spooler's default destination, or none when there is no spooler or no default.
class DefaultDestination {
 public:
  DefaultDestination() : dest_(findDefaultDestination()) {}
  ~DefaultDestination() {
    if (dest_ != nullptr) cupsFreeDests(1, dest_);
  }
  DefaultDestination(const DefaultDestination&) = delete;
  DefaultDestination& operator=(const DefaultDestination&) = delete;

  cups_dest_t* get() const { return dest_; }
  bool takesJobs() const {
    if (dest_ == nullptr) return false;
    const char* state = option("printer-state");
    const char* accepting = option("printer-is-accepting-jobs");
    return state != nullptr && std::strcmp(state, StoppedState) != 0 && accepting != nullptr &&
           std::strcmp(accepting, "true") == 0;
  }

 private:
  const char* option(const char* name) const { return cupsGetOption(name, dest_->num_options, dest_->options); }
  cups_dest_t* dest_;
};

// Sends the text as one job of one text/plain document; false when the spooler
// refuses it at any step.
bool sendJob(cups_dest_t* dest, const std::string& text) {
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (info == nullptr) return false;
  int jobId = 0;
  bool sent = cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest, info, &jobId, SpoolerJobTitle, 0, nullptr) <=
              IPP_STATUS_OK_CONFLICTING;
  if (sent) {
    sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest, info, jobId, SpoolerJobTitle, CUPS_FORMAT_TEXT, 0, nullptr,
                                 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
    // Finishing also ends a document whose data failed, so that the connection is
    // left clean for the next job.
    sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest, info) <= IPP_STATUS_OK_CONFLICTING && sent;
    if (!sent) cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest, jobId);
  }
  cupsFreeDestInfo(info);
  return sent;
}

class SpoolerPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return DefaultDestination().takesJobs() ? Ready : NotReady; }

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
    DefaultDestination destination;
    const bool sent = destination.get() != nullptr && sendJob(destination.get(), spoolerText(printout_));
    printout_.clear();
    return sent;
  }

 private:
  bool open_ = false;
  std::string printout_;
};

}  // namespace

std::unique_ptr<PrinterDevice> makeSpoolerPrinter() { return std::make_unique<SpoolerPrinter>(); }
