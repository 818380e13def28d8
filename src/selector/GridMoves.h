#pragma once
// How the arrow keys move the selection over the four-column grid of the file list.

#include "ui/Key.h"

// The selection after the key; keys that do not move it give it back unchanged.
int moveInGrid(Key key, int selection, int count);
