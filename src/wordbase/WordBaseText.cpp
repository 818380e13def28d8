/*
 * Turns the text of a word base into checked groups, groups into binary records, and records back
 * into text. Reading goes line by line through SourceReader, which carries the current category
 * from one line to the next and gathers diagnostics instead of stopping at the first error; the
 * checks that need the whole base run once, after the last line. Group texts are held in code page
 * 437 as soon as a line is accepted, so UTF-8 is met on the way in and on the way out. Encoding
 * does no checks of its own.
 */
#include "wordbase/WordBaseText.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/AsciiCase.h"
#include "platform/CodePage437.h"

namespace {

std::string_view trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// Headings are matched without regard to case, accents on E, the curly apostrophe or
// repeated spaces, so that "[Compléments d’objet]" is understood too.
std::string headingKey(std::string_view utf8) {
  std::string key;
  while (!utf8.empty()) {
    char32_t c = 0;
    // A length of 0 still consumes one byte, so a malformed heading cannot hold the loop in place.
    const int length = std::max(decodeUtf8(utf8, c), 1);
    utf8.remove_prefix(length);
    if (c == U'é' || c == U'è' || c == U'ê' || c == U'É' || c == U'È' || c == U'Ê') c = U'E';
    if (c == U'\u2019' || c == U'\u2018') c = U'\'';  // the apostrophe word processors put
    if (c == U'\t') c = U' ';
    // Drops leading blanks and the repeats in a run; tabs have just become blanks, so they count
    // too. One trailing blank can remain and goes after the loop: "  Sujets \t (singulier) " gives
    // "SUJETS (SINGULIER)".
    if (c == U' ' && (key.empty() || key.back() == ' ')) continue;
    c = asciiUpper(c);
    appendUtf8(key, c);
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

std::optional<CategoryIndex> categoryOfHeading(std::string_view inside) {
  // The category names pass through the same normalisation as the heading, so accents and case are
  // gone from both sides before they are compared.
  const std::string key = headingKey(inside);
  for (int i = 0; i < CategoryCount; ++i) {
    const auto category = static_cast<CategoryIndex>(i);
    if (headingKey(categoryName(category)) == key) return category;
  }
  return std::nullopt;
}

std::string codePoint(char32_t c) {
  // Four digits are a minimum: U+1F600 takes five. Even eight digits, with the prefix and the
  // terminator, need 11 of the 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The code page 437 bytes of a group, or a message that says which character is wrong.
std::optional<std::string> toCodePage437(std::string_view utf8, std::string& kind, std::string& message) {
  std::string bytes;
  while (!utf8.empty()) {
    char32_t c = 0;
    const int length = decodeUtf8(utf8, c);
    // A real U+FFFD takes three bytes in UTF-8, so one of length 1 stands for a byte that could
    // not be decoded. The real one goes on to the table lookup like other characters.
    if (length == 0 || (c == U'\uFFFD' && length == 1)) {
      kind = message = "texte qui n'est pas en UTF-8";
      return std::nullopt;
    }
    const std::string original(utf8.substr(0, length));
    utf8.remove_prefix(length);
    if (c == U'\t') {
      kind = "tabulation";
      message = "tabulation dans le groupe (un espace entre deux mots)";
      return std::nullopt;
    }
    const int code = unicodeToCp437(c);
    // Code 0 is refused too: a zero byte inside a group would read as its terminator in the
    // record.
    if (code <= 0) {
      kind = "caractère absent de la page de codes 437";
      message = "caractère « " + original + " » (" + codePoint(c) + ") absent de la page de codes 437";
      if (c == U'\u2019' || c == U'\u2018') message += " : utiliser l'apostrophe droite '";
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(code));
  }
  return bytes;
}

std::string_view groupPart(std::string_view line) {
  // The size test keeps a line made of a single quote, which is both its first and last character,
  // from being taken for a pair. One pair is removed and inner quotes stay: """ gives ".
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') return line.substr(1, line.size() - 2);
  return line;
}

class SourceReader {
 public:
  explicit SourceReader(bool allowEmpty) : allowEmpty_(allowEmpty) {}

  ParsedSource read(std::string_view utf8) {
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);  // a byte-order mark some editors write
    int lineNumber = 0;
    while (!utf8.empty() || lineNumber == 0) {
      const auto end = utf8.find('\n');
      std::string_view line = utf8.substr(0, end);
      utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
      // Must come before trimming, which strips blanks and tabs but not '\r': a heading would
      // otherwise end in "]\r" and be read as a group.
      if (line.ends_with('\r')) line.remove_suffix(1);
      readLine(trimmed(line), ++lineNumber);
    }
    finish();
    // Moves the result out, so a reader serves for one source.
    return std::move(result_);
  }

 private:
  void readLine(std::string_view line, int lineNumber) {
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '[' && line.back() == ']') {
      readHeading(line.substr(1, line.size() - 2), lineNumber);
    } else {
      readGroup(groupPart(line), lineNumber);
    }
  }

  void readHeading(std::string_view inside, int lineNumber) {
    // An unknown heading also clears the category, so the groups under it are not filed under the
    // previous one. They are skipped until the next heading.
    category_ = categoryOfHeading(inside);
    unknownHeading_ = !category_;
    if (category_) return;
    std::string message = "catégorie inconnue [" + std::string(inside) + "]";
    if (!categoriesListed_) {  // once is enough, however many headings are wrong
      message += " ; les catégories sont :";
      for (int i = 0; i < CategoryCount; ++i) message += "\n    [" + std::string(categoryName(CategoryIndex(i))) + "]";
      categoriesListed_ = true;
    }
    error(lineNumber, "catégorie inconnue", message);
  }

  void readGroup(std::string_view utf8, int lineNumber) {
    if (unknownHeading_) return;  // its heading is already reported; one error is enough
    if (!category_) {
      error(lineNumber, "groupe avant le premier titre",
            "groupe avant le premier titre de catégorie, par exemple [SUJETS (singulier)]");
      // Treats the missing heading like an unknown one, so the groups that follow up to the next
      // heading add no further errors.
      unknownHeading_ = true;
      return;
    }
    std::string kind;
    std::string message;
    const auto bytes = toCodePage437(utf8, kind, message);
    if (!bytes) {
      error(lineNumber, kind, message);
      return;
    }
    // The group is kept whatever this check reports, so it still counts in the checks of finish().
    // A group that failed conversion above does not.
    checkGroupText(*bytes, *category_, lineNumber, result_.diagnostics);
    result_.groups.push_back({*bytes, *category_, lineNumber});
  }

  void finish() {
    std::array<int, CategoryCount> counts{};
    std::vector<PlacedGroup> placed;
    for (const auto& group : result_.groups) {
      ++counts[group.category];
      placed.push_back({group.text, group.category, group.line});
    }
    checkRepeatedGroups(placed, "ligne", result_.diagnostics);
    checkCategoryCounts(counts, allowEmpty_, result_.diagnostics);
    if (result_.groups.size() > MaxAuthoredGroups) {
      // Lines are counted from 1, so 0 marks an error that belongs to no single line.
      error(0, "trop de groupes",
            std::to_string(result_.groups.size()) + " groupes, " + std::to_string(MaxAuthoredGroups) +
                " au plus dans une base");
    }
  }

  void error(int lineNumber, std::string_view kind, std::string message) {
    result_.diagnostics.push_back({Diagnostic::Severity::Error, lineNumber, std::move(message), std::string(kind)});
  }

  bool allowEmpty_;
  // Empty both before the first heading and after an unknown one; unknownHeading_ tells whether
  // the cause has already been reported.
  std::optional<CategoryIndex> category_;
  bool unknownHeading_ = false;
  bool categoriesListed_ = false;
  ParsedSource result_;
};

// A group that would read back as a comment, a heading or a quoted line, or lose its
// outer spaces, is written between double quotes.
bool needsQuotes(std::string_view text) {
  // An empty text needs quotes as well, or its line would be skipped as blank.
  return text.empty() || text.front() == '#' || text.front() == '[' || text.front() == '"' || text.front() == ' ' ||
         text.back() == ' ';
}

std::string codeText(uint8_t code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

}  // namespace

ParsedSource parseWordBaseSource(std::string_view utf8, bool allowEmpty) { return SourceReader(allowEmpty).read(utf8); }

std::string encodeWordBase(const std::vector<SourceGroup>& groups) {
  std::string bytes;
  for (const auto& group : groups) {
    // Zeroed first, so the bytes the copy does not reach stay zero. A text longer than
    // MaxGroupText is cut without a message.
    WordGroup record{};
    std::memcpy(record.text, group.text.data(), std::min<std::size_t>(group.text.size(), MaxGroupText));
    record.categoryCode = CategoryCodeTable[group.category];
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  return bytes;
}

std::string listWordBase(std::string_view bytes, std::string_view fileName) {
  // Whole records only: 100 bytes hold two records of 42, and the last 16 bytes are not listed.
  const std::size_t records = bytes.size() / RecordBytes;
  std::string out = "# " + std::string(fileName) + " : " + std::to_string(records) +
                    " groupes, dans l'ordre du fichier.\n"
                    "# Un groupe par ligne sous le titre de sa catégorie ; les lignes qui commencent par #\n"
                    "# sont des commentaires. « varilexe-base compile » refait la base à partir de ce texte.\n";
  // Matches no category, so the first listed group gets a heading. Later headings appear at each
  // change of category, even back to an earlier one, because grouping the categories together
  // would lose the file order.
  int current = -1;
  for (std::size_t r = 0; r < records; ++r) {
    const auto& record = *reinterpret_cast<const WordGroup*>(bytes.data() + r * RecordBytes);
    const std::string text = cp437ToUtf8(groupText(record));
    const int category = categoryOfCode(record.categoryCode);
    if (category < 0) {
      out += "# enregistrement " + std::to_string(r + 1) + ", code " + codeText(record.categoryCode) +
             " hors de la table, jamais produit : " + text + "\n";
      // Leaves current alone: the comment line does not end the category, and the next group of
      // the same category needs no new heading.
      continue;
    }
    if (category != current) {
      out += "\n[" + std::string(categoryName(static_cast<CategoryIndex>(category))) + "]\n";
      current = category;
    }
    // Tested on the code page 437 bytes, but written in UTF-8; the characters that call for quotes
    // are ASCII and the same in both.
    out += needsQuotes(groupText(record)) ? "\"" + text + "\"\n" : text + "\n";
  }
  return out;
}
