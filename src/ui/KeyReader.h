#pragma once
// readKey: one key press as a Key. Screens compare it with the keys they act on
// (Key::Enter, Key::Up, ...) and take a typed character from it.

#include "ui/Key.h"
#include "ui/WindowTable.h"

Key readKey(WindowTable& windowTable);

// Waits for one key press without interpreting it: returns its first console byte and
// swallows the scan code of an extended key.
unsigned char readRawKey(WindowTable& windowTable);

// Reads key presses until Enter; every other key is ignored, F1 and Escape included.
void waitForEnter(WindowTable& windowTable);
