#pragma once
// DOS 8.3 names for host file names.
// A DOS name is at most eight characters, optionally a dot and at most three more,
// in code page 437, upper case, without spaces, control bytes or the characters DOS
// reserves for paths, wildcards and switches. A host name that already reads as such
// a name (once upper-cased) keeps it; any other host name gets a short alias made of
// its first characters, "~" and a number, and the start of its extension.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether a code page 437 byte may stand in a DOS name (lower-case letters excluded).
bool isDosNameByte(uint8_t byte);

// A code page 437 text in upper case as DOS writes names: the ASCII letters, and the
// accented letters to their capital in the code page (é to É) or, where it has none, to
// their plain capital (è to E). Names are compared without regard to case through it.
std::string dosUpperCase(std::string_view text);

// Whether DOS takes the name for one of its devices (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9), whatever its case and its extension: "con.vlx" opens the screen and
// keyboard, not a file, so no file may be given such a name.
bool isDosDeviceName(std::string_view name);

// Whether text (code page 437 bytes) is a DOS name as the directory search gives it.
bool isDosName(std::string_view text);

// The DOS name a host name (UTF-8, or any bytes) reads as, or empty when it needs an
// alias: too long, several dots, a leading dot, bytes that are not UTF-8, characters
// that code page 437 lacks or that DOS names may not hold.
std::string exactDosName(std::string_view hostName);

// DOS names for the names of one host directory, given sorted in byte order: result[i]
// is the name of hostNames[i], unique in the directory, and empty only when no alias
// could be made. Names that fit are kept (the first of several that differ only by case
// keeps it); the others get "~1", "~2", ... in the order of hostNames, skipping every
// name already taken, so that the same directory always gives the same aliases.
std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames);
