#include "wordbase/BaseFileSelector.h"

#include "frame/Program.h"
#include "ui/KeyReader.h"

// Until the selector's screens exist, the selection screen only waits for Escape.
uint8_t chooseBaseFile(Program& program, const std::string&, int) {
  while (!keyIs(readKey(program.console), "ES")) {
  }
  return 255;
}
