// The browser edition's entry: the program in a web page.
//
// The page has put the site's files into the in-browser file system before the start:
// the word bases of the site's bases/ folder in /bases (drive C:, read-only) and the
// logo in /site. Drive D: is /user, where the page puts the user's own bases, read-only.
// After the user quits, the page says that the program has ended and offers to start it
// again: a fresh program on a fresh machine.

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>

#include "frame/Frame.h"
#include "machines/web/DriveRoots.h"
#include "machines/web/HeldText.h"
#include "machines/web/PageImports.h"
#include "machines/web/PageText.h"
#include "machines/web/WebMachine.h"
#include "platform/dos/DosFileSystem.h"
#include "state/Program.h"

namespace {

const Program* running = nullptr;  // the program of this start, for the page's questions
const WebMachine* runningMachine = nullptr;

void setUpDrives(WebMachine& machine) {
  mkdir(UserDirectory, 0755);
  machine.files().setDriveRoot('C', BasesDirectory);
  machine.files().setDriveRoot('D', UserDirectory);
  machine.files().selectDrive('C');
}

}  // namespace

// A digest of the program's text (its sentences and the buffer they are written in),
// which changes as soon as the program writes a sentence: the page asks before leaving
// whether a text came since the base selection screen. 0 once the program has ended.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t varilexe_text_digest() {
  if (running == nullptr) return 0;
  const Text& text = running->text;
  uint32_t digest = 2166136261u;  // FNV-1a
  const auto add = [&digest](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) digest = (digest ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
  };
  add(text.buffer.data(), text.buffer.size());
  add(text.table.data(), sizeof text.table);
  add(&text.sentenceCount, sizeof text.sentenceCount);
  return digest;
}

// The console bytes the program of this start has read: a test learns from it that a
// key it gave the page reached the program.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t varilexe_console_bytes_read() {
  return runningMachine == nullptr ? 0 : runningMachine->consoleBytesRead();
}

int main() {
  for (;;) {
    WebMachine machine(SiteDirectory);
    runningMachine = &machine;
    setUpDrives(machine);
    {
      Program program(machine);
      running = &program;
      showTextToPage(&program.text, &program.textShown);
      holdTextForPage(&program);
      runVarilexe(program);
      holdTextForPage(nullptr);
      showTextToPage(nullptr, nullptr);
      running = nullptr;
    }
    machine.show();
    varilexe_wait_for_restart();
    runningMachine = nullptr;
  }
}
