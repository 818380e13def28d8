// The browser edition's entry: the program in a web page.
//
// The page has put the site's files into the in-browser file system before the start:
// the word bases of the site's bases/ folder in /bases (drive C:, read-only) and the
// logo in /site. Drive D: is /user, where the page puts the user's own bases, read-only.
// After the user quits, the page says that the program has ended and offers to start it
// again: a fresh program on a fresh machine.

#include <sys/stat.h>

#include "frame/Frame.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/web/PageImports.h"
#include "platform/web/PageText.h"
#include "platform/web/WebMachine.h"
#include "state/Program.h"

namespace {

constexpr const char* SiteDirectory = "/site";
constexpr const char* BasesDirectory = "/bases";
constexpr const char* UserDirectory = "/user";

void setUpDrives(WebMachine& machine) {
  mkdir(UserDirectory, 0755);
  machine.files().setDriveRoot('C', BasesDirectory);
  machine.files().setDriveRoot('D', UserDirectory);
  machine.files().selectDrive('C');
}

}  // namespace

int main() {
  for (;;) {
    WebMachine machine(SiteDirectory);
    setUpDrives(machine);
    {
      Program program(machine);
      showProgramToPage(&program);
      runVarilexe(program);
      showProgramToPage(nullptr);
    }
    machine.show();
    varilexe_wait_for_restart();
  }
}
