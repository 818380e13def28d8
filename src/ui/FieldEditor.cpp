#include "ui/FieldEditor.h"

// Not built yet.
uint8_t editField(Console&, char*, uint8_t, uint8_t, int) { return 255; }
