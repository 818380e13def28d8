#include "platform/web/WebMachine.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/web/PageImports.h"

namespace {

constexpr uint8_t BlankAttribute = 0x07;  // light grey on black, the PC's plain text
// Colour 80 x 25 display (bits 4-5 = 10), one diskette drive (bits 6-7 = 0).
constexpr uint16_t EquipmentWord = 0x0020;

// Only the site's own files by their bare names: never a path.
bool isBareName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

WebMachine::WebMachine(std::string siteDirectory)
    : files_([this] { reportCriticalError(); }), siteDirectory_(std::move(siteDirectory)) {
  for (std::size_t i = 0; i < memory_.size(); i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = BlankAttribute;
  }
}

void WebMachine::setCursorShape(uint8_t firstLine, uint8_t lastLine) {
  cursorFirst_ = firstLine;
  cursorLast_ = lastLine;
}

uint16_t WebMachine::equipmentWord() const { return EquipmentWord; }

void WebMachine::show() {
  varilexe_show(memory_.data(), static_cast<int>(memory_.size()), cursor_.column, cursor_.row, cursorFirst_,
                cursorLast_);
}

uint8_t WebMachine::readConsoleChar() {
  show();
  int byte = std::exchange(pendingByte_, -1);
  while (byte < 0) {
    byte = varilexe_take_console_byte();
    if (byte < 0) varilexe_wait_for_console_byte();
  }
  // The logo shows while the site's bases are fetched; what follows it lists them.
  varilexe_wait_for_site_files();
  return static_cast<uint8_t>(byte);
}

bool WebMachine::keyWaiting() {
  show();
  if (pendingByte_ < 0) pendingByte_ = varilexe_take_console_byte();
  return pendingByte_ >= 0;
}

void WebMachine::pause(std::chrono::milliseconds length) {
  show();
  varilexe_pause(static_cast<int>(length.count()));
}

DosDate WebMachine::date() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

uint32_t WebMachine::secondsNow() const { return static_cast<uint32_t>(std::time(nullptr)); }

bool WebMachine::readDataFile(const std::string& name, std::string& contents) {
  if (!isBareName(name)) return false;
  std::ifstream file(siteDirectory_ + "/" + name, std::ios::binary);
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}
