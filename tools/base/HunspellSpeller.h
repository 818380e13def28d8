#pragma once
// The spelling dictionary through Hunspell: Debian's hunspell-en-gb by default.

#include <memory>
#include <string>

#include "base/Speller.h"

struct LoadedDictionary {
  std::unique_ptr<Speller> speller;  // none when the dictionary cannot be used
  std::string problem;               // then why, in French, to tell the teacher once
};

// name is "en_GB", "en_US" (in the system's dictionary directory) or the path of a
// dictionary without its .aff and .dic extensions. Missing, unreadable, oversized or
// empty dictionaries give no speller and a problem, never a crash or a hang.
LoadedDictionary loadHunspellDictionary(const std::string& name);
