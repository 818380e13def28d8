/*
 * Turns console bytes into key presses: a zero first byte means an extended key, whose scan code
 * is the next byte.
 */
#include "ui/KeyReader.h"

Key readKey(WindowTable& windowTable) {
  const uint8_t c = windowTable.machine.readConsoleChar();
  if (c != 0) return Key::character(c);
  return Key::extended(windowTable.machine.readConsoleChar());
}

void waitForEnter(WindowTable& windowTable) {
  while (readKey(windowTable) != Key::Enter) {
  }
}

unsigned char readRawKey(WindowTable& windowTable) {
  const unsigned char c = windowTable.machine.readConsoleChar();
  // Left unread, the scan code would pass for the next key.
  if (c == 0) windowTable.machine.readConsoleChar();
  return c;
}
