#pragma once
// What the word-base checks ask of a spelling dictionary. The checks hold no dictionary
// of their own, so that they build and run where none is installed.

#include <cstdlib>
#include <string>
#include <vector>

class Speller {
 public:
  virtual ~Speller() = default;

  // Whether the dictionary accepts this word (UTF-8), as written.
  virtual bool knows(const std::string& word) = 0;

  // Whether the dictionary lists the word with a capital, as it lists proper names,
  // days, months, languages and nationalities ("Peter", "Monday", "French").
  virtual bool knowsWithCapital(const std::string& word) = 0;

  // The dictionary's suggestions for an unknown word, best first.
  virtual std::vector<std::string> suggestions(const std::string& word) = 0;

  // Whether the dictionary took all the time one file may take (SpellingSecondsPerFile):
  // then it answers nothing more, and the checks go on without it.
  virtual bool outOfTime() const { return false; }
};

// The time the spelling of one file may take: a dictionary made to be slow (its
// compound rules) can take seconds for each word. Ten seconds, or the whole seconds of
// VARILEXE_SPELLING_SECONDS, which the tests set to spend less.
inline int spellingSecondsFromEnvironment() {
  const char* chosen = std::getenv("VARILEXE_SPELLING_SECONDS");
  const long seconds = chosen ? std::strtol(chosen, nullptr, 10) : 0;
  return seconds > 0 && seconds <= 3600 ? static_cast<int>(seconds) : 10;
}
inline const int SpellingSecondsPerFile = spellingSecondsFromEnvironment();
