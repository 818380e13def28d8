/*
 * Traces the records of a compiled base back to lines of its text source. findSourceLines tries
 * only the named source if there is one, else two usual places in turn, and stops at the first
 * file it can read. linesFrom recompiles that text and keeps its line numbers only when the bytes
 * match the base's whole records. Otherwise the lines stay empty with the reason in unknownWhy,
 * and placesOf falls back to record numbers.
 */
#include "base/BaseSource.h"

#include <cerrno>

#include "files/ToolFiles.h"
#include "wordbase/WordBase.h"
#include "wordbase/WordBaseText.h"

namespace {

// A source is text, far smaller than this; anything larger is not one.
constexpr std::size_t MaxSourceBytes = 1 << 20;

std::vector<std::string> sourcePlaces(const std::string& basePath) {
  const std::string beside = withExtension(basePath, ".txt");
  // For a base a/B.VLX the places are a/B.txt, then a/sources/B.txt; cutting the name off keeps
  // the folder with its slash.
  const std::string name = lastPart(beside);
  return {beside, beside.substr(0, beside.size() - name.size()) + "sources/" + name};
}

std::string listOf(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? " et " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

// The lines, when the source gives exactly the records of the base.
SourceLines linesFrom(const std::string& path, const std::string& sourceBytes, std::string_view baseBytes) {
  const ParsedSource parsed = parseWordBaseSource(sourceBytes, true);
  // Integer division drops a partial record at the end, and bytes past MaxBaseBytes do not count,
  // so neither can make the comparison fail.
  const std::size_t records = std::min<std::size_t>(baseBytes.size(), MaxBaseBytes) / RecordBytes;
  SourceLines found;
  if (encodeWordBase(parsed.groups) != baseBytes.substr(0, records * RecordBytes)) {
    found.unknownWhy = path + " ne donne pas cette base (recompilez-la) : les lignes des groupes sont inconnues";
    return found;
  }
  found.sourceName = path;
  for (const auto& group : parsed.groups) found.lines.push_back(group.line);
  if (found.lines.empty()) found.unknownWhy = "la base ne contient aucun groupe";
  return found;
}

}  // namespace

SourceLines findSourceLines(const std::string& basePath, std::string_view baseBytes,
                            const std::optional<std::string>& namedSource) {
  const std::vector<std::string> places = namedSource ? std::vector<std::string>{*namedSource} : sourcePlaces(basePath);
  for (const auto& path : places) {
    std::string problem;
    // Cleared so that a failure that sets no errno is not taken for a missing file because of an
    // older ENOENT.
    errno = 0;
    const auto bytes = readWholeFile(path, MaxSourceBytes, problem);
    if (bytes) return linesFrom(path, *bytes, baseBytes);
    if (namedSource || errno != ENOENT) {
      SourceLines unread;
      unread.unknownWhy = path + " illisible (" + problem + ") : les lignes des groupes sont inconnues";
      return unread;
    }
  }
  SourceLines missing;
  missing.unknownWhy = "pas de texte source " + lastPart(places[0]) + " à côté de la base ni dans le dossier sources" +
                       " (--source le donne) : les lignes des groupes sont inconnues";
  return missing;
}

std::string placesOf(const SourceLines& source, const std::vector<int>& records) {
  std::vector<int> numbers;
  for (const int record : records) {
    numbers.push_back(source.known() ? source.lines[record] : record + 1);
  }
  const std::string word = source.known() ? "ligne" : "groupe";
  return word + (numbers.size() > 1 ? "s " : " ") + listOf(numbers);
}
