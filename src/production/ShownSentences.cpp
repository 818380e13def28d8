#include "production/ShownSentences.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The zero-terminated sentence at offset, never read beyond the buffer.
std::string storedSentence(const Text& text, int offset) {
  if (offset < 0 || offset >= TextBufferSize) return {};
  const char* start = text.at(offset);
  return std::string(start, strnlen(start, static_cast<std::size_t>(TextBufferSize - offset)));
}

}  // namespace

std::string sentenceAsShown(std::string_view stored) {
  std::string words;
  for (const char character : stored) {
    if (character == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += character;
  }
  if (!words.empty() && words.back() == ' ') words.pop_back();
  if (!words.empty() && words[0] >= 'a' && words[0] <= 'z') words[0] = static_cast<char>(words[0] - 'a' + 'A');
  return words;
}

namespace {

void addSentence(std::vector<std::string>& sentences, const Text& text, int offset) {
  std::string sentence = sentenceAsShown(storedSentence(text, offset));
  if (!sentence.empty()) sentences.push_back(std::move(sentence));
}

}  // namespace

std::vector<std::string> shownSentences(const Text& text, const TextShown& shown) {
  std::vector<std::string> sentences;
  if (shown.place == TextPlace::None) return sentences;
  // In the editor the table holds the text's sentenceCount entries; during production
  // the count is still the previous text's, and the modes keep within the table.
  const int entries = shown.place == TextPlace::Editor ? text.sentenceCount : SentenceSlots;
  const int end = std::min<int>(shown.first + shown.count, entries);
  for (int index = shown.first; index < end; ++index) addSentence(sentences, text, text.table[index].start);
  if (shown.making != NoSentenceMade) addSentence(sentences, text, shown.making);
  return sentences;
}

std::vector<std::string> heldSentences(const Text& text, const TextShown& shown) {
  std::vector<std::string> sentences;
  if (shown.place == TextPlace::None) return sentences;
  // Production shows its sentences from the first; the editor one at a time.
  const int end = shown.place == TextPlace::Editor ? text.sentenceCount : std::min<int>(shown.count, SentenceSlots);
  for (int index = 0; index < end; ++index) addSentence(sentences, text, text.table[index].start);
  return sentences;
}
