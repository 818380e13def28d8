#include "support/EditInvariants.h"

#include <algorithm>
#include <vector>

#include "editing/EditorLayout.h"

namespace {

std::string describe(const std::string& what, int expected, int actual) {
  return what + ": expected " + std::to_string(expected) + ", found " + std::to_string(actual);
}

// The sentences lie back to back from the first byte, in some order, each ended by its
// only zero byte, and the stored text ends at textSize.
std::string storageFault(const Program& program) {
  const Text& text = program.text;
  if (text.sentenceCount < 1 || text.sentenceCount > SentenceSlots)
    return describe("sentenceCount in range", 1, text.sentenceCount);
  std::vector<SentenceEntry> byAddress(text.table.begin(), text.table.begin() + text.sentenceCount);
  std::sort(byAddress.begin(), byAddress.end(), [](auto& a, auto& b) { return a.start < b.start; });
  int end = 0;
  for (const SentenceEntry& entry : byAddress) {
    if (entry.start != end) return describe("sentence stored right after the previous one", end, entry.start);
    if (entry.size < 1) return describe("sentence size at least", 1, entry.size);
    end = entry.start + entry.size;
    if (end > TextBufferSize) return describe("sentence end within TextBuffer", TextBufferSize, end);
    const char* first = text.at(entry.start);
    const char* zero = std::find(first, first + entry.size, '\0');
    if (zero != first + entry.size - 1)
      return describe("first zero byte of the sentence stored at " + std::to_string(entry.start), entry.size - 1,
                      static_cast<int>(zero - first));
  }
  if (end != program.edit.textSize) return describe("textSize", end, program.edit.textSize);
  return {};
}

std::string cursorFault(const Program& program) {
  const Text& text = program.text;
  const EditState& e = program.edit;
  if (e.curSentence >= text.sentenceCount) return describe("curSentence below", text.sentenceCount, e.curSentence);
  const int size = text.table[e.curSentence].size;
  if (e.curOffset >= size) return describe("curOffset below", size, e.curOffset);
  if (e.windowCells != EditorLayout::WindowCells)
    return describe("windowCells", EditorLayout::WindowCells, e.windowCells);
  return {};
}

}  // namespace

std::string editStateFault(const Program& program) {
  std::string fault = storageFault(program);
  return fault.empty() ? cursorFault(program) : fault;
}
