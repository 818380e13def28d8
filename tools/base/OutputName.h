#pragma once
// The name a compiled base will have in the program's file list.

#include <optional>
#include <string>
#include <vector>

// A warning when fileName (the last part of the output's path) is not a DOS 8.3 name,
// telling the alias the program will list it under among the other names of its
// directory (host names, in any order), or nothing when the name fits.
std::optional<std::string> dosNameWarning(const std::string& fileName, std::vector<std::string> directoryNames);
