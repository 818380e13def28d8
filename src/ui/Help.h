#pragma once
// The four help pages on cutting sentences into word groups and classing verbs.

#include <cstdint>

#include "ui/WindowTable.h"

// Shows the pages over the current screen; the screen and the window table are the
// same afterwards and the cursor is hidden.
void showHelp(WindowTable& windowTable);

// What F1 does on a screen that reads keys: shows the help pages, or nothing.
enum class HelpKey : uint8_t { Ignored, ShowsHelp };
