#include "ui/KeyReader.h"

Key readKey(Console& console) {
  const uint8_t c = console.machine.readConsoleChar();
  if (c != 0) return Key::character(c);
  return Key::extended(console.machine.readConsoleChar());
}

void waitForEnter(Console& console) {
  while (readKey(console) != Key::Enter) {
  }
}

unsigned char readRawKey(Console& console) {
  const unsigned char c = console.machine.readConsoleChar();
  if (c == 0) console.machine.readConsoleChar();
  return c;
}
