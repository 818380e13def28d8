#pragma once
// Sentences of a word base as the program's sentence generator makes them, for a
// teacher who wants to see what a base gives before handing it to the pupils.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// count sentences made from the bytes of a .VLX file (read as the program reads them)
// with the generator seeded with seed, each as UTF-8 on one line with its capital, as
// the screen shows it. Nothing when the program would refuse the base as incomplete.
std::optional<std::vector<std::string>> sampleSentences(std::string_view baseBytes, int count, uint32_t seed);

// The same sentences, each with the records (from 0) of the groups it is made of, in
// sentence order.
struct SampledSentence {
  std::string text;
  std::vector<int> records;
};
std::optional<std::vector<SampledSentence>> sampleSentencesWithRecords(std::string_view baseBytes, int count,
                                                                       uint32_t seed);
