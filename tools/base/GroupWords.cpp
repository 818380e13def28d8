/*
 * Cuts UTF-8 text into words in one pass: letters, digits, apostrophes and hyphens gather in a
 * buffer, and any other character, or the end of the text, hands it to keepWord for trimming.
 */
#include "base/GroupWords.h"

#include "base/Utf8Text.h"

namespace {

void keepWord(const std::string& word, bool hasDigits, std::vector<GroupWord>& words) {
  const auto first = word.find_first_not_of("'-");
  // Nothing but apostrophes and hyphens, such as a lone dash, or an empty buffer between two
  // separators: no word.
  if (first == std::string::npos) return;
  words.push_back({word.substr(first, word.find_last_not_of("'-") - first + 1), hasDigits});
}

}  // namespace

std::vector<GroupWord> groupWords(std::string_view utf8) {
  std::vector<GroupWord> words;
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
      hasDigit = true;
      word += bytes;
    } else {
      keepWord(word, hasDigit, words);
      word.clear();
      hasDigit = false;
    }
  }
  keepWord(word, hasDigit, words);
  return words;
}
