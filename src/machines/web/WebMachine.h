#pragma once
// The machine of the browser edition: display memory drawn by the page as a grid of
// text, the DOS console fed by the page's key events, pauses timed by the browser,
// DOS drives over the in-browser file system the page filled before the start.
//
// The display reaches the page whenever the program waits (for a key, for the
// key-waiting test, in a pause), as on the terminal. While it waits, the program is
// suspended and the page's event loop runs.

#include <cstdint>
#include <string>

#include "machines/DisplayMemoryMachine.h"
#include "machines/web/WebPrinter.h"
#include "platform/dos/DosFileSystem.h"

class WebMachine : public DisplayMemoryMachine {
 public:
  // siteDirectory: where the page put the site's own files (the logo).
  explicit WebMachine(std::string siteDirectory);

  uint8_t readConsoleChar() override;
  bool keyWaiting() override;
  void pause(std::chrono::milliseconds length) override;
  // The clock's seconds mixed with bits of the browser's random source, so that two
  // pages started in the same second draw different texts.
  uint32_t secondsNow() const override;

  DosFileSystem& files() override { return files_; }
  PrinterDevice& printer() override { return printer_; }
  bool readDataFile(const std::string& name, std::string& contents) override;

  // Draws display memory now (the page's last picture once the program has ended).
  void show();
  // The console bytes the program has read since the start.
  uint32_t consoleBytesRead() const { return consoleBytesRead_; }

 private:
  DosFileSystem files_;
  WebPrinter printer_;
  std::string siteDirectory_;
  int pendingByte_ = -1;  // taken from the page by keyWaiting, not yet read
  uint32_t consoleBytesRead_ = 0;
};
