#pragma once
// The UTF-8 handling the word-base checks need: strict validation, and the case of the
// letters that code page 437 holds (ASCII and the accented Latin letters).

#include <cstddef>
#include <string>
#include <string_view>

// The offset of the first byte that does not begin a valid UTF-8 character (overlong
// forms, surrogates and values above U+10FFFF are invalid), or npos.
std::size_t firstInvalidUtf8(std::string_view text);

// One character of valid UTF-8 at the start of text: its length and value.
std::size_t nextCharacter(std::string_view text, char32_t& character);

bool isLetter(char32_t c);
bool isUpper(char32_t c);
char32_t toLower(char32_t c);
char32_t toUpper(char32_t c);

std::string lowerCase(std::string_view utf8);
std::string upperCase(std::string_view utf8);
// The word with its first letter in capitals and the rest as it is.
std::string withCapital(std::string_view utf8);
