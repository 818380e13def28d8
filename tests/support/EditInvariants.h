#pragma once
// A check of the editor's state against the text: the cursor stands on a cell of a
// sentence, and the sentences tile the stored text. Tests call it after every command.

#include <string>

#include "state/Program.h"

// An empty string when everything holds, else what does not.
std::string editStateFault(const Program& program);
