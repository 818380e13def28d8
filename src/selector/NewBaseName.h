#pragma once
// The checks on a name typed for a new word base.

#include <optional>
#include <string>

#include "selector/FileList.h"

// The name cut at its first "." with ".VLX" appended, or nothing when the typed text
// cannot name a file in the current directory: empty, starting with ".", holding a
// character that a DOS name may not hold (path separators and control codes among them),
// or the name of a DOS device (CON, LPT1...).
std::optional<std::string> newBaseFileName(const std::string& typed);

// Whether a file entry of the list has that name, ignoring case.
bool isListedFile(const FileList& list, const std::string& name);
