/*
 * Defines runProduction with an empty body, so a call changes nothing.
 */
#include "production/ProductionDriver.h"

#include "frame/Program.h"

void runProduction(Program&) {}
