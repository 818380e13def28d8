#pragma once
// The four help pages on cutting sentences into word groups and classing verbs.

#include "ui/Console.h"

// Shows the pages over the current screen; the screen and the window table are the
// same afterwards and the cursor is hidden.
void showHelp(Console& console);
