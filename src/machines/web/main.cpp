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

const WebMachine* runningMachine = nullptr;  // the machine of this start, for the page's questions

void setUpDrives(WebMachine& machine) {
  mkdir(UserDirectory, 0755);
  machine.files().setDriveRoot('C', BasesDirectory);
  machine.files().setDriveRoot('D', UserDirectory);
  machine.files().selectDrive('C');
}

}  // namespace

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
      showProgramToPage(&program);
      holdTextForPage(&program);
      runVarilexe(program);
      holdTextForPage(nullptr);
      showProgramToPage(nullptr);
    }
    machine.show();
    varilexe_wait_for_restart();
    runningMachine = nullptr;
  }
}
