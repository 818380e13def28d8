/*
 * Splits a suggestion at spaces and hyphens and looks up each part, in lower case, in a sorted
 * table.
 */
#include "base/UnfitWords.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/Utf8Text.h"

namespace {

// In alphabetical order, for the binary search.
constexpr std::array<std::string_view, 54> UnfitWords = {
    "arse",   "arsehole", "arses", "bastard", "bastards", "bitch",  "bitches", "bitchy", "bloody", "bollocks", "boob",
    "boobs",  "bugger",   "bum",   "bums",    "crap",     "crappy", "cunt",    "damn",   "dick",   "dickhead", "dicks",
    "fag",    "faggot",   "fags",  "fart",    "farts",    "fuck",   "fucking", "knob",   "knobs",  "nigger",   "piss",
    "pissed", "poof",     "prick", "pricks",  "retard",   "shag",   "shit",    "slag",   "slut",   "spastic",  "tosser",
    "twat",   "wallies",  "wally", "wank",    "wanker",   "whore",  "willies", "willy",  "wog",    "wop",
};
// binary_search misses words in a table out of order, so a word added in the wrong place stops the
// build here.
static_assert(std::is_sorted(UnfitWords.begin(), UnfitWords.end()));

bool isUnfitWord(std::string_view word) {
  const std::string lower = lowerCase(word);
  return std::binary_search(UnfitWords.begin(), UnfitWords.end(), std::string_view(lower));
}

}  // namespace

bool unfitForClass(std::string_view suggestion) {
  std::size_t start = 0;
  while (start <= suggestion.size()) {
    // For "ice-cream" the parts are 0 to 3 and 4 to 9; start then becomes 10, beyond the size of
    // 9, and the loop ends.
    const std::size_t stop = std::min(suggestion.find_first_of(" -", start), suggestion.size());
    if (isUnfitWord(suggestion.substr(start, stop - start))) return true;
    start = stop + 1;
  }
  return false;
}
