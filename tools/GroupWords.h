#pragma once
// The words of a group's text, as the spelling and capital checks read them.

#include <string>
#include <string_view>
#include <vector>

// Runs of letters, with the apostrophes and hyphens inside them ("doesn't",
// "ice-cream"), in UTF-8. Numbers, the "*" of a two-object verb and punctuation
// separate words; apostrophes and hyphens at a word's ends are left out ("the boys'").
std::vector<std::string> groupWords(std::string_view utf8);
