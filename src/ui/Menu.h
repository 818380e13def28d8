#pragma once
// A vertical menu chosen with the arrows and Enter; the selected entry is a bright bar.

#include <cstdint>

#include "ui/Console.h"

// entries: count zero-terminated texts stored one after another, padded to one width.
// Returns the chosen index, or 255 for Escape. helpAllowed == 1: F1 opens the help.
uint8_t chooseFromMenu(Console& console, const char* entries, uint8_t count, uint8_t window, uint8_t centred,
                       uint8_t rowStep, uint8_t firstRow, uint8_t initialSelection, uint8_t helpAllowed);
