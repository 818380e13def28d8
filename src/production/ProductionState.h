#pragma once
// What production keeps for the whole run of the program, besides the text.

#include <cstdint>

#include "production/Random.h"

struct ProductionState {
  Random random;
};
