#include "base/SampleSentences.h"

#include <algorithm>
#include <cstring>

#include "base/BasePairs.h"
#include "base/SentenceRecords.h"
#include "machines/headless/OfflineMachine.h"
#include "platform/CodePage437.h"
#include "production/Generator.h"
#include "production/TextWindow.h"
#include "state/Program.h"

namespace {

// The same bytes as loadWordBase would read from the file.
void fillWordBase(WordBase& base, std::string_view bytes) {
  const std::size_t size = std::min<std::size_t>(bytes.size(), base.buffer.size());
  std::memcpy(base.buffer.data(), bytes.data(), size);
  base.byteCount = static_cast<uint16_t>(size);
  base.groupCount = static_cast<uint16_t>(size / RecordBytes);
}

// The laid-out sentence holds filler blanks for the 40-column window; on one line they
// go, and the first letter takes the capital that the screen gives it.
std::string asOneLine(const char* laidOut) {
  std::string line;
  for (const char* p = laidOut; *p != '\0'; ++p) {
    if (*p == ' ' && (line.empty() || line.back() == ' ')) continue;
    line.push_back(*p);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 32);
  return cp437ToUtf8(line);
}

}  // namespace

std::optional<std::vector<SampledSentence>> sampleSentencesWithRecords(std::string_view baseBytes, int count,
                                                                       uint32_t seed) {
  OfflineMachine machine;
  auto program = std::make_unique<Program>(machine);
  fillWordBase(program->wordBase, baseBytes);
  if (!checkCategories(program->wordBase, program->categoryList, program->noUncutSentences)) return std::nullopt;
  setProductionWindows(program->windowTable);
  program->production.random.seed(seed);
  auto draft = std::make_unique<SentenceDraft>();
  std::vector<SampledSentence> sentences;
  uint8_t previous = NoConstruction;
  for (int i = 0; i < count; ++i) {
    previous = chooseConstruction(*program, previous);
    const SentenceRecords replayed = replaySentence(program->wordBase, program->production.random, previous);
    composeSentence(*program, previous, *draft);
    sentences.push_back({asOneLine(draft->c_str()), replayed.records});
    // The replay draws as the generator does; a sentence it cannot rebuild would name
    // other groups than those printed.
    std::vector<std::string_view> parts(replayed.parts.begin(), replayed.parts.end());
    if (sentenceOf(parts) != sentences.back().text) sentences.back().records.clear();
  }
  return sentences;
}

std::optional<std::vector<std::string>> sampleSentences(std::string_view baseBytes, int count, uint32_t seed) {
  const auto sampled = sampleSentencesWithRecords(baseBytes, count, seed);
  if (!sampled) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& sentence : *sampled) texts.push_back(sentence.text);
  return texts;
}
