#pragma once
// The spelling of the groups, word by word, against the dictionary and the teacher's
// word list.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class MessageLog;
class Speller;
class WordList;

class SpellingCheck {
 public:
  SpellingCheck(Speller& speller, const WordList& words) : speller_(speller), words_(words) {}

  // Reports each unknown word of a group (UTF-8) at place, with up to three suggestions.
  // Returns whether it found one.
  bool check(std::string_view utf8, int place, MessageLog& log);

 private:
  bool known(const std::string& word);
  std::string suggestionsFor(const std::string& word);

  Speller& speller_;
  const WordList& words_;
  std::map<std::string, std::string> suggestions_;  // made once per unknown word
};
