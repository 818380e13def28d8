// How long the generator's steps take on a base of 761 groups, the most that the
// 32000 bytes of a word-base file hold: selecting a category walks every record, and
// composing a sentence selects up to six categories.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>

#include "machines/scripted/ScriptedMachine.h"
#include "production/Generator.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/WindowNames.h"

namespace {

constexpr std::array<const char*, 16> Vocabulary = {"the",    "little", "girl",      "with",     "a",     "red",
                                                    "hat",    "is",     "eating",    "green",    "apple", "in",
                                                    "garden", "old",    "fisherman", "beautiful"};

// Group i: words of the vocabulary up to a length between 8 and 38 characters; one
// transitive verb in four takes two objects.
std::string groupText(int i) {
  const std::size_t limit = 8 + static_cast<std::size_t>((i * 13) % 31);
  std::string text;
  for (int w = i; text.size() < limit; w += 7) {
    const std::string word = Vocabulary[static_cast<std::size_t>(w) % Vocabulary.size()];
    if (text.size() + word.size() + 1 > limit) break;
    text += (text.empty() ? "" : " ") + word;
  }
  const int category = i % CategoryCount;
  if ((category == TransitiveVerbSingular || category == TransitiveVerbPlural) && i % 4 == 0)
    text = text.substr(0, 20) + "*to";
  return text;
}

struct LargestBase {
  LargestBase() {
    setProductionWindows(program.windowTable);
    WordBase& base = program.wordBase;
    for (int i = 0; i < MaxGroups; ++i) {
      WordGroup group{};
      const std::string text = groupText(i);
      std::memcpy(group.text, text.data(), text.size());
      group.categoryCode = CategoryCodeTable[static_cast<std::size_t>(i % CategoryCount)];
      std::memcpy(base.buffer.data() + static_cast<std::ptrdiff_t>(i) * RecordBytes, &group, RecordBytes);
    }
    base.groupCount = MaxGroups;
    base.byteCount = MaxGroups * RecordBytes;
    checkCategories(base, program.categoryList, program.noUncutSentences);
    program.production.random.seed(1);
  }
  ScriptedMachine machine;
  Program program{machine};
};

void BM_SelectCategory(benchmark::State& state) {
  LargestBase b;
  int category = 0;
  for (auto _ : state) {
    selectCategory(b.program.wordBase, b.program.categoryList, static_cast<CategoryIndex>(category));
    benchmark::DoNotOptimize(b.program.categoryList.count);
    category = (category + 1) % CategoryCount;
  }
  state.SetItemsProcessed(state.iterations() * MaxGroups);  // records walked
}
BENCHMARK(BM_SelectCategory);

void BM_ComposeSentence(benchmark::State& state) {
  LargestBase b;
  SentenceDraft draft;
  uint8_t previous = NoConstruction;
  for (auto _ : state) {
    previous = chooseConstruction(b.program, previous);
    composeSentence(b.program, previous, draft);
    benchmark::DoNotOptimize(draft.length);
  }
}
BENCHMARK(BM_ComposeSentence);

// Layout of a sentence in place; each pass copies the unlaid text back first.
void BM_PadSentence(benchmark::State& state, std::string text) {
  LargestBase b;
  std::array<char, SentenceDraftSize> work{};
  for (auto _ : state) {
    std::memcpy(work.data(), text.c_str(), text.size() + 1);
    padSentence(b.program.windowTable, work.data(), Windows::TextWindow);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK_CAPTURE(BM_PadSentence, typical_71,
                  std::string("the little girl with the red hat is eating a green apple in the garden "));
// Five groups of 38 characters, each followed by its space: the longest composed text.
std::string longestText() {
  std::string text;
  for (int i = 0; i < 5; ++i) text += "the beautiful old fisherman with a hat ";
  return text;
}
BENCHMARK_CAPTURE(BM_PadSentence, longest_195, longestText());

}  // namespace
