/*
 * Matching compares eleven places one by one, with the pattern spread once at construction and
 * each name spread again in every call. Both sides pass through the same upper-casing, which is
 * why case plays no part. Only the pattern's "*" and "?" are wildcards; in a name they would be
 * plain characters.
 */
#include "platform/dos/DosNamePattern.h"

#include "platform/dos/DosName.h"

namespace {
constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;
}  // namespace

DosNamePattern::DosNamePattern(std::string_view pattern) : places_(spread(pattern, true)) {}

// The directory entries "." and ".." have no extension: their dots are the name.
DosNamePattern::Places DosNamePattern::spread(std::string_view text, bool isPattern) {
  Places places;
  places.fill(' ');
  const bool dotsOnly = text == "." || text == "..";
  const std::size_t dot = dotsOnly ? std::string_view::npos : text.find('.');
  const std::string upper = dosUpperCase(text);
  const std::string_view whole(upper);
  const std::string_view base = whole.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : whole.substr(dot + 1);
  auto fill = [&](std::string_view part, std::size_t first, std::size_t length) {
    for (std::size_t i = 0; i < length && i < part.size(); ++i) {
      if (isPattern && part[i] == '*') {
        // For "AB*" as a base, i is 2, so places 2 to 7 become "?". What follows the "*" in its
        // part is dropped: "A*B" spreads as "A*".
        for (std::size_t j = i; j < length; ++j) places[first + j] = '?';
        return;
      }
      places[first + i] = part[i];
    }
  };
  fill(base, 0, BaseLength);
  // A second dot ends the extension: "A.B.C" spreads as "A.B".
  fill(extension.substr(0, extension.find('.')), BaseLength, ExtensionLength);
  return places;
}

bool DosNamePattern::matches(std::string_view name) const {
  const Places places = spread(name, false);
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places_[i] != '?' && places_[i] != places[i]) return false;
  return true;
}
