#pragma once
// A check of the editor's state against the text: the cursor fields describe the
// cursor's place, and the sentences tile the stored text. Tests call it after every
// command; the editor itself keeps these by updating the fields step by step.

#include <string>

#include "state/Program.h"

// An empty string when everything holds, else what does not.
std::string editStateFault(const Program& program);
