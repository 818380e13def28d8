#include "machines/web/WebMachine.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "machines/web/PageImports.h"
#include "machines/web/PageText.h"

namespace {

// Only the site's own files by their bare names: never a path.
bool isBareName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

WebMachine::WebMachine(std::string siteDirectory)
    : files_([this] { reportCriticalError(); }), siteDirectory_(std::move(siteDirectory)) {}

void WebMachine::show() {
  const CursorPosition cursor = cursorPosition();
  notePageDrawing();
  varilexe_show(displayMemory(), DisplayBytes, cursor.column, cursor.row, cursorFirstLine(), cursorLastLine());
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
  ++consoleBytesRead_;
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

uint32_t WebMachine::secondsNow() const {
  return DisplayMemoryMachine::secondsNow() ^ static_cast<uint32_t>(varilexe_random_bits());
}

bool WebMachine::readDataFile(const std::string& name, std::string& contents) {
  if (!isBareName(name)) return false;
  // C's streams, not C++'s: those would bring their locales into the program's download.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen((siteDirectory_ + "/" + name).c_str(), "rb"),
                                                             std::fclose);
  if (!file) return false;
  contents.clear();
  char block[4096];
  while (const std::size_t read = std::fread(block, 1, sizeof block, file.get())) contents.append(block, read);
  return !std::ferror(file.get());
}
