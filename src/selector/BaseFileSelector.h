#pragma once
// The base file selector: a drive, then a directory listing in which the user walks
// into subdirectories, picks a word-base file or types the name of a new base.

#include <cstdint>
#include <string>

struct Program;

// 255 when the user gave up; otherwise baseFileName holds the chosen bare 8.3 name and
// its drive and directory are current.
uint8_t chooseBaseFile(Program& program, const std::string& pattern, int listWindow);
