#pragma once
// Code page 437, the character set of the PC text screen, word bases and the printout.

#include <cstdint>
#include <string>
#include <string_view>

// The picture of every code as the PC screen shows it, control codes included
// (0x01 is a smiling face, 0x18 an up arrow, 0x7F a house).
char32_t cp437ToUnicode(uint8_t code);

// The code that shows this character, or -1 when code page 437 lacks it.
int unicodeToCp437(char32_t character);

// The program's texts are written in UTF-8 in the source; this gives their bytes on
// the PC. Characters that code page 437 lacks are dropped.
std::string cp437(std::string_view utf8);

// The pictures of a code page 437 text as UTF-8 (control codes become their glyphs,
// so the result never holds a control byte).
std::string cp437ToUtf8(std::string_view bytes);

// Decodes one UTF-8 character at the start of text. Returns its length in bytes
// (0 for an incomplete sequence at the end, 1 for an invalid byte, which gives U+FFFD).
int decodeUtf8(std::string_view text, char32_t& character);
void appendUtf8(std::string& out, char32_t character);
