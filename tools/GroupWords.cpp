/*
 * Reads UTF-8 text one character at a time, gathers letters, digits, apostrophes and hyphens into
 * a candidate word, and closes it at any other character.
 */
#include "GroupWords.h"

#include "Utf8Text.h"

namespace {

void keepWord(std::string word, std::vector<std::string>& words) {
  // "boys'" becomes "boys". A candidate made only of marks, or empty between two separators, has
  // no first position and adds nothing.
  const auto first = word.find_first_not_of("'-");
  if (first == std::string::npos) return;
  word = word.substr(first, word.find_last_not_of("'-") - first + 1);
  words.push_back(std::move(word));
}

}  // namespace

std::vector<std::string> groupWords(std::string_view utf8) {
  std::vector<std::string> words;
  std::string word;
  bool hasDigit = false;
  while (!utf8.empty()) {
    char32_t c = 0;
    const std::size_t length = nextCharacter(utf8, c);
    const std::string_view bytes = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (isLetter(c) || c == '\'' || c == '-') {
      word += bytes;
    } else if (c >= '0' && c <= '9') {
      hasDigit = true;  // "3rd" or "10-year-old" is not a dictionary word
      word += bytes;
    } else {
      if (!hasDigit) keepWord(std::move(word), words);
      // Needed on both paths: a moved-from string has unspecified contents, and a word with a
      // digit was not moved at all.
      word.clear();
      hasDigit = false;
    }
  }
  // Text that ends inside a word has no separator to close it.
  if (!hasDigit) keepWord(std::move(word), words);
  return words;
}
