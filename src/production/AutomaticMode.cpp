#include "production/Modes.h"

#include "frame/Program.h"

// Not built yet: no text.
uint8_t automaticMode(Program&) { return 0; }
