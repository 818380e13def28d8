/*
 * Reads a base file into one buffer and finds its groups by category code. List entries point into
 * that buffer, so they go stale when the base is loaded again or destroyed.
 */
#include "wordbase/WordBase.h"

#include <cstring>

#include "platform/dos/DosFileSystem.h"

std::string groupText(const WordGroup& group) { return std::string(group.text, strnlen(group.text, MaxGroupText)); }

void loadWordBase(DosFileSystem& files, WordBase& base, const std::string& baseFileName) {
  base.byteCount = 0;
  base.groupCount = 0;
  int handle = -1;
  if (files.openFile(baseFileName, handle) != DosError::None) return;
  std::size_t total = 0;
  // A read may deliver less than asked, so reading goes on until the file ends or the buffer is
  // full.
  while (total < base.buffer.size()) {
    std::size_t got = 0;
    if (files.readFile(handle, base.buffer.data() + total, base.buffer.size() - total, got) != DosError::None) {
      total = 0;  // a read that failed part way gives no base rather than a torn one
      break;
    }
    if (got == 0) break;
    total += got;
  }
  files.closeFile(handle);
  base.byteCount = static_cast<uint16_t>(total);
  // A partial record at the end is not counted: 32000 bytes give 761 groups.
  base.groupCount = static_cast<uint16_t>(total / RecordBytes);
}

void selectCategory(const WordBase& base, CategoryList& list, CategoryIndex category) {
  list.count = 0;
  const uint8_t code = CategoryCodeTable[category];
  for (int i = 0; i < base.groupCount; ++i) {
    const WordGroup& group = base.group(i);
    if (group.categoryCode == code) list.entries[list.count++] = &group;
  }
}

// Refills the caller's list for each category, so afterwards it holds the last one examined.
bool checkCategories(const WordBase& base, CategoryList& list, bool& noUncutSentences) {
  noUncutSentences = false;
  for (int i = 0; i < CategoryCount; ++i) {
    selectCategory(base, list, static_cast<CategoryIndex>(i));
    if (list.count != 0) continue;
    // Only the last category, UncutSentence, may be empty.
    if (i < UncutSentence) return false;
    noUncutSentences = true;
  }
  return true;
}
