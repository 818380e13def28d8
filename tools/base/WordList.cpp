/*
 * Parses the list into two sets, the words as written and the same words in capitals, which
 * accepts then consults. Both sets are filled together, so a word is never in one alone.
 */
#include "base/WordList.h"

#include "base/Utf8Text.h"

WordList WordList::read(std::string_view bytes, std::vector<int>& badLines) {
  WordList list;
  int lineNumber = 0;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++lineNumber;
    // A byte order mark would otherwise become part of the first word or hide a leading "#".
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (firstInvalidUtf8(line) != std::string_view::npos) {
      badLines.push_back(lineNumber);
      continue;
    }
    // Words are what stands between spaces, so that a stray space or a Windows line end
    // does not hide a word.
    std::size_t at = line.find_first_not_of(" \t\r");
    if (at == std::string_view::npos || line[at] == '#') continue;
    while (at != std::string_view::npos) {
      const std::size_t stop = line.find_first_of(" \t\r", at);
      const std::string_view word =
          line.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at);
      list.words_.emplace(word);
      list.inCapitals_.insert(upperCase(word));
      at = line.find_first_not_of(" \t\r", stop == std::string_view::npos ? line.size() : stop);
    }
  }
  return list;
}

bool WordList::accepts(std::string_view word) const {
  if (words_.count(word)) return true;
  const std::string lower = lowerCase(word);
  // With "chat" in the list, "Chat" and "CHAT" pass but "cHat" does not. With "Paris", "paris"
  // fails here, since the lower-case form itself is not listed.
  if (words_.count(lower) && (word == withCapital(lower) || word == upperCase(lower))) return true;
  // "McDonald" in the list is also accepted as "MCDONALD".
  return word == upperCase(word) && inCapitals_.count(word);
}

// The exact spelling must be listed, so "PARIS" gives false when the list holds only "Paris".
bool WordList::hasWithCapital(std::string_view word) const { return words_.count(word) && word != lowerCase(word); }
