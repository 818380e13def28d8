#pragma once
// The teacher's own words, which the spelling check accepts beside the dictionary's:
// names and rare words, one a line in UTF-8, lines that start with "#" ignored. For a
// source LECON.txt it is the file LECON.mots in the same directory.

#include <set>
#include <string>
#include <string_view>
#include <vector>

class WordList {
 public:
  // Reads any bytes. badLines receives the numbers of the lines that are not UTF-8,
  // which are left out.
  static WordList read(std::string_view bytes, std::vector<int>& badLines);

  // A word written in lower case in the list is accepted in lower case, with a capital
  // or in capitals; a word written with capitals is accepted as written or in capitals.
  bool accepts(std::string_view word) const;
  // Whether the list writes the word with its capital, as a name.
  bool hasWithCapital(std::string_view word) const;

  bool empty() const { return words_.empty(); }

 private:
  std::set<std::string, std::less<>> words_;
  std::set<std::string, std::less<>> inCapitals_;  // every word of the list in capitals
};
