#pragma once
// Which groups a sentence of the generator is made of, for the teacher who wants the
// source line of each: the draws of one composition replayed from the generator's state.

#include <cstdint>
#include <string>
#include <vector>

#include "state/Random.h"
#include "wordbase/WordBase.h"

struct SentenceRecords {
  std::vector<int> records;        // from 0, in file order numbering, in sentence order
  std::vector<std::string> parts;  // the texts the generator joins, code page 437
};

// The groups that composeSentence draws for construction when its random generator
// starts as random is, in the same order of draws.
SentenceRecords replaySentence(const WordBase& base, Random random, uint8_t construction);
