#pragma once
// The bytes of a source file as UTF-8 text, line by line, for the word-base reader.

#include <string>
#include <string_view>

class MessageLog;

// UTF-8 sources are taken as they are, except that a line that is not valid UTF-8 is
// reported (with the way to mend it) and read as an empty line, so that the other
// lines are still checked and keep their numbers. latin1 reads the bytes as Latin-1,
// with 0x80 to 0x9F as Windows editors write them (’ “ ” – … €).
std::string sourceAsUtf8(std::string_view bytes, bool latin1, MessageLog& log);
