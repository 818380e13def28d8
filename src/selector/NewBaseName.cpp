/*
 * Turns the text typed for a new base into a file name, or refuses it, and tells whether the file
 * list already holds a name, whatever its case.
 */
#include "selector/NewBaseName.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiCase.h"
#include "platform/dos/DosName.h"

namespace {

const char Extension[] = ".VLX";

// Besides control codes and the space, DOS refuses these in a file name.
bool allowedInDosName(unsigned char c) {
  if (c < 0x20 || c == 0x7F || c == ' ') return false;
  // strchr would also match the terminating zero, but the control code test above has already
  // refused that character.
  return std::strchr("\"*+,/:;<=>?[\\]|", c) == nullptr;
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from b as a holds.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiUpper(static_cast<unsigned char>(x)) == asciiUpper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::string> newBaseFileName(const std::string& typed) {
  if (typed.empty() || typed[0] == '.') return std::nullopt;
  // Without a dot, find gives npos and the whole text is kept; "NOTES.TXT" gives "NOTES" and so
  // "NOTES.VLX".
  const std::string stem = typed.substr(0, typed.find('.'));
  if (!std::all_of(stem.begin(), stem.end(), [](char c) { return allowedInDosName(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  if (isDosDeviceName(stem)) return std::nullopt;
  return stem + Extension;
}

bool isListedFile(const FileList& list, const std::string& name) {
  return std::any_of(list.entries.begin(), list.entries.end(), [&name](const FileEntry& entry) {
    return entry.kind == EntryKind::File && equalIgnoringCase(entry.name, name);
  });
}
