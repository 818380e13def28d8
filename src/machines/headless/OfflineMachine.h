#pragma once
// A machine without a screen, keyboard, drives or printer, so that a command-line tool
// can run the program's own generator on a word base it has read itself.

#include "machines/headless/HeadlessMachine.h"

class OfflineMachine : public HeadlessMachine {
 public:
  // Nobody types: every key asked for is Escape.
  uint8_t readConsoleChar() override { return 0x1B; }
  bool keyWaiting() override { return false; }
};
