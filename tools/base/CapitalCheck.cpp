#include "base/CapitalCheck.h"

#include <algorithm>
#include <array>

#include "base/GroupWords.h"
#include "base/Speller.h"
#include "base/Utf8Text.h"
#include "base/WordList.h"

namespace {

// Always capitalised, whatever the dictionary.
constexpr std::array<std::string_view, 19> DaysAndMonths = {
    "monday", "tuesday", "wednesday", "thursday", "friday", "saturday",  "sunday",  "january",  "february", "march",
    "april",  "may",     "june",      "july",     "august", "september", "october", "november", "december",
};

// Titles and family words, capitalised before a name or in its place ("Uncle Tom",
// "Mum"), but not as nouns ("my uncle").
constexpr std::array<std::string_view, 26> Titles = {
    "mr",      "mrs",     "ms",        "miss",   "dr",      "sir",  "madam", "uncle",  "aunt",
    "auntie",  "grandma", "grandpa",   "granny", "grandad", "mum",  "mummy", "dad",    "daddy",
    "captain", "doctor",  "professor", "saint",  "st",      "king", "queen", "prince",
};

// After these a word is a noun, not a name: "the Garden", "my Uncle".
constexpr std::array<std::string_view, 20> Determiners = {
    "a",    "an",   "the",   "my",    "your", "his",   "her",  "its", "our", "their",
    "this", "that", "these", "those", "some", "every", "each", "no",  "any", "another",
};

// Words English writes in lower case wherever they stand in a sentence but at its start,
// which the program capitalises itself.
constexpr std::array<std::string_view, 117> NeverCapitalised = {
    "a",       "an",    "the",     "this",   "that",    "these",   "those",   "my",     "your",  "his",     "her",
    "its",     "our",   "their",   "some",   "any",     "no",      "every",   "each",   "all",   "both",    "many",
    "much",    "few",   "several", "other",  "another", "at",      "in",      "on",     "to",    "from",    "of",
    "for",     "with",  "without", "by",     "into",    "onto",    "under",   "over",   "above", "below",   "behind",
    "before",  "after", "near",    "beside", "between", "among",   "through", "across", "along", "around",  "up",
    "down",    "out",   "off",     "about",  "against", "during",  "since",   "until",  "till",  "towards", "inside",
    "outside", "and",   "or",      "but",    "so",      "because", "if",      "when",   "while", "than",    "as",
    "he",      "she",   "it",      "we",     "you",     "they",    "me",      "him",    "us",    "them",    "is",
    "are",     "was",   "were",    "be",     "been",    "being",   "has",     "have",   "had",   "does",    "do",
    "did",     "will",  "would",   "can",    "could",   "shall",   "should",  "must",   "not",   "very",    "there",
    "here",    "what",  "who",     "which",  "where",   "how",     "why",
};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view word) {
  return std::find(table.begin(), table.end(), word) != table.end();
}

bool hasCapital(std::string_view word) { return word != lowerCase(word); }

bool isPronounI(std::string_view word) { return word == "I" || word.starts_with("I'"); }

// previous is the word before, in lower case, or empty at the group's start.
bool capitalIsRight(const std::string& word, const std::string& previous, Speller* speller, const WordList& words) {
  if (isPronounI(word) || words.hasWithCapital(word)) return true;
  const std::string lower = lowerCase(word);
  const bool capitalFirstOnly = word == withCapital(lower);
  if (capitalFirstOnly && listed(DaysAndMonths, lower)) return true;
  const bool afterDeterminer = listed(Determiners, previous);
  if (capitalFirstOnly && listed(Titles, lower)) return !afterDeterminer;
  if (listed(NeverCapitalised, lower)) return false;
  if (!speller) return !afterDeterminer;
  // A word the dictionary does not know at all is the spelling check's to report.
  if (!speller->knows(word)) return true;
  if (!speller->knowsWithCapital(word)) return false;
  // Known both ways ("Brown", "Garden"): a name, unless a determiner makes it a noun.
  return !speller->knows(lower) || !afterDeterminer;
}

}  // namespace

std::optional<std::string> wronglyCapitalisedWord(std::string_view utf8, Speller* speller, const WordList& words) {
  const auto groupWordList = groupWords(utf8);
  std::string previous;
  for (std::size_t i = 0; i < groupWordList.size(); ++i) {
    const GroupWord& word = groupWordList[i];
    // A name with a number: "Room 12", "Platform 9".
    const bool numbered = i + 1 < groupWordList.size() && groupWordList[i + 1].hasDigits;
    if (!word.hasDigits && !numbered && hasCapital(word.text) && !capitalIsRight(word.text, previous, speller, words)) {
      return word.text;
    }
    previous = lowerCase(word.text);
  }
  return std::nullopt;
}
