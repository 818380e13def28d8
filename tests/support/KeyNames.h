#pragma once
// Console bytes and terminal bytes written so that a failing test can be read: the
// console's keys by the names the program's key reader gives them ("XU", "F1", "CR";
// a typed character in quotes), the terminal's bytes with their control characters
// escaped ("\e[A").

#include <string>

std::string keyNames(const std::string& consoleBytes);
std::string terminalBytes(const std::string& bytes);
