#include "ui/KeyReader.h"

Key readKey(WindowTable& console) {
  const uint8_t c = console.machine.readConsoleChar();
  if (c != 0) return Key::character(c);
  return Key::extended(console.machine.readConsoleChar());
}

void waitForEnter(WindowTable& console) {
  while (readKey(console) != Key::Enter) {
  }
}

unsigned char readRawKey(WindowTable& console) {
  const unsigned char c = console.machine.readConsoleChar();
  if (c == 0) console.machine.readConsoleChar();
  return c;
}
