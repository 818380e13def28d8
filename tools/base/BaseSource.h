#pragma once
// The source line of every group of a base, for the review commands: the base's text
// source, found beside the base (NAME.txt) or in the folder "sources" beside it, or
// named by the teacher.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SourceLines {
  std::string sourceName;  // the file the lines come from; empty when unknown
  std::vector<int> lines;  // line of each record, in file order; empty when unknown
  std::string unknownWhy;  // in French, when the lines are unknown
  bool known() const { return !lines.empty(); }
};

// The lines of the groups of baseBytes, read from the source at namedSource if given,
// otherwise looked for beside basePath. A source that does not compile to exactly these
// records gives no lines, since they might name other groups.
SourceLines findSourceLines(const std::string& basePath, std::string_view baseBytes,
                            const std::optional<std::string>& namedSource);

// "ligne 12" or "lignes 12, 40 et 41"; without lines, the records' numbers from 1
// ("groupes 3 et 9").
std::string placesOf(const SourceLines& source, const std::vector<int>& records);
