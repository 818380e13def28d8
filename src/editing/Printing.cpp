#include "editing/Printing.h"

#include "frame/Program.h"

// Not built yet.
uint8_t printTextOnPrinter(Program&, uint8_t, uint8_t) { return 0; }
