/*
 * Connects the program's screen, console input and data files to functions the page provides.
 * Reading a character, polling for one and pausing each send the display to the page first, so the
 * user sees the latest screen before the program waits. A byte found by polling stays in
 * pendingByte_ until the next read takes it.
 */
#include "platform/web/WebMachine.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/web/PageImports.h"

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
  varilexe_show(displayMemory(), DisplayBytes, cursor.column, cursor.row, cursorFirstLine(), cursorLastLine());
}

uint8_t WebMachine::readConsoleChar() {
  show();
  // Taking the held byte also resets the field to -1, so a polled key is delivered once.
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

bool WebMachine::readDataFile(const std::string& name, std::string& contents) {
  if (!isBareName(name)) return false;
  std::ifstream file(siteDirectory_ + "/" + name, std::ios::binary);
  // On either refusal contents keeps what it held before the call.
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}
