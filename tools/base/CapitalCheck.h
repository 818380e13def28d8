#pragma once
// Capitals inside groups. The program gives a sentence its capital itself, so a group is
// written in lower case except where English always writes a capital: names, days,
// months, languages, nationalities, titles before a name, and "I".

#include <optional>
#include <string>
#include <string_view>

class Speller;
class WordList;

// The first word of a group (UTF-8) whose capital is wrong, or nothing. The dictionary
// tells the words it lists with a capital; a word it knows both ways ("Brown") is a
// name unless a determiner stands before it ("the Garden"). Without a dictionary only
// that, and the words English never capitalises (articles, pronouns, prepositions...),
// are found, since a name cannot be told from a noun.
std::optional<std::string> wronglyCapitalisedWord(std::string_view utf8, Speller* speller, const WordList& words);
