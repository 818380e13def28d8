#pragma once
// Console bytes and terminal bytes written so that a failing test can be read: the
// console's keys by the names the program's key reader gives them ("XU", "F1", "CR";
// a typed character in quotes), the terminal's bytes with their control characters
// escaped ("\e[A").

#include <ostream>
#include <string>

#include "ui/Key.h"

std::string keyNames(const std::string& consoleBytes);
std::string terminalBytes(const std::string& bytes);

// How gtest shows a Key in a failed expectation: its name as above.
void PrintTo(Key key, std::ostream* out);
