#include "editing/TextEditor.h"

#include "frame/Program.h"

// Not built yet.
void editText(Program&) {}
