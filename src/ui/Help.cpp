#include "ui/Help.h"

#include "ui/Screen.h"

// Until the help pages exist, F1 shows nothing.
void showHelp(Console&) {}
