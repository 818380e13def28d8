#pragma once
// The words of a group's text, as the spelling and capital checks read them.

#include <string>
#include <string_view>
#include <vector>

struct GroupWord {
  std::string text;
  bool hasDigits = false;  // "12", "3rd", "10-year-old": no dictionary word
};

// Runs of letters and digits, with the apostrophes and hyphens inside them ("doesn't",
// "ice-cream"), in UTF-8. Spaces, the "*" of a two-object verb and punctuation
// separate words; apostrophes and hyphens at a word's ends are left out ("the boys'").
std::vector<GroupWord> groupWords(std::string_view utf8);
