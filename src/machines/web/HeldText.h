#pragma once
// The program whose whole text the page keeps in the browser's storage as it changes
// (HeldTextExports.cpp): set while it runs.

#include "state/Program.h"

void holdTextForPage(const Program* program);
