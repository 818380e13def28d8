#include "base/SpellingCheck.h"

#include <set>

#include "base/GroupWords.h"
#include "base/MessageLog.h"
#include "base/Speller.h"
#include "base/UnfitWords.h"
#include "base/Utf8Text.h"
#include "base/WordList.h"

namespace {

constexpr const char* UnknownWord = "mot inconnu du dictionnaire";

constexpr std::size_t MaxSuggestions = 3;

// "TortoiseSVN" is no help for "tortoisse": a suggestion with capitals inside it is
// kept only for a word that has some.
bool capitalsInside(std::string_view word) {
  char32_t c = 0;
  const std::size_t first = nextCharacter(word, c);
  const std::string_view rest = word.substr(std::min(first, word.size()));
  return rest != lowerCase(rest);
}

}  // namespace

bool SpellingCheck::known(const std::string& word) {
  if (speller_.knows(word) || words_.accepts(word)) return true;
  // "ice-cream" is right when both its halves are, as the dictionary or the list has them.
  if (word.find('-') == std::string::npos) return false;
  std::size_t start = 0;
  while (start <= word.size()) {
    const std::size_t stop = std::min(word.find('-', start), word.size());
    const std::string part = word.substr(start, stop - start);
    if (part.empty() || !(speller_.knows(part) || words_.accepts(part))) return false;
    start = stop + 1;
  }
  return true;
}

std::string SpellingCheck::suggestionsFor(const std::string& word) {
  auto found = suggestions_.find(word);
  if (found != suggestions_.end()) return found->second;
  std::string text;
  std::size_t count = 0;
  for (const auto& suggestion : speller_.suggestions(word)) {
    if (count == MaxSuggestions) break;
    if ((capitalsInside(suggestion) && !capitalsInside(word)) || unfitForClass(suggestion)) continue;
    text += (count++ == 0 ? "" : ", ") + suggestion;
  }
  text = text.empty() ? "aucune suggestion" : (count > 1 ? "suggestions : " : "suggestion : ") + text;
  return suggestions_.emplace(word, text).first->second;
}

bool SpellingCheck::check(std::string_view utf8, int place, MessageLog& log) {
  bool unknown = false;
  std::set<std::string> told;  // a word twice in one group is told once
  for (const auto& [word, hasDigits] : groupWords(utf8)) {
    if (hasDigits || known(word) || !told.insert(word).second) continue;
    unknown = true;
    if (!log.admit(UnknownWord, Diagnostic::Severity::Warning)) continue;
    log.keep({Diagnostic::Severity::Warning, place,
              "mot inconnu du dictionnaire « " + word + " » (" + suggestionsFor(word) + ")", UnknownWord});
  }
  return unknown;
}
