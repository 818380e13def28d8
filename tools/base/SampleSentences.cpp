/*
 * Runs the program's own sentence generator on a word base held in memory and pairs each sentence
 * with the record numbers of its groups. The bytes are copied into a Program on an OfflineMachine,
 * and checkCategories must accept them before anything is drawn. The seed is set once and each
 * construction is chosen from the one before, so a sentence depends on those drawn before it.
 */
#include "base/SampleSentences.h"

#include <algorithm>
#include <cstring>

#include "machines/headless/OfflineMachine.h"
#include "platform/CodePage437.h"
#include "production/Generator.h"
#include "production/ShownSentences.h"
#include "production/TextWindow.h"
#include "state/Program.h"

namespace {

// The number of a group's record in the file, from 0.
int recordOf(const WordBase& base, const WordGroup* group) {
  // Holds for a pointer into base.buffer: its distance in bytes from the start, divided by
  // RecordBytes, is the record number.
  return static_cast<int>((reinterpret_cast<const uint8_t*>(group) - base.buffer.data()) / RecordBytes);
}

// The same bytes as loadWordBase would read from the file.
void fillWordBase(WordBase& base, std::string_view bytes) {
  // Bytes beyond the buffer are dropped, and groupCount rounds down, so an incomplete last record
  // is not counted.
  const std::size_t size = std::min<std::size_t>(bytes.size(), base.buffer.size());
  std::memcpy(base.buffer.data(), bytes.data(), size);
  base.byteCount = static_cast<uint16_t>(size);
  base.groupCount = static_cast<uint16_t>(size / RecordBytes);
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
  // No sentence comes before the first one.
  uint8_t previous = NoConstruction;
  for (int i = 0; i < count; ++i) {
    previous = chooseConstruction(*program, previous);
    composeSentence(*program, previous, *draft);
    SampledSentence sentence{cp437ToUtf8(sentenceAsShown(draft->c_str())), {}};
    for (int g = 0; g < draft->groupCount; ++g)
      sentence.records.push_back(recordOf(program->wordBase, draft->groups[g]));
    sentences.push_back(std::move(sentence));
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
